#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class AppRoot;
class ServiceAnswer;

// Push notifications: the set-up through the push layer, and the boxes a
// notification opens (a movie or trailer box that leads to its details, a
// music-video or clip box that plays it, after its details were fetched).
class PushNotifications : public QObject
{
    Q_OBJECT
public:
    explicit PushNotifications(AppRoot &root);
    // The boxes' buttons and the push layer's reports; once per scene.
    void wire();

    // Sets the push layer up once the home's first page is on screen (see
    // the .cpp); called by every run of the start sequence.
    void StartPushNotificationService();
    // A notification in the foreground and one the app was resumed by are
    // handled alike.
    void onNotification(const QVariantMap &payload);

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

    AppRoot &m_root;
    // A set-up waits for the home's first page.
    bool m_setUpPending = false;
};
