#include "Banner.h"

#include "Adverts.h"
#include "Social.h"
#include "api/AnswerLimits.h"
#include "app/AppRoot.h"
#include "app/Elements.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/TilePicture.h"

QString Banner::pictureUrl(const AppRoot &root) const
{
    if (!is_advert)
        return PictureFetch::address(root.addresses.BANNER, artwork, size);
    return AnswerLimits::isWebAddress(advert_banner_url) ? advert_banner_url : QString();
}

void Banner::open(AppRoot &root) const
{
    if (!is_advert)
        root.catalogue().LoadProduct(type);
    else if (!click_url.isEmpty())
        root.social().adverts().openAdsClickUrl(click_url);
}

// The picture is fetched with the bounds of every picture fetch (stall, size)
// and drawn into the layout's "picture" area; a failed fetch leaves the
// banner empty.
void Banner::show(AppRoot &root)
{
    Elements::onTap(this, QStringLiteral("tap"), this, [this, &root] { open(root); });
    const QString address = pictureUrl(root);
    if (address.isEmpty())
        return;
    PictureFetch *fetch = PictureFetch::get(&root.pictureNetwork(), address, {});
    connect(fetch, &PictureFetch::finished, this, [this](const QImage &picture) {
        if (picture.isNull())
            return;
        QQuickItem *area = Elements::find(this, QStringLiteral("picture"));
        if (!area)
            area = this;
        auto *shown = new TilePicture(area);
        shown->setSize(area->size());
        shown->setImage(picture);
        m_picture = shown;
        emit pictureShown();
    });
}
