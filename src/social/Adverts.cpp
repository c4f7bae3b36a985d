/*
 * Turns the catalogue's advert lists into cached picture files and banners on screen. A new answer
 * makes retrieve_ads_banners fetch pictures ahead and refill the full-screen box; a shown product
 * fills the details slide, again through activeAdverts, fillPlace and addBanner. The list is read
 * from the catalogue at every use and not copied here. One flag in the screen state decides
 * whether toggleFullscreenAds opens or closes the box. Banners hand their taps back to
 * openAdsClickUrl, which lets only web addresses through to the browser.
 */
#include "Adverts.h"

#include "AdvertBanner.h"
#include "AdvertRotator.h"
#include "WebBrowser.h"
#include "api/AnswerLimits.h"
#include "api/ServiceAnswer.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/ScreenState.h"
#include "core/Session.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PictureFetch.h"
#include "player/Player.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAdverts, "norvi.adverts")

namespace {
constexpr qint64 msPerDay = 86'400'000;
constexpr qreal fullscreenHiddenY = -300;
// The whole advert list is bounded as every answer is; a place's adverts are
// bounded again here so that a huge count cannot pile up fetches.
constexpr int maxCacheJobs = 200;
}

Adverts::Adverts(const Ground &ground, Catalogue &catalogue, Player &player, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_catalogue(catalogue)
    , m_player(player)
{
    connect(&catalogue, &Catalogue::advertsChanged, this, &Adverts::retrieve_ads_banners);
}

void Adverts::wire()
{
    // The flag goes to false first because toggleFullscreenAds reads it to choose its branch:
    // false hides the box and sets the flag back to true, so the player's next request shows it
    // again.
    auto close = [this] {
        m_ground.screen.setShowFullscreenAds(false);
        toggleFullscreenAds();
    };
    // The box's own parts can be reached only once it is built, so the close tap and the first
    // filling wait for that.
    m_ground.scene.whenBuilt({Box::AdvertFullscreen}, this, [this, close] {
        Elements::onTap(m_ground.scene.element(Box::AdvertFullscreen), QStringLiteral("advertCloseButton"), this, close);
        loadFullScreenAds();
    });
    m_ground.overlays.setCloseAction(Box::AdvertFullscreen, close);
    connect(&m_player, &Player::fullscreenAdsRequested, this, &Adverts::toggleFullscreenAds);
    connect(&m_catalogue, &Catalogue::productShown, this, &Adverts::showDetailsAdverts);
}

// placeName is the full name, platform prefix included. fillPlace adds the prefix to a place word,
// while retrieve_ads_banners passes names from the answer, which carry it already.
QList<XmlNode> Adverts::activeAdverts(const QString &placeName) const
{
    const auto &info = m_catalogue.ADVERT_INFO;
    if (!info)
        return {};
    QList<XmlNode> adverts = info->childrenNamed(QStringLiteral("adverts/") + placeName, QStringLiteral("ActiveAdvert"));
    if (adverts.size() > maxBannersPerPlace)
        adverts.resize(maxBannersPerPlace);
    return adverts;
}

// Adding a half before the floor rounds to the nearest day: 35 hours is 1.46 days and gives 1, 36
// hours is 1.5 and gives 2.
qint64 Adverts::ageInDays(const QDateTime &created, const QDateTime &now)
{
    const qint64 ms = created.msecsTo(now);
    return qint64(std::floor(double(ms) / msPerDay + 0.5));
}

// The picture files are only ever written whole, so the time of the last
// write is when the file now there was made.
bool Adverts::isStale(const QString &file, const QDateTime &now)
{
    // With the rounding of ageInDays, a file turns stale at 36 hours, not 24. A missing file
    // counts as stale, which is what gets a picture fetched the first time.
    const QFileInfo info(file);
    return !info.exists() || ageInDays(info.lastModified(), now) > 1;
}

void Adverts::retrieve_ads_banners()
{
    const auto &info = m_catalogue.ADVERT_INFO;
    if (!info)
        return;
    // Counts adverts over all places, including those whose file turns out to be fresh. With ten
    // places of 20 adverts the 200 are used up, and an eleventh place starts no job.
    int jobs = 0;
    for (const XmlNode &entry : info->childrenNamed(QStringLiteral("adverts"), QStringLiteral("advertsNodes"))) {
        const QString place = entry.text();
        if (place == m_ground.session.platformName() + homePlace || place.isEmpty())
            continue;
        const QList<XmlNode> adverts = activeAdverts(place);
        if (adverts.isEmpty())
            continue;
        for (const XmlNode &advert : adverts) {
            if (++jobs > maxCacheJobs)
                break;
            cacheJob(advert.text(QStringLiteral("filename")), advert.text(QStringLiteral("resolution")),
                     advert.text(QStringLiteral("resized_file_url")));
        }
        loadFullScreenAds();
    }
}

// A fresh picture is written only once it has arrived whole and decodes, so
// a failed fetch keeps the picture there was.
void Adverts::cacheJob(const QString &fileName, const QString &resolution, const QString &url)
{
    const QString file = AdvertBanner::cacheFile(m_ground.config.dataDir, resolution, fileName);
    // An unusable name, an address that is not a web address and a fresh file all end here. The
    // signal is still sent, before this call returns, and its file is empty when the name was
    // refused.
    if (file.isEmpty() || !AnswerLimits::isWebAddress(url) || !isStale(file, QDateTime::currentDateTime())) {
        emit cacheJobDone(file);
        return;
    }
    // No file is handed to the fetch: the picture is saved below, under the check that it decoded.
    PictureFetch *fetch = PictureFetch::get(&m_ground.pictureNetwork, url, {});
    connect(fetch, &PictureFetch::finished, this, [this, file](const QImage &picture) {
        if (!picture.isNull() && !picture.save(file))
            qCWarning(lcAdverts) << "an advert picture could not be cached";
        emit cacheJobDone(file);
    });
}

int Adverts::fillPlace(AdvertRotator *area, const QString &placeWord, QQuickItem *label)
{
    if (!area)
        return 0;
    const QList<XmlNode> adverts = activeAdverts(m_ground.session.platformName() + placeWord);
    // Returning before the clear leaves the banners already in the area when the list has none for
    // this place. showSlide clears the area itself because it wants it empty in that case.
    if (adverts.isEmpty())
        return 0;
    area->clear();
    for (const XmlNode &advert : adverts)
        addBanner(area, advert.text(QStringLiteral("filename")), advert.text(QStringLiteral("resized_file_url")),
                  advert.text(QStringLiteral("click_url")), advert.text(QStringLiteral("resolution")));
    if (label)
        label->setVisible(false);
    return int(adverts.size());
}

AdvertBanner *Adverts::addBanner(AdvertRotator *area, const QString &fileName, const QString &url,
                                 const QString &clickUrl, const QString &resolution)
{
    auto *banner = new AdvertBanner(area);
    // The size is set before show(), which may draw a cached picture at once and fits it to the
    // banner's width and height.
    banner->setSize(area->size());
    banner->adsImage = fileName;
    banner->adsImageUrl = url;
    banner->click_url = clickUrl;
    banner->resolution = resolution;
    banner->show(m_ground, *this);
    return banner;
}

void Adverts::showSlide(QQuickItem *slide, const QString &placeWord)
{
    auto *area = Elements::find<AdvertRotator>(slide, QStringLiteral("adsContainer"));
    if (!area)
        return;
    area->clear();
    slide->setVisible(fillPlace(area, placeWord) > 0);
}

void Adverts::showDetailsAdverts()
{
    showSlide(Elements::find(m_ground.scene.element(QStringLiteral("Info")), QStringLiteral("advertSlide")), detailsPlace);
    loadFullScreenAds();
}

// The box is filled when it is built, and again with each new answer.
void Adverts::loadFullScreenAds()
{
    QQuickItem *slide = Elements::find(m_ground.scene.peek(Box::AdvertFullscreen), QStringLiteral("advertSlide"));
    // Without a built box there is nothing to fill; wire() calls this again when the box is built.
    if (!slide)
        return;
    fillPlace(Elements::find<AdvertRotator>(slide, QStringLiteral("adsContainer")), fullscreenPlace,
              Elements::find(slide, QStringLiteral("adsLabel")));
}

// Showing leaves the flag true, so a repeated request from the player shows the box again and does
// not hide it.
void Adverts::toggleFullscreenAds()
{
    if (m_ground.screen.showFullscreenAds()) {
        // Laid out for a portrait phone; the desktop window or a phone held
        // sideways would cut its frame at the top and bottom edges.
        m_ground.scaling.fitBoxToScreen(m_ground.scene.element(Box::AdvertFullscreen));
        m_ground.overlays.showCentredBox(Box::AdvertFullscreen);
    } else {
        m_ground.overlays.hideBox(Box::AdvertFullscreen, fullscreenHiddenY);
        m_ground.screen.setShowFullscreenAds(true);
    }
}

void Adverts::openAdsClickUrl(const QString &url)
{
    if (!AnswerLimits::isWebAddress(url)) {
        qCWarning(lcAdverts) << "an advert address that is not http or https was not opened";
        return;
    }
    openInBrowser(m_ground, QUrl(url), QStringLiteral("the advertiser's page"));
}

// An address without a host, such as an empty one, gives plain "Advert".
QString Adverts::linkName(const QString &url)
{
    const QString site = QUrl(url).host();
    return site.isEmpty() ? QStringLiteral("Advert") : QStringLiteral("Advert: ") + site;
}
