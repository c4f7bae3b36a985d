#include "Navigation.h"

#include "AppRoot.h"
#include "core/Elements.h"
#include "core/FocusRing.h"
#include "core/KeyboardFocus.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "account/Account.h"
#include "account/Login.h"
#include "home/HomeFeed.h"
#include "catalogue/Catalogue.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "social/Social.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTime>

#include <utility>

namespace {
const QString exitTitle = QStringLiteral("Confirm Exit");

// The screens with the navigator and the section strip.
const Screen listScreens[] = {Screen::View, Screen::Thumbs, Screen::Info};

// The caption each navigator look shows.
const char *const navigatorCaptions[] = {
    "navTextMobileDefault", "navTextMobileZarnelHover", "navTextMobileOmbrelHover",
    "navTextMobileTamvorHover", "navTextMobileDefault", "navTextMobileDefault",
    "navTextMobileSettingsHover", "navTextMobileTrailerHover", "navTextMobileDateTimeHover",
};
}

Navigation::Navigation(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Navigation::wire()
{
    wireSectionScreens();
    m_root.whenBuilt({Screens::label(Screen::Info)}, this, [this] {
        Elements::onTap(m_root.element(Screens::label(Screen::Info)), QStringLiteral("BackBtn"), this, [this] { GoBack(); });
    });
    m_root.whenBuilt({Screens::label(Screen::Offline)}, this, [this] {
        Elements::onTap(m_root.element(Screens::label(Screen::Offline)), QStringLiteral("retry"), this, [this] {
            m_offlineRetried = true;
            m_root.home().RetryLaunch();
        });
    });
    for (Screen screen : {Screen::Registration, Screen::ActivateMobile, Screen::ForgotPassword}) {
        m_root.whenBuilt({Screens::label(screen)}, this, [this, screen] {
            Elements::onTap(m_root.element(Screens::label(screen)), QStringLiteral("goToLoginBtn"), this,
                            [this] { m_root.overlays().ShowLoginModal(); });
        });
    }
    m_root.whenBuilt({Screens::label(Screen::Registration)}, this, [this] {
        Elements::onTap(m_root.element(Screens::label(Screen::Registration)), QStringLiteral("norviLogo"), this,
                        [this] { m_root.home().DoRefreshHomeView(); });
    });
    if (m_root.window())
        m_root.window()->installEventFilter(this);
}

void Navigation::onListShown()
{
    // The navigator names the section of the list on screen, whatever was
    // shown before it (a details page, a section that failed to load).
    setNavigatorLook(Screens::lookOfList(m_root.screenState().module()));
    m_listShown = true;
    // The home's first page is where the back key asks to leave the app;
    // from any other list it goes home.
    const bool home = m_root.screenState().module().isEmpty() && m_root.screenState().page() <= 1 && !m_root.screenState().searchNow();
    if (home)
        m_homeListScreen = m_current;
    else if (m_homeListScreen == m_current)
        m_homeListScreen.reset();
    setExitConfirmationArmed(exitQuestionBelongsHere());
    for (Screen screen : listScreens)
        if (QQuickItem *item = m_root.peek(Screens::label(screen)))
            prepareForLists(item);
}

// The navigator lets taps through to the section buttons, and iOS offers no
// exit control.
void Navigation::prepareForLists(QQuickItem *screen)
{
    for (const char *name : {"Navigator", "navText"})
        if (QQuickItem *untappable = Elements::find(screen, QString::fromLatin1(name)))
            untappable->setEnabled(false);
    if (m_root.session().platformName() != QLatin1String("iOS"))
        return;
    Elements::setVisible(Elements::find(screen, QStringLiteral("Navigator")), QStringLiteral("CloseBtn"), false);
    Elements::setVisible(Elements::find(screen, QStringLiteral("NavButtons")), QStringLiteral("exitBtn"), false);
    if (QQuickItem *closeText = Elements::find(Elements::find(screen, QStringLiteral("navTextMobileDateTimeHover")),
                                               QStringLiteral("closeText"))) {
        closeText->setVisible(false);
        closeText->setProperty("text", QString());
    }
}

// The list and details screens, each when it is built: the section strip's
// buttons, and the navigator as the screens already built show it.
void Navigation::wireSectionScreens()
{
    for (Screen screen : listScreens) {
        m_root.whenBuilt({Screens::label(screen)}, this, [this, screen] {
            QQuickItem *item = m_root.element(Screens::label(screen));
            wireSectionButtons(item);
            applyNavigatorLook(item);
            if (m_listShown)
                prepareForLists(item);
        });
    }
}

void Navigation::wireSectionButtons(QQuickItem *screen)
{
    const std::pair<const char *, const char *> buttons[] = {
        {"boxBtn", "movies"}, {"musicBtn", "music"}, {"liveBtn", "live"}, {"ombrelBtn", "ombrel"},
        {"myBtn", "mybox"}, {"trailerBtn", "trailers"}, {"settingsBtn", "settings"}, {"datetimeBtn", "datetime"},
    };
    // The details page has the strip too: a user leaves a product for any
    // section, not only by its back button.
    QQuickItem *strip = Elements::find(screen, QStringLiteral("NavButtons"));
    for (const auto &[button, key] : buttons)
        Elements::onTap(strip, QString::fromLatin1(button), this, [this, key = QString::fromLatin1(key)] { DoNavigateTo(key); });
    Elements::onTap(strip, QStringLiteral("logo"), this, [this] { RefreshHomeView(); });
    Elements::onTap(strip, QStringLiteral("exitBtn"), this, [this] { ConfirmExitApp(); });
}

void Navigation::gotoScreen(Screen screen)
{
    // The screen shown is built if need be; the others are only hidden.
    for (Screen each : Screens::all) {
        const QString name = Screens::label(each);
        QQuickItem *item = each == screen ? m_root.element(name) : m_root.peek(name);
        if (item)
            item->setVisible(each == screen);
    }
    if (screen == Screen::Offline && m_current != Screen::Offline)
        m_exitFromOffline = exitQuestionBelongsHere();
    m_current = screen;
    m_root.screenState().setSection(Screens::sectionName(screen));

    // Only the splash and the home list ask before the app is left (the
    // home list arms it once it is shown); the Offline screen keeps the way
    // the screen before it had.
    if (screen == Screen::Offline) {
        showOfflineAttempt();
    } else {
        setExitConfirmationArmed(exitQuestionBelongsHere());
    }
    if (screen == Screen::View || screen == Screen::Thumbs || screen == Screen::Info)
        setUpNavigator();
    if (screen == Screen::ActivateMobile || screen == Screen::ForgotPassword)
        m_root.screenState().setRefreshAfterLogin(true);
    m_root.scaling().Resize();
}

// A retry that fails at once would leave the same screen as if the tap had
// not been taken: the message says when it tried.
void Navigation::showOfflineAttempt()
{
    if (!std::exchange(m_offlineRetried, false))
        return;
    Elements::setText(m_root.peek(Screens::label(Screen::Offline)), QStringLiteral("offlineMessage"),
                      QStringLiteral("Tried again at %1, still no connection. Check your internet connection, then try again.")
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
}

void Navigation::setUpNavigator()
{
    QQuickItem *screen = m_root.peek(Screens::label(m_current));
    QQuickItem *navigator = Elements::find(screen, QStringLiteral("Navigator"));
    Elements::setVisible(navigator, QStringLiteral("navTextMobileHover"), !m_root.session().isDesktop());
    Elements::setVisible(navigator, QStringLiteral("ozkLogo"),
                         m_root.session().branding() == QLatin1String("ozk") && !m_root.session().isDesktop());
    setNavigatorLook(m_navigatorLook);
}

void Navigation::setNavigatorLook(int look)
{
    if (look < 1 || look > 9)
        return;
    m_navigatorLook = look;
    for (Screen screen : listScreens)
        if (QQuickItem *item = m_root.peek(Screens::label(screen)))
            applyNavigatorLook(item);
}

void Navigation::applyNavigatorLook(QQuickItem *screen)
{
    const QString shown = QString::fromLatin1(navigatorCaptions[m_navigatorLook - 1]);
    const QString button = Screens::buttonOfLook(m_navigatorLook);
    if (QQuickItem *strip = Elements::find(screen, QStringLiteral("NavButtons")); strip && !button.isEmpty())
        strip->setProperty("currentButton", button);
    QQuickItem *navigator = Elements::find(screen, QStringLiteral("Navigator"));
    QQuickItem *group = Elements::find(navigator, QStringLiteral("navTextMobileHover"));
    if (!group)
        return;
    group->setState(QStringLiteral("look %1").arg(m_navigatorLook));
    for (const char *caption : navigatorCaptions)
        Elements::setVisible(group, QString::fromLatin1(caption), shown == QLatin1String(caption));
}

// A navigation that waits for the service may be given up; what it changes
// before it waits is then put back.
void Navigation::DoNavigateTo(const QString &key)
{
    onWaitBegins();
    navigateTo(key);
    if (!m_root.overlays().isShown(Box::Busy))
        onWaitEnded();
}

void Navigation::navigateTo(const QString &key)
{
    const Screens::SectionRow *row = Screens::findSection(key);
    if (!row)
        return;

    m_root.screenState().setRefreshAfterLogin(false);
    m_root.screenState().setShareVisible(false);
    // Live TV opens in the browser and leaves the page on screen: its title,
    // its mark, its search field and the state of its list stay as they were.
    if (key == QLatin1String("live")) {
        m_root.session().trackView(QString::fromLatin1(row->view));
        openPazmur();
        return;
    }
    // Any navigation ends the typing in the search field.
    Elements::setText(m_root.peek(Screens::label(m_current)), QStringLiteral("norviSearch"),
                      QStringLiteral("Search..."));
    // A section behind the login only opens the login box while nobody is
    // logged in: a box closed unused leaves the page below, its mark and
    // where a search goes as they were.
    const bool needsLogin = key == QLatin1String("mybox") || key == QLatin1String("settings");
    if (needsLogin && !m_root.session().isLoggedIn()) {
        m_root.account().login().continueAfterLogin(key);
        m_root.overlays().ShowLoginModal();
        return;
    }
    m_root.session().trackView(QString::fromLatin1(row->view));

    // A section list takes the section's state and look only once its first
    // page is shown: a failed request leaves the list on screen as it was.
    const bool sectionList = row->setsModule && key != QLatin1String("music");
    if (sectionList) {
        m_root.catalogue().requestList(key, {key, 1, false, key});
        return;
    }

    m_root.screenState().setPageSearched(key);
    m_root.screenState().setSearchNow(false);
    if (row->look)
        setNavigatorLook(row->look);
    if (row->setsModule) {
        m_root.screenState().setModule(key);
        m_root.screenState().setPage(1);
    }
    if (key == QLatin1String("music")) {
        m_root.catalogue().getTamvorFromAPI();
    } else if (key == QLatin1String("mybox")) {
        m_root.downloads().ShowDownloadBox();
    } else {
        m_root.account().ShowSettings();
    }
}

Navigation::ShownState Navigation::shownState() const
{
    return {m_navigatorLook, m_root.screenState().module(), m_root.screenState().page(), m_root.screenState().searchNow(), m_root.screenState().pageSearched(),
            m_root.screenState().showSearchBox(), Elements::text(m_root.peek(Screens::label(m_current)), QStringLiteral("norviSearch"))};
}

void Navigation::onWaitBegins()
{
    if (!m_beforeWait)
        m_beforeWait = shownState();
}

void Navigation::onWaitEnded()
{
    m_beforeWait.reset();
}

void Navigation::onWaitGivenUp()
{
    putBackBeforeWait();
}

void Navigation::onWaitFailed()
{
    putBackBeforeWait();
}

void Navigation::putBackBeforeWait()
{
    if (!m_beforeWait)
        return;
    const ShownState before = *m_beforeWait;
    m_beforeWait.reset();
    m_root.screenState().setModule(before.module);
    m_root.screenState().setPage(before.page);
    m_root.screenState().setSearchNow(before.searchNow);
    m_root.screenState().setPageSearched(before.pageSearched);
    m_root.screenState().setShowSearchBox(before.showSearchBox);
    if (!before.searchText.isEmpty())
        Elements::setText(m_root.peek(Screens::label(m_current)), QStringLiteral("norviSearch"), before.searchText);
    setNavigatorLook(before.look);
}

void Navigation::GoBack()
{
    if (m_root.catalogue().backToPreviousProduct())
        return;
    if (const auto &content = m_root.catalogue().content())
        m_root.catalogue().DisplayContent(*content);
}

void Navigation::ConfirmExitApp()
{
    m_root.overlays().ShowPrompt(exitTitle, QStringLiteral("Are you sure you want to exit norvi?"),
                                 [this] { DoExit(); });
}

void Navigation::DoExit()
{
    m_root.platform().lifecycle->exit();
}

void Navigation::openPazmur()
{
    openInBrowser(QStringLiteral("pazmur"), QStringLiteral("live TV"));
}

void Navigation::gotoUpdatePage()
{
    openInBrowser(QStringLiteral("app"), QStringLiteral("the update page"));
}

// A device without a browser would otherwise leave the tap without any answer.
void Navigation::openInBrowser(const QString &path, const QString &what)
{
    m_root.social().openInBrowser(QUrl(m_root.config().publicWebBase() + path), what);
}

// Home is marked once its answer is shown (onListShown): a refresh that
// fails leaves the page on screen, and its mark, as they were.
void Navigation::RefreshHomeView()
{
    m_root.home().DoRefreshHomeView();
}

void Navigation::setPageBack(QQuickItem *page, std::function<void()> back)
{
    m_backPage = page;
    m_pageBack = std::move(back);
}

void Navigation::setExitConfirmationArmed(bool armed)
{
    m_checkKeypress = armed;
    if (armed)
        m_resetBackButtonKeypress = false;
}

// A prompt closed away from the home list leaves the back key going back,
// not asking to leave the app.
void Navigation::resetBackButtonClick()
{
    m_resetBackButtonKeypress = false;
    m_checkKeypress = exitQuestionBelongsHere();
}

// The splash and the home list's first page (the Offline screen: as the
// screen before it). The navigator names the page a list screen shows: the
// settings or music page put on the home's screen is not the home.
bool Navigation::exitQuestionBelongsHere() const
{
    switch (m_current) {
    case Screen::Start:
        return true;
    case Screen::Offline:
        return m_exitFromOffline;
    case Screen::View:
    case Screen::Thumbs:
        return m_homeListScreen == m_current && m_navigatorLook == 1;
    default:
        return false;
    }
}

bool Navigation::onBackKey()
{
    // In a video the back key leaves the video, not the app.
    if (m_root.player().closeOnBackKey())
        return true;
    // A shown box closes first; only the exit question itself follows the
    // exit-confirmation rules below.
    Overlays &overlays = m_root.overlays();
    const QString top = overlays.topmostBox();
    const bool exitQuestionOnTop = top == Box::PromptBox
        && Elements::text(m_root.peek(Box::PromptBox), QStringLiteral("title")) == exitTitle;
    if (!top.isEmpty() && (!exitQuestionOnTop || (!m_resetBackButtonKeypress && !m_checkKeypress))) {
        overlays.closeBox(top);
        return true;
    }
    // On the splash, before any home was shown, it gives up the first load.
    if (top.isEmpty() && m_root.home().giveUpFirstLoad())
        return true;
    // A page with a back button of its own goes where that button goes.
    if (top.isEmpty() && m_backPage && m_backPage->isVisible() && m_pageBack) {
        const auto back = m_pageBack;
        back();
        return true;
    }
    if (m_resetBackButtonKeypress) {
        m_root.overlays().HidePrompt();
    } else if (m_checkKeypress) {
        m_checkKeypress = false;
        m_resetBackButtonKeypress = true;
        ConfirmExitApp();
    } else if (top.isEmpty()) {
        backFromScreen();
    }
    return true;
}

// Away from the home list the back key steps back: a details page as its own
// Back button does, every other page of the app to the home list.
void Navigation::backFromScreen()
{
    switch (m_current) {
    case Screen::Info:
        GoBack();
        break;
    case Screen::View:
    case Screen::Thumbs:
    case Screen::Registration:
    case Screen::ActivateMobile:
    case Screen::ForgotPassword:
        RefreshHomeView();
        break;
    case Screen::Start:
    case Screen::Offline:
        break;
    }
}

void Navigation::followKeyboardUse(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left || key == Qt::Key_Right
            || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space || key == Qt::Key_Return
            || key == Qt::Key_Enter)
            KeyboardUse::instance().setActive(true);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        KeyboardUse::instance().setActive(false);
        break;
    default:
        break;
    }
}

