#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class Catalogue;
class Player;
class AdvertRotator;
class AdvertBanner;
class QQuickItem;
class XmlNode;
struct Ground;

// The adverts of the list answers: the advance caching of their pictures,
// the full-screen advert shown after a video, the advert places of the
// details page and the purchase prompt, and the notification boxes' advert.
class Adverts : public QObject
{
    Q_OBJECT
public:
    // The catalogue's answers hold the adverts; the player asks for the
    // full-screen one after a video.
    Adverts(const Ground &ground, Catalogue &catalogue, Player &player, QObject *parent);
    // The full-screen advert's close control and the player's request; once
    // per scene.
    void wire();

    // The place words the service names its advert places with.
    static inline const QString homePlace = QStringLiteral("HomeScreenPage");
    static inline const QString detailsPlace = QStringLiteral("MovieDetailsPage");
    static inline const QString fullscreenPlace = QStringLiteral("MovieDetailsPageFullScreen");
    static inline const QString confirmationPlace = QStringLiteral("ConfirmationPage");

    // Caches every place's pictures ahead (the home place aside) and
    // prepares the full-screen advert.
    void retrieve_ads_banners();
    void loadFullScreenAds();
    void toggleFullscreenAds();
    // Opens an advert's address in the browser; only http and https.
    void openAdsClickUrl(const QString &url);
    // What a screen reader calls an advert that opens url: "Advert: " and
    // the site it opens.
    static QString linkName(const QString &url);

    // Empties area and fills it with one banner per active advert of the
    // place word; returns how many. The label beside it hides when any came.
    int fillPlace(AdvertRotator *area, const QString &placeWord, QQuickItem *label = nullptr);
    // An advert slide (its banner area "adsContainer") filled from the place
    // word; shown only when the place has active adverts.
    void showSlide(QQuickItem *slide, const QString &placeWord);
    // One banner in area, given its four fields.
    AdvertBanner *addBanner(AdvertRotator *area, const QString &fileName, const QString &url, const QString &clickUrl,
                            const QString &resolution);

    // A cache file's age in whole days, a half going up.
    static qint64 ageInDays(const QDateTime &created, const QDateTime &now);
    // Whether the advance caching fetches a picture again.
    static bool isStale(const QString &file, const QDateTime &now);

    // The most banners one place shows, whatever the answer says.
    static constexpr int maxBannersPerPlace = 20;

signals:
    // An advance cache job ended (fetched, failed or not needed).
    void cacheJobDone(const QString &file);

private:
    void showDetailsAdverts();
    QList<XmlNode> activeAdverts(const QString &placeName) const;
    void cacheJob(const QString &fileName, const QString &resolution, const QString &url);

    const Ground &m_ground;
    Catalogue &m_catalogue;
    Player &m_player;
};
