#include "Banner.h"

#include "Adverts.h"
#include "api/AnswerLimits.h"
#include "core/Accessibility.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Session.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/TilePicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

QString Banner::pictureUrl(const Ground &ground) const
{
    if (!is_advert)
        return PictureFetch::address(ground.session.addresses().BANNER, artwork, size);
    return AnswerLimits::isWebAddress(advert_banner_url) ? advert_banner_url : QString();
}

void Banner::open(Catalogue &catalogue, Adverts &adverts) const
{
    if (!is_advert)
        catalogue.LoadProduct(type);
    else if (!click_url.isEmpty())
        adverts.openAdsClickUrl(click_url);
}

bool Banner::opensSomething() const
{
    return !is_advert || AnswerLimits::isWebAddress(click_url);
}

// An advert is a link named for the site it opens; one that opens nothing
// is a picture, out of the keyboard's route.
void Banner::describeTap()
{
    QQuickItem *tap = Elements::find(this, QStringLiteral("tap"));
    if (!tap || !is_advert)
        return;
    tap->setActiveFocusOnTab(opensSomething());
    Accessibility::setRole(tap, opensSomething() ? QAccessible::Link : QAccessible::Graphic);
    setProperty("accessibleName", opensSomething() ? Adverts::linkName(click_url) : QStringLiteral("Advert"));
}

QString Banner::cacheFile(const Ground &ground) const
{
    if (ground.config.dataDir.isEmpty())
        return {};
    // Kept apart from the tile pictures, which may share a file name at
    // another size. An advert's picture is named by its address.
    QString name;
    if (!is_advert) {
        name = artwork;
    } else if (!advert_banner_url.isEmpty()) {
        // The address may end in a script's name; the picture's own format is
        // read from its bytes.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(advert_banner_url.toUtf8(), QCryptographicHash::Sha1).toHex());
        const QString suffix = QFileInfo(QUrl(advert_banner_url).path()).suffix();
        name = hash + QLatin1Char('.') + suffix;
        if (!PhotoCacher::isCacheableName(name))
            name = hash + QStringLiteral(".jpg");
    }
    name = QStringLiteral("banner-") + name;
    if (!PhotoCacher::isCacheableName(name))
        return {};
    return QDir(ground.config.dataDir).filePath(name);
}

// The picture comes from its kept file when there is one, else it is
// fetched with the bounds of every picture fetch (stall, size), kept and
// drawn into the layout's "picture" area.
void Banner::show(const Ground &ground, Catalogue &catalogue, Adverts &adverts)
{
    m_ground = &ground;
    Elements::onTap(this, QStringLiteral("tap"), this, [this, &catalogue, &adverts] { open(catalogue, adverts); });
    describeTap();
    const QString file = cacheFile(ground);
    if (!file.isEmpty() && QFileInfo::exists(file))
        showFile(file);
    else
        fetch();
}

void Banner::fetch()
{
    const QString address = m_ground ? pictureUrl(*m_ground) : QString();
    if (address.isEmpty()) {
        hideForWantOfPicture();
        return;
    }
    const QString file = cacheFile(*m_ground);
    PictureFetch *fetch = PictureFetch::get(&m_ground->pictureNetwork, address, file);
    connect(fetch, &PictureFetch::finished, this,
            [this](const QImage &picture) { showFetched(picture); });
}

TilePicture *Banner::newPicture()
{
    if (m_picture)
        m_picture->deleteLater();
    QQuickItem *area = Elements::find(this, QStringLiteral("picture"));
    if (!area)
        area = this;
    auto *shown = new TilePicture(area);
    shown->setSize(area->size());
    m_picture = shown;
    return shown;
}

// A kept file is decoded when the banner is seen, off the event thread. A
// file kept earlier that holds no picture (cut short, damaged) goes, and the
// picture is fetched again.
void Banner::showFile(const QString &path)
{
    TilePicture *shown = newPicture();
    connect(shown, &TilePicture::decodedChanged, this, [this, shown, path] {
        if (shown->hasImage())
            return;
        QFile::remove(path);
        fetch();
    });
    shown->setSource(path);
    emit pictureShown();
}

// The fetch has kept the file for later starts; the picture it decoded is
// shown as it is.
void Banner::showFetched(const QImage &picture)
{
    if (picture.isNull()) {
        hideForWantOfPicture();
        return;
    }
    newPicture()->setImage(picture);
    emit pictureShown();
}

void Banner::hideForWantOfPicture()
{
    setVisible(false);
    emit pictureMissing();
}
