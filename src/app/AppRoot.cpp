#include "AppRoot.h"

#include "core/Ground.h"
#include "core/Scene.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/Elements.h"
#include "core/Logging.h"
#include "Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "StartupTrace.h"
#include "AfterHomeStep.h"
#include "FontListAhead.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Registration.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PurchaseCalls.h"
#include "downloads/DownloadNotices.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "purchase/PurchasePrompt.h"
#include "social/Adverts.h"
#include "social/Sharing.h"
#include "social/Social.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <utility>

AppRoot::AppRoot(AppConfig config, Platform platform, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_platform(std::move(platform))
{
    QDir().mkpath(m_config.dataDir);
    m_scene = std::make_unique<Scene>(this);
    connect(m_scene.get(), &Scene::elementBuilt, this, &AppRoot::elementBuilt);
    m_store = std::make_unique<LocalStore>(QDir(m_config.dataDir).filePath(QStringLiteral("norvi.store")));
    m_service = std::make_unique<ServiceClient>(&m_network, this);
    m_session = std::make_unique<Session>(*m_store, m_platform, this);
    m_screenState = std::make_unique<ScreenState>(this);
    m_scaling = std::make_unique<Scaling>(this);
    m_overlays = std::make_unique<Overlays>(*m_scene, *m_scaling, *m_service, this);
    m_navigation = std::make_unique<Navigation>(*this);
    m_reactions = std::make_unique<ServiceReactions>(*m_overlays, *m_service, *m_navigation, this);
    m_ground = std::make_unique<Ground>(Ground{m_config, m_platform, *m_store, *m_service, m_network,
                                               m_pictureNetwork, m_mediaNetwork, *m_scene, *m_overlays,
                                               *m_scaling, *m_session, *m_screenState, *m_navigation,
                                               *m_reactions});
    m_catalogue = std::make_unique<Catalogue>(*m_ground, this);
    m_downloads = std::make_unique<Downloads>(*m_ground, this);
    m_home = std::make_unique<HomeFeed>(*m_ground, *m_catalogue, *m_downloads, this);
    m_player = std::make_unique<Player>(*m_ground, *m_downloads, this);
    m_downloads->setWatchPositions(&m_player->watchPositions());
    m_catalogue->setWatchPositions(&m_player->watchPositions());
    m_account = std::make_unique<Account>(*m_ground, *m_catalogue, *m_downloads, *m_home, this);
    m_social = std::make_unique<Social>(*m_ground, *m_catalogue, *m_home, *m_player, *m_account, this);
    // The purchases, made with the catalogue, ask the downloads made after it.
    m_catalogue->purchases().handDownloads(*m_downloads);
    wireCatalogue();
    wireAccount();
    wireSocial();
    m_afterHome = std::make_unique<AfterHomeStep>(*m_scene, this);
    connect(m_home.get(), &HomeFeed::handled, m_afterHome.get(), &AfterHomeStep::homeHandled);
    wireOverlays();
    wireSessionAndReactions();
    wireDownloads();
    handScalingItsScene();
    m_service->setMalformedAnswerHook([this] {
        m_overlays->DoneBusy();
        m_account->onMalformedAnswer();
    });
}

// What the account tells the app and the social feature, built after it.
void AppRoot::wireAccount()
{
    Account *account = m_account.get();
    connect(account, &Account::loggedOut, this, &AppRoot::runStartSequence);
    connect(account, &Account::facebookLoginTapped, this, [this] { m_social->sharing().StartFacebookLogin(); });
    connect(account, &Account::facebookSignUpTapped, this, [this] { m_social->sharing().StartFacebookSignUp(); });
}

// What the session and the failure reactions ask of the features.
void AppRoot::wireSessionAndReactions()
{
    connect(m_session.get(), &Session::userRecordStored, this, [this] {
        m_downloads->accountChanged();
        emit m_account->accountChanged();
    });
    connect(m_reactions.get(), &ServiceReactions::sessionRefused, this, [this] { m_account->endSession(); });
    connect(m_reactions.get(), &ServiceReactions::purchaseOutcomeUnknown, this,
            [this] { m_home->refreshAccountPurchases(); });
}

// The catalogue is built first: what it asks of the features built after it
// is handed over here, what it tells them is connected here.
void AppRoot::wireCatalogue()
{
    m_catalogue->handSiblings(*m_downloads);
    connect(m_catalogue.get(), &Catalogue::videoRequested, m_player.get(), &Player::PlayVideo);
    // A login or logout, or a purchase granted from the page (or found among
    // the account's purchases after an unknown outcome), shows or takes away
    // "In My Box" at once.
    connect(m_account.get(), &Account::accountChanged, m_catalogue.get(), &Catalogue::refreshBoxState);
    connect(m_downloads.get(), &Downloads::moviesAdded, m_catalogue.get(), &Catalogue::refreshBoxState);
}

// What the other features tell the social feature.
void AppRoot::wireSocial()
{
    Adverts *adverts = &m_social->adverts();
    connect(&m_catalogue->purchases().prompt(), &PurchasePrompt::advertSlideShown, adverts,
            [adverts](QQuickItem *slide) { adverts->showSlide(slide, Adverts::confirmationPlace); });
}

// The player is built after the downloads: a tile's play tap reaches it as
// the downloads' signal. The downloads' own setting lives on the settings
// page, and the system notices tell of downloads that end out of the user's
// sight.
void AppRoot::wireDownloads()
{
    connect(m_downloads.get(), &Downloads::playRequested, m_player.get(), &Player::PlayVideo);
    connect(m_downloads.get(), &Downloads::playOnlineRequested, m_player.get(), &Player::PlayVideoOnline);
    m_account->settings().wifiOnlySwitch().bind([this] { return m_downloads->downloadOnWifiOnly(); },
                                                [this](bool on) { m_downloads->setDownloadOnWifiOnly(on); });
    auto *notices = new DownloadNotices(*m_platform.notifier, *m_platform.lifecycle, *m_downloads, this);
    connect(m_downloads.get(), &Downloads::downloadEnded, notices, &DownloadNotices::tell);
    connect(notices, &DownloadNotices::opened, this,
            [this](DownloadsBox::List list, const QString &key, const QString &activationToken) {
        if (m_window)
            m_platform.windowRaise->raise(*m_window, activationToken);
        // The player gives the box back itself when it closes.
        if (!m_screenState->isPlayback())
            m_downloads->openOnTile(list, key);
    });
}

ScreenNavigator &AppRoot::navigator()
{
    return *m_navigation;
}

// The scaling places the frame of the screen on show; what lies inside it
// each feature places on the scaling's word.
void AppRoot::handScalingItsScene()
{
    m_scaling->setScene({
        [this] { return rootItem(); },
        [this] { return peek(Screens::label(m_navigation->current())); },
        [this] {
            switch (m_navigation->current()) {
            case Screen::Start: return Scaling::Place::Start;
            case Screen::Offline: return Scaling::Place::Offline;
            default: return Scaling::Place::Section;
            }
        },
        [this] { return m_session->isDesktop(); },
        [this] { return m_screenState->isPlayback(); },
    });
    connect(m_scaling.get(), &Scaling::screenPlaced, this, [this] {
        if (m_navigation->current() != Screen::Start && m_navigation->current() != Screen::Offline)
            m_catalogue->placeOnScreen();
        if (m_downloads->isDownloadBoxOpen())
            m_downloads->box().layout(m_scaling->SW, m_scaling->SH);
        for (const QString &name : {Box::PromptBoxNew, Box::AdvertFullscreen})
            if (m_overlays->isShown(name))
                m_scaling->fitBoxToScreen(element(name));
        if (m_overlays->isOverlayShown())
            m_overlays->ShowOverlay();
        m_overlays->recentreFirstVisible();
    });
}

// The overlay service knows no screen: the navigator follows its waits and
// prompts, and the downloads box closes as the downloads close it.
void AppRoot::wireOverlays()
{
    Overlays *overlays = m_overlays.get();
    Navigation *navigation = m_navigation.get();
    connect(overlays, &Overlays::waitBegins, navigation, &Navigation::onWaitBegins);
    connect(overlays, &Overlays::waitEnded, navigation, &Navigation::onWaitEnded);
    connect(overlays, &Overlays::waitGivingUp, navigation, &Navigation::onWaitGivenUp);
    connect(overlays, &Overlays::promptClosed, navigation, &Navigation::resetBackButtonClick);
    overlays->setWaitBelongsToScreen([navigation] { return navigation->current() != Screen::Start; });
    overlays->setCloseAction(Box::DownloadBox, [this] { m_downloads->HideDownloadBox(); });
}

AppRoot::~AppRoot()
{
    // The scene's items go before the controllers that look them up.
    m_scene->setWindow(nullptr, nullptr);
    m_window.reset();
    m_engine.reset();
}

QQuickItem *AppRoot::rootItem() const
{
    return m_scene->rootItem();
}

QQuickItem *AppRoot::element(const QString &name) const
{
    return m_scene->element(name);
}

QQuickItem *AppRoot::peek(const QString &name) const
{
    return m_scene->peek(name);
}

void AppRoot::whenBuilt(const QStringList &names, QObject *context, std::function<void()> wire)
{
    m_scene->whenBuilt(names, context, std::move(wire));
}

void AppRoot::start()
{
    if (!rootItem()) {
        startAhead();
        createScene();
    }
    runStartSequence();
}

void AppRoot::startShown()
{
    if (!rootItem()) {
        startAhead();
        createScene();
    }
    if (!m_window) {
        runStartSequence();
        return;
    }
    // After the frame, and after whatever else was queued on it.
    connect(
        m_window.get(), &QQuickWindow::frameSwapped, this,
        [this] { QTimer::singleShot(0, this, &AppRoot::runStartSequence); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    showWindow();
}

// The font list and a first launch's database are made while the layouts
// load and the first frame is drawn; the first text and the database's
// opening wait for them if they are not done.
void AppRoot::startAhead()
{
    m_fontList = std::make_unique<FontListAhead>();
    m_downloads->makeDatabaseAhead();
}

void AppRoot::showWindow()
{
    if (!m_window)
        return;
    // Full screen needs both conditions; any other combination gets the 432 x 768 window, a 9:16
    // portrait.
    if (m_config.platform == QLatin1String("Desktop") && m_config.windowed) {
        showFullScreen();
        return;
    }
    m_window->resize(432, 768);
    m_window->show();
}

// Without a window manager, full screen is only a wish: the window is sized
// to the screen as well.
void AppRoot::showFullScreen()
{
    if (QScreen *screen = m_window->screen())
        m_window->setGeometry(screen->geometry());
    m_window->showFullScreen();
}

void AppRoot::createScene()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(QStringLiteral("norvi"));
    m_window->setColor(Qt::black);
    // The app is laid out in portrait; only playback turns it to landscape.
    m_window->reportContentOrientationChange(Qt::PortraitOrientation);

    StartupTrace::mark("engine and window");
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Norvi/Main.qml")));
    StartupTrace::mark("Main.qml loaded");
    QObject *object = component.create();
    StartupTrace::mark("Main.qml created");
    if (!object) {
        qCCritical(lcApp) << "main layout failed to load:" << component.errorString();
        return;
    }
    auto *rootItem = qobject_cast<QQuickItem *>(object);
    rootItem->setParentItem(m_window->contentItem());
    rootItem->setParent(m_window.get());
    m_scene->setRootItem(rootItem);
    m_scene->setWindow(m_window.get(), m_engine.get());
    wireStaticControls();
    StartupTrace::mark("scene wired");
}

// Wiring happens once per scene, so running the start sequence again after a
// logout never doubles a handler.
void AppRoot::wireStaticControls()
{
    m_overlays->wire();
    m_navigation->wire();
    m_player->wire();
    m_catalogue->purchases().prompt().wire();
    m_account->wire();
    m_social->wire();
    // A resize from 432 x 768 to 768 x 432 changes both dimensions and so calls onResize() twice.
    connect(m_window.get(), &QWindow::widthChanged, this, [this] { m_scaling->onResize(m_window->size()); });
    connect(m_window.get(), &QWindow::heightChanged, this, [this] { m_scaling->onResize(m_window->size()); });
}

void AppRoot::runStartSequence()
{
    // 1-4: background running, the display, key handlers and wiring (the last
    // three were set up with the scene).
    m_platform.lifecycle->setRunInBackground(true);

    // 5: initial user and screen state.
    m_session->setFacebook(false);
    m_screenState->setShareVisible(false);
    m_account->registration().resetConfirmation();
    m_screenState->setShowFullscreenAds(false);
    m_screenState->setSection(QStringLiteral("Start"));

    // 6: the local store.
    m_store->reload();
    const bool storeReset = m_store->takeReset();
    StartupTrace::mark("store read");

    // 7-8, 12-15: identity, counts, mode, branding, service addresses and
    // credentials.
    m_screenState->setPage(1);
    m_session->setIdentity(clientIdentity());
    m_service->setApiBase(m_session->addresses().API);

    // 9-10: device identity (created with the platform) and analytics.
    if (m_platform.analytics->isSupported())
        m_platform.analytics->start(m_config.credentials.ANALYTICS_ID);

    // 12: the update prompt and the search flags.
    Elements::setVisible(element(Screens::label(Screen::Start)), QStringLiteral("ozkLogo"), false);
    m_overlays->HideUpdatePrompt();
    m_screenState->setShowSearchBox(false);
    m_screenState->setSearchNow(false);

    // 13: the desktop variant runs full screen.
    if (m_session->isDesktop() && m_window && m_config.windowed)
        showFullScreen();

    // 16: the in-app web view is not showing, nothing plays.
    m_screenState->setShowing(false);
    m_screenState->setPlayback(false);

    // 17-19: init and the home request. The home is asked for as soon as the
    // token is known, so that its round trip overlaps the database's opening
    // (a first launch makes the file) and the box's fill, which are both done
    // before any answer is handled. What the home does not need waits until
    // it is on screen (AfterHomeStep).
    const QString storedToken = m_store->text(StoreKey::token);
    m_session->setToken(m_store->contains(StoreKey::token) && !storedToken.isEmpty() ? std::optional(storedToken)
                                                                                      : std::nullopt);
    m_navigation->gotoScreen(Screen::Start);
    m_home->DoRefreshHomeView();
    StartupTrace::mark("home asked");
    m_downloads->openDatabase();
    StartupTrace::mark("database open");
    m_downloads->RefreshDownloadBox();
    StartupTrace::mark("downloads box filled");
    m_social->startSocialMediaPlugin();
    // Push sets itself up once the home is on screen.
    m_social->StartPushNotificationService();
    m_afterHome->arm([this] { runAfterHome(); });

    // 18: the partner logo.
    Elements::setVisible(element(Screens::label(Screen::Start)), QStringLiteral("ozkLogo"),
                         m_session->branding() == QLatin1String("ozk") && !m_session->isDesktop());

    // Nearly every start ends on the home's screen: it is built while the
    // home answer is on its way (on the next turn of the event loop).
    QTimer::singleShot(0, this, [this] { element(Screens::label(Screen::View)); });
    if (m_window)
        m_scaling->setDisplaySize(m_window->size());
    m_scaling->Resize();
    tellOfResetData(storeReset, m_downloads->database().takeReset());
    StartupTrace::mark("start sequence done");
    emit startSequenceFinished();
}

// The start sequence's step that the home does not show: the country list,
// which a first launch fetches and stores (a form that needs it reads the
// table, or the service's list when asked). The music table is made with the
// others when the database opens.
void AppRoot::runAfterHome()
{
    m_account->getCountryList();
    StartupTrace::mark("after home: country list");
}

// A file that could not be read was set aside and a new one made; without a
// word the user would find himself logged out or his box empty.
void AppRoot::tellOfResetData(bool storeReset, bool databaseReset)
{
    if (!storeReset && !databaseReset)
        return;
    QStringList message;
    if (storeReset)
        message << QStringLiteral("Your sign-in and settings on this phone could not be read and were reset, "
                                  "so you are logged out.");
    if (databaseReset)
        message << QStringLiteral("The list of your downloads on this phone could not be read and was started "
                                  "again.");
    message << QStringLiteral("Your downloaded files are kept. The movies you bought or rented come back to My "
                              "Box when you are logged in, and those already downloaded play without "
                              "downloading again.");
    if (databaseReset)
        message << QStringLiteral("Trailers and music videos are no longer listed: download them again to "
                                  "watch them.");
    m_overlays->ShowAlert(QStringLiteral("Saved data reset"), message.join(u' '));
}

// What the client says about itself, from the configuration.
ClientIdentity AppRoot::clientIdentity() const
{
    ClientIdentity identity;
    identity.version = QStringLiteral("1.1.58");
    identity.platformName = m_config.platform;
    identity.isDesktop = identity.platformName == QLatin1String("Desktop");
    identity.mode = m_config.mode;
    identity.desktopMusicVideoNum = 8;
    identity.mobileMusicVideoNum = 9;
    if (identity.platformName == QLatin1String("Android"))
        identity.mobileMusicVideoNum = 12;
    identity.addresses = m_config.addresses();
    identity.credentials = m_config.credentials;
    identity.credentials.USE_URBAN_AIRSHIP = true;
    return identity;
}
