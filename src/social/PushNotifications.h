#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class Adverts;
class Catalogue;
class HomeFeed;
class Player;
class ServiceAnswer;
class VideoPlayer;
struct Ground;

// Push notifications: the set-up through the push layer, and the boxes a
// notification opens (a movie or trailer box that leads to its details, a
// music-video or clip box that plays it, after its details were fetched).
//
// A notification never covers another box: while a prompt, an alert, a
// modal, a wait or an advert is up it waits (the latest few, in order) and
// shows once the screen is free; over another notification box it takes
// that box's place. Over a playing video its box pauses the video, which
// plays on when the box is dismissed; a box's action that leads away from
// the video (See details, Download) closes the player first.
class PushNotifications : public QObject
{
    Q_OBJECT
public:
    // A box leads to the catalogue's details, players and music downloads;
    // the set-up waits for the home's first answer; a box pauses the player's
    // video; its advert comes from the adverts.
    PushNotifications(const Ground &ground, Catalogue &catalogue, HomeFeed &home, Player &player, Adverts &adverts,
                      QObject *parent);
    // The boxes' buttons and the push layer's reports; once per scene.
    void wire();

    // Sets the push layer up once the home's first page is on screen (see
    // the .cpp); called by every run of the start sequence.
    void StartPushNotificationService();
    // A notification in the foreground and one the app was resumed by are
    // handled alike.
    void onNotification(const QVariantMap &payload);

    // Notifications waiting for the screen to be free, at most this many.
    static constexpr int maxWaiting = 3;
    int waitingCount() const { return int(m_waiting.size()); }

    // Fields a notification sets.
    QString notification_id;
    QString notification_title;
    QString notification_message; // the alert text that came with the payload
    QString push_video_url;
    QString adsImage;
    QString adsImageUrl;
    QString resolution;
    QString click_url;
    int musicId = 0;

signals:
    // A box was opened and filled (tests wait for it).
    void boxOpened(const QString &boxName);

private:
    void show(const QVariantMap &payload);
    void showWaiting();
    void pausePlayback();
    // Runs action once the running video (if any) has closed as its close
    // control closes it, but with no full-screen advert after it: the
    // notification's box has just shown one.
    void leavePlayback(const std::function<void()> &action);
    void setUpAfterNextFrame();
    void setUp();
    void setupUrbanAirship();
    void setupManual();
    QString channelAddress() const;
    void takeAdvert(const QVariantMap &payload);
    void getPushVideoUrl(const QString &id);
    void onRetrieveVideoUrl(const ServiceAnswer &answer);
    void showMovieBox(const QString &title, const QString &artwork);
    void showClipBox(const ServiceAnswer &answer);
    void showMusicBox(const ServiceAnswer &answer);
    void putAdvert(const QString &boxName);
    void loadThumb(const QString &boxName, const QString &address);
    void goLoadMovie();
    void playPushVideo();

    const Ground &m_ground;
    Catalogue &m_catalogue;
    HomeFeed &m_home;
    Player &m_player;
    Adverts &m_adverts;
    QList<QVariantMap> m_waiting;
    // The video a notification box paused, to play on when it goes.
    QPointer<VideoPlayer> m_pausedVideo;
    // A set-up waits for the home's first page.
    bool m_setUpPending = false;
};
