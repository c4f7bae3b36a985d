#include "AppRoot.h"

#include "core/Scene.h"
#include "core/Elements.h"
#include "core/Logging.h"
#include "Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "StartupTrace.h"
#include "AfterHomeStep.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "account/Account.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PurchaseCalls.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "purchase/PurchasePrompt.h"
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
    m_scaling = std::make_unique<Scaling>(this);
    m_overlays = std::make_unique<Overlays>(*m_scene, *m_scaling, *m_service, this);
    m_navigation = std::make_unique<Navigation>(*this);
    m_home = std::make_unique<HomeFeed>(*this);
    m_catalogue = std::make_unique<Catalogue>(*this);
    m_downloads = std::make_unique<Downloads>(*this);
    m_player = std::make_unique<Player>(*this);
    m_downloads->setWatchPositions(&m_player->watchPositions());
    m_catalogue->setWatchPositions(&m_player->watchPositions());
    m_account = std::make_unique<Account>(*this);
    m_social = std::make_unique<Social>(*this);
    m_afterHome = std::make_unique<AfterHomeStep>(this);
    connect(m_home.get(), &HomeFeed::handled, m_afterHome.get(), &AfterHomeStep::homeHandled);
    wireOverlays();
    handScalingItsScene();
    m_service->setMalformedAnswerHook([this] {
        m_overlays->DoneBusy();
        m_account->onMalformedAnswer();
    });
}

