#pragma once

#include "core/AppConfig.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/LocalStore.h"
#include "platform/Platform.h"

#include <QNetworkAccessManager>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <functional>
#include <memory>

class QQmlEngine;
class Scene;
struct Ground;
class ScreenNavigator;
class ScreenState;
class ServiceReactions;
class Session;

class QQuickWindow;
class ServiceClient;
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
class FontListAhead;

// The composition root: it owns the configuration, the platform, the ground
// floor's objects (store, service client, networks, scene, overlays,
// scaling, session, screen state, navigation, failure reactions) and one
// controller per feature; it hands each feature the Ground and the siblings
// it uses, and connects what one feature tells another. Nothing below app/
// includes it: the tests and benchmarks reach the features through its
// accessors.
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

    Session &session() const { return *m_session; }
    ScreenState &screenState() const { return *m_screenState; }
    ServiceReactions &reactions() const { return *m_reactions; }
    ScreenNavigator &navigator();
    // The ground floor's objects, as every feature is handed them.
    const Ground &ground() const { return *m_ground; }

    // A tap that lands on AppRoot itself does nothing.
    void DoAction() {}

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
    void wireSessionAndReactions();
    void wireAccount();
    void wireCatalogue();
    void wireSocial();
    void wireDownloads();
    ClientIdentity clientIdentity() const;
    void wireStaticControls();
    void handScalingItsScene();
    void showWindow();
    void showFullScreen();
    // What the start hands to threads of their own before the scene is built.
    void startAhead();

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

    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScreenState> m_screenState;
    std::unique_ptr<Overlays> m_overlays;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<ServiceReactions> m_reactions;
    std::unique_ptr<Ground> m_ground;
    std::unique_ptr<Scaling> m_scaling;
    std::unique_ptr<HomeFeed> m_home;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<Downloads> m_downloads;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<Social> m_social;
    std::unique_ptr<AfterHomeStep> m_afterHome;
    std::unique_ptr<FontListAhead> m_fontList;
};
