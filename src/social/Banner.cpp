#include "Banner.h"

#include "app/AppRoot.h"
#include "app/Elements.h"
#include "catalogue/Catalogue.h"

QString Banner::pictureUrl(const AppRoot &root) const
{
    return is_advert ? advert_banner_url : root.addresses.BANNER + artwork + size;
}

void Banner::open(AppRoot &root) const
{
    if (!is_advert)
        root.catalogue().LoadProduct(type);
    else if (!click_url.isEmpty())
        root.platform().browser->open(QUrl(click_url));
}

void Banner::show(AppRoot &root)
{
    if (QQuickItem *picture = Elements::find(this, QStringLiteral("picture")))
        picture->setProperty("source", QUrl(pictureUrl(root)));
    Elements::onTap(this, QStringLiteral("tap"), this, [this, &root] { open(root); });
}