// Where Tab walks: the dialog the focus is in (a box, the player's resume
// offer), else the box on top (the focus never leaves a shown box for the
// screen under it), or the whole display when none is up.
QQuickItem *Navigation::focusScope(QQuickItem *focused) const
{
    if (QQuickItem *dialog = KeyboardFocus::dialogAround(focused); dialog && dialog->isVisible())
        return dialog;
    const QString top = m_root.overlays().topmostBox();
    return top.isEmpty() ? m_root.rootItem() : m_root.peek(top);
}

// The keyboard's own keys: Tab and Shift+Tab walk the focus route, the
// arrows move within a group of controls (a focused field keeps its arrows).
bool Navigation::moveFocus(QKeyEvent *event)
{
    QQuickWindow *window = m_root.window();
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        KeyboardFocus::step(focusScope(focused), focused,
                            event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return focused && !KeyboardFocus::isTextField(focused)
               && KeyboardFocus::arrow(focused, Qt::Key(event->key()));
    default:
        return false;
    }
}

bool Navigation::eventFilter(QObject *watched, QEvent *event)
{
    followKeyboardUse(event);
    if (event->type() == QEvent::KeyPress && moveFocus(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter presses the default button of the box on top; with none, the
        // key goes on to the focused field (a form's own Enter). A focused
        // button takes Enter itself.
        QQuickItem *focused = m_root.window() ? m_root.window()->activeFocusItem() : nullptr;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->type() == QEvent::KeyPress
            && !static_cast<QKeyEvent *>(event)->isAutoRepeat() && !KeyboardFocus::isButton(focused)
            && m_root.overlays().pressDefaultButton()) {
            event->accept();
            return true;
        }
        // Escape is the desktop's back key.
        if (key == Qt::Key_Back || key == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                onBackKey();
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