// The scaling places the frame of the screen on show; what lies inside it
// each feature places on the scaling's word.
void AppRoot::handScalingItsScene()
{
    m_scaling->setScene({
        [this] { return rootItem(); },
        [this] { return peek(Navigation::label(m_navigation->current())); },
        [this] {
            switch (m_navigation->current()) {
            case Screen::Start: return Scaling::Place::Start;
            case Screen::Offline: return Scaling::Place::Offline;
            default: return Scaling::Place::Section;
            }
        },
        [this] { return isDesktop; },
        [this] { return isPlayback; },
    });
    connect(m_scaling.get(), &Scaling::screenPlaced, this, [this] {
        if (!isDesktop)
            DownloadBoxWidth = 660;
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
    if (!rootItem())
        createScene();
    runStartSequence();
}

void AppRoot::startShown()
{
    if (!rootItem())
        createScene();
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

void AppRoot::showWindow()
{
    if (!m_window)
        return;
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
    connect(m_window.get(), &QWindow::widthChanged, this, [this] { m_scaling->onResize(m_window->size()); });
    connect(m_window.get(), &QWindow::heightChanged, this, [this] { m_scaling->onResize(m_window->size()); });
}

void AppRoot::runStartSequence()
{
    // 1-4: background running, the display, key handlers and wiring (the last
    // three were set up with the scene).
    m_platform.lifecycle->setRunInBackground(true);

    // 5: initial user and screen state.
    isFacebook = false;
    isShareVisible = false;
    isChangeMobile = false;
    confirmationMethod = QStringLiteral("unset");
    showFullscreenAds = false;
    desktopMusicVideoNum = 8;
    mobileMusicVideoNum = 9;
    section = QStringLiteral("Start");

    // 6: the local store.
    m_store->reload();
    const bool storeReset = m_store->takeReset();
    StartupTrace::mark("store read");

    // 7-8: identity, counts and mode.
    page = 1;
    version = QStringLiteral("1.1.58");
    platformName = m_config.platform;
    if (platformName == QLatin1String("Android"))
        mobileMusicVideoNum = 12;
    else if (platformName == QLatin1String("iOS"))
        mobileMusicVideoNum = 9;
    mode = m_config.mode;

    // 9-10: device identity (created with the platform) and analytics.
    if (m_platform.analytics->isSupported())
        m_platform.analytics->start(m_config.credentials.ANALYTICS_ID);

    // 12: branding, the update prompt and the search flags.
    branding.clear();
    Elements::setVisible(element(Navigation::label(Screen::Start)), QStringLiteral("ozkLogo"), false);
    m_overlays->HideUpdatePrompt();
    showSearchBox = false;
    searchNow = false;

    // 13: the desktop variant runs full screen.
    isDesktop = platformName == QLatin1String("Desktop");
    if (isDesktop && m_window && m_config.windowed)
        showFullScreen();

    // 14-15: service addresses and credentials.
    addresses = m_config.addresses();
    m_service->setApiBase(addresses.API);
    credentials = m_config.credentials;
    credentials.USE_URBAN_AIRSHIP = true;

    // 16: the in-app web view is not showing, nothing plays.
    isShowing = false;
    isPlayback = false;

    // 17-19: init and the home request. The home is asked for as soon as the
    // token is known, so that its round trip overlaps the database's opening
    // (a first launch makes the file) and the box's fill, which are both done
    // before any answer is handled. What the home does not need waits until
    // it is on screen (AfterHomeStep).
    const QString storedToken = m_store->text(StoreKey::token);
    token = m_store->contains(StoreKey::token) && !storedToken.isEmpty() ? std::optional(storedToken) : std::nullopt;
    m_navigation->gotoScreen(Screen::Start);
    m_home->DoRefreshHomeView();
    StartupTrace::mark("home asked");
    m_downloads->openDatabase();
    StartupTrace::mark("database open");
    DownloadBoxWidth = isDesktop ? 825 : 660;
    m_downloads->RefreshDownloadBox();
    StartupTrace::mark("downloads box filled");
    m_social->startSocialMediaPlugin();
    // Push sets itself up once the home is on screen.
    m_social->StartPushNotificationService();
    m_afterHome->arm(m_window.get(), [this] { runAfterHome(); });

    // 18: the partner logo.
    Elements::setVisible(element(Navigation::label(Screen::Start)), QStringLiteral("ozkLogo"),
                         branding == QLatin1String("ozk") && !isDesktop);

    // Nearly every start ends on the home's screen: it is built while the
    // home answer is on its way (on the next turn of the event loop).
    QTimer::singleShot(0, this, [this] { element(Navigation::label(Screen::View)); });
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

FormBody AppRoot::commonVariables() const
{
    FormBody form;
    form.add(QStringLiteral("token"), token);
    form.add(QStringLiteral("version"), version);
    form.add(QStringLiteral("platform"), platformName);
    return form;
}

void AppRoot::trackView(const QString &name)
{
    if (m_platform.analytics->isSupported())
        m_platform.analytics->trackView(name + QStringLiteral(" - ") + platformName);
}

void AppRoot::onIOError()
{
    m_navigation->onWaitFailed();
    m_overlays->DoneBusy();
    m_overlays->ShowAlert(Texts::offlineTitle, Texts::offlineMessage);
}

void AppRoot::onReadFailure(const QString &what)
{
    if (m_service->failureCause() == ServiceClient::Failure::Connection) {
        onIOError();
        return;
    }
    m_navigation->onWaitFailed();
    m_overlays->DoneBusy();
    m_overlays->ShowAlert(Texts::couldNotLoadTitle(what), Texts::serviceTroubleMessage);
}

void AppRoot::onPurchaseFailure()
{
    if (!m_service->failureMayHaveReachedService()) {
        onIOError();
        return;
    }
    qCWarning(lcPurchase) << "a purchase's answer could not be read; the account's purchases are read again";
    m_navigation->onWaitFailed();
    m_overlays->DoneBusy();
    m_overlays->ShowAlert(Texts::purchaseUnknownTitle, Texts::purchaseUnknownMessage);
    m_home->refreshAccountPurchases();
}

void AppRoot::showRefusal(const ServiceAnswer &answer)
{
    m_overlays->ShowAlert(answer.caption(), answer.statusMessage());
}

void AppRoot::showUpgradePrompt(const ServiceAnswer &answer)
{
    // A plain title: the status word is not for the user, and the answer's
    // caption names the list or form asked for, not the update.
    m_overlays->ShowUpdatePrompt(Texts::updateRequiredTitle, answer.statusMessage(),
                                 [this] { m_navigation->gotoUpdatePage(); });
}

bool AppRoot::logOutOnInvalidToken(const ServiceAnswer &answer, bool sentWithToken)
{
    if (answer.status() != StatusWord::InvalidToken || !sentWithToken)
        return false;
    m_account->endSession();
    return true;
}

void AppRoot::reactToRefusal(const ServiceAnswer &answer, bool sentWithToken)
{
    if (logOutOnInvalidToken(answer, sentWithToken))
        return;
    if (answer.status() == StatusWord::UpgradeRequired)
        showUpgradePrompt(answer);
    else
        showRefusal(answer);
}

void AppRoot::storeUserRecord(const ServiceAnswer &answer)
{
    const QString userToken = answer.text(QStringLiteral("user/User/token"));
    m_store->setText(StoreKey::token, userToken);
    m_store->setText(StoreKey::uid, answer.text(QStringLiteral("user/User/user_id")));
    m_store->setText(StoreKey::name, answer.text(QStringLiteral("user/User/name")));
    m_store->setText(StoreKey::phone, answer.text(QStringLiteral("user/User/phone")));
    m_store->setText(StoreKey::store, answer.text(QStringLiteral("user/Store/name")));
    m_store->setText(StoreKey::balance, answer.text(QStringLiteral("user/Store/symbol"))
                                            + answer.text(QStringLiteral("user/Wallet/user_balance")));
    m_store->flush();
    token = userToken.isEmpty() ? std::nullopt : std::optional(userToken);
    m_downloads->accountChanged();
    emit m_account->accountChanged();
}

QString AppRoot::getIMEI() const
{
    return m_platform.identity->imei();
}
