#pragma once

#include "AppConfig.h"
#include "core/LocalStore.h"
#include "core/ShareParameters.h"
#include "platform/Platform.h"

#include <QNetworkAccessManager>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class Scene;

class QQuickWindow;
class ServiceAnswer;
class ServiceClient;
class FormBody;
class Overlays;
class Navigation;
class Scaling;
class HomeFeed;
class Catalogue;
class Downloads;
class Player;
class Account;
class Social;
class AfterHomeStep;

// The one controller of the app. It owns the shared state, the configuration,
// the local store, the service client, the scene with its screens and boxes,
// and one controller object per subsystem, which hold the operations of that
// subsystem. Every view reaches the rest of the app through it ("Root").
class AppRoot : public QObject
{
    Q_OBJECT
public:
    AppRoot(AppConfig config, Platform platform, QObject *parent = nullptr);
    ~AppRoot() override;

    // Builds the scene (once) and runs the start sequence.
    void start();
    // The app's own start: builds the scene and shows the window; the start
    // sequence runs once the first frame (the Start screen) is on screen, so
    // the user sees the app before the store, the database and the service
    // are touched.
    void startShown();
    // The start sequence; it runs again after a logout.
    void runStartSequence();
    // The sequence's steps the home does not need, run after it is shown.
    AfterHomeStep &afterHome() { return *m_afterHome; }

    // --- services -----------------------------------------------------------
    const AppConfig &config() const { return m_config; }
    Platform &platform() { return m_platform; }
    LocalStore &store() { return *m_store; }
    ServiceClient &service() { return *m_service; }
    // Service calls only (and the Facebook stand-in's profile, a step of a
    // login).
    QNetworkAccessManager &network() { return m_network; }
    // Pictures only: tile artwork, details pages, banners, adverts and
    // notification artwork. Qt opens at most six connections per host, so a
    // page of pictures from a slow picture server would otherwise queue the
    // list, details and purchase calls behind it.
    QNetworkAccessManager &pictureNetwork() { return m_pictureNetwork; }
    // Media downloads only. Qt fails every request still queued on a host's
    // connections when one of them breaks, and a download may hold its
    // connection for minutes: on their own connections, a download that
    // stalls or breaks off can neither hold up nor fail a service call.
    QNetworkAccessManager &mediaNetwork() { return m_mediaNetwork; }
    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow *window() const { return m_window.get(); }
    // The display's screens and boxes by name (see Scene). A subsystem wires
    // its controls on a deferred screen or box with whenBuilt.
    Scene &scene() { return *m_scene; }
    QQuickItem *rootItem() const;
    QQuickItem *element(const QString &name) const;
    QQuickItem *peek(const QString &name) const;
    void whenBuilt(const QStringList &names, QObject *context, std::function<void()> wire);
    QString storageDir() const { return m_config.dataDir; }

    Overlays &overlays() { return *m_overlays; }
    Navigation &navigation() { return *m_navigation; }
    Scaling &scaling() { return *m_scaling; }
    HomeFeed &home() { return *m_home; }
    Catalogue &catalogue() { return *m_catalogue; }
    Downloads &downloads() { return *m_downloads; }
    Player &player() { return *m_player; }
    Account &account() { return *m_account; }
    Social &social() { return *m_social; }

    // --- helpers every subsystem uses ---------------------------------------
    bool isLoggedIn() const { return token.has_value() && !token->isEmpty(); }
    // token, version, platform, in this order.
    FormBody commonVariables() const;
    // One screen view named name + " - " + platform, when analytics is supported.
    void trackView(const QString &name);
    // The connection-failure handler of almost every request.
    void onIOError();
    // The failure handler of a read the user asked for (what: "Movies",
    // "this movie"): the offline alert when the connection failed, else
    // "Couldn't load <what>" with a plea to try again.
    void onReadFailure(const QString &what);
    // The failure handler of a request that makes a purchase: when it may
    // have reached the service, the user is told plainly that its outcome is
    // unknown and the account's purchases are read again (quietly), so the
    // box shows what was granted; only a connection never made is "offline".
    void onPurchaseFailure();
    // The refusal alert: the answer's caption as title, statusMessage as message.
    void showRefusal(const ServiceAnswer &answer);
    // "UPGRADE REQUIRED": the update prompt, which leads to the update page.
    void showUpgradePrompt(const ServiceAnswer &answer);
    // "INVALID_TOKEN" to the home, section list and music list requests logs
    // out, but only when the request carried a token: an anonymous request
    // refused that way would otherwise log out and ask again for ever.
    // Returns whether it logged out.
    bool logOutOnInvalidToken(const ServiceAnswer &answer, bool sentWithToken);
    // The home request's reaction to an answer that is not "SUCCESS": the
    // logout above, the update prompt for "UPGRADE REQUIRED", otherwise the
    // refusal alert.
    void reactToRefusal(const ServiceAnswer &answer, bool sentWithToken);
    // Writes token, uid, name, phone, store and balance from the answer's user
    // record, and flushes the store.
    void storeUserRecord(const ServiceAnswer &answer);
    // A tap that lands on AppRoot itself does nothing.
    void DoAction() {}
    QString getIMEI() const;

    // --- identity and counts ------------------------------------------------
    QString version;
    QString platformName;            // "Android", "iOS" or "Desktop"
    bool isDesktop = false;
    QString mode;
    int desktopMusicVideoNum = 8;
    int mobileMusicVideoNum = 12;
    qreal DownloadBoxWidth = 660;
    QString branding;
    ServiceAddresses addresses;
    ServiceCredentials credentials;

    // --- user and screen state ----------------------------------------------
    std::optional<QString> token;
    QString section = QStringLiteral("Start");
    int page = 1;
    QString module;
    QString pageSearched;
    bool refreshed = false;
    bool refreshAfterLogin = false;
    bool showSearchBox = false;
    bool searchNow = false;
    // The music tabs: the tab shown, and each tab's page and cursor (the id
    // of the last row on its page).
    QString activeTamvorTab = QStringLiteral("hotBox");
    int hBCurrentPage = 1;
    int iBCurrentPage = 1;
    int gNCurrentPage = 1;
    int hBLastIndex = 0;
    int iBLastIndex = 0;
    int gNLastIndex = 0;
    bool isFacebook = false;
    bool isChangeMobile = false;
    QString confirmationMethod = QStringLiteral("unset");
    bool isShareVisible = false;
    ShareParameters share;
    bool showFullscreenAds = false;
    bool isShowing = false;
    bool isPlayback = false;

signals:
    // After each run of the start sequence (tests wait for it).
    void startSequenceFinished();
    // A deferred screen or box has just been built (and before it is used).
    void elementBuilt(QQuickItem *item);

private:
    // Tells the user, once, what a start found unreadable and reset.
    void tellOfResetData(bool storeReset, bool databaseReset);
    void runAfterHome();
    void createScene();
    void wireOverlays();
    void wireStaticControls();
    void handScalingItsScene();
    void showWindow();
    void showFullScreen();

    AppConfig m_config;
    Platform m_platform;
    std::unique_ptr<LocalStore> m_store;
    QNetworkAccessManager m_network;
    QNetworkAccessManager m_mediaNetwork;
    QNetworkAccessManager m_pictureNetwork;
    std::unique_ptr<ServiceClient> m_service;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<Scene> m_scene;

    std::unique_ptr<Overlays> m_overlays;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<Scaling> m_scaling;
    std::unique_ptr<HomeFeed> m_home;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<Downloads> m_downloads;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<Social> m_social;
    std::unique_ptr<AfterHomeStep> m_afterHome;
};
