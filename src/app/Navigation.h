#pragma once

#include "core/ScreenNavigator.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppRoot;
class QKeyEvent;
class QQuickItem;


// Screens, the section buttons and the navigator, the way back from a details
// page, the exit confirmation and the back key.
class Navigation : public QObject, public ScreenNavigator
{
    Q_OBJECT
public:
    explicit Navigation(AppRoot &root);
    // Connects the section buttons and screen controls and installs the back
    // key filter; called once, when the scene is built.
    void wire();

    Screen current() const override { return m_current; }

    // Shows the screen and runs its entry actions.
    void gotoScreen(Screen screen) override;

    // Every time a list is shown: the navigator lets taps through to the
    // section buttons, and iOS offers no exit control.
    void onListShown() override;

    void DoNavigateTo(const QString &key) override;
    void GoBack();
    void ConfirmExitApp();
    void DoExit();
    void openPazmur();
    void gotoUpdatePage() override;
    void RefreshHomeView() override;

    // The navigator's look, 1 to 9.
    void setNavigatorLook(int look) override;
    int navigatorLook() const override { return m_navigatorLook; }

    // The back key: while the exit confirmation is armed (on the splash and
    // the home list) it opens the question; while the question is up it
    // closes it; elsewhere it steps back.
    bool isExitConfirmationArmed() const { return m_checkKeypress; }
    void setExitConfirmationArmed(bool armed);
    void resetBackButtonClick() override;
    // What the back key does; returns true (the key is always consumed).
    bool onBackKey();
    // A page's own back button: while the page is on screen and no box lies
    // over it, the back key does what the button does. The page replaces the
    // one set before; its end ends the hook.
    void setPageBack(QQuickItem *page, std::function<void()> back) override;

    // A wait for the service: what the screen shows (navigator look, list
    // state) is remembered as the wait begins, before a navigation changes
    // any of it, and put back when the user gives the wait up or the
    // request fails: the menu's mark, the title and the search field stay
    // with the page that is still shown.
    void onWaitBegins();
    void onWaitEnded();
    void onWaitGivenUp();
    void onWaitFailed() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QQuickItem *focusScope(QQuickItem *focused) const;
    bool moveFocus(QKeyEvent *event);
    void followKeyboardUse(const QEvent *event);

private:
    void navigateTo(const QString &key);
    void setUpNavigator();
    void wireSectionScreens();
    void wireSectionButtons(QQuickItem *screen);
    void applyNavigatorLook(QQuickItem *screen);
    void prepareForLists(QQuickItem *screen);
    void openInBrowser(const QString &path, const QString &what);
    void showOfflineAttempt();
    void backFromScreen();

    AppRoot &m_root;
    bool m_offlineRetried = false;
    Screen m_current = Screen::Start;
    int m_navigatorLook = 1;
    // A list has been shown since the start (see onListShown).
    bool m_listShown = false;
    // Where the back key asks to leave the app (the splash, the home list);
    // elsewhere it steps back.
    bool exitQuestionBelongsHere() const;
    // The list screen whose list is the home's first page, if any.
    std::optional<Screen> m_homeListScreen;
    // Whether the screen the Offline screen came over asked before leaving.
    bool m_exitFromOffline = false;
    bool m_checkKeypress = false;
    bool m_resetBackButtonKeypress = false;
    struct ShownState
    {
        int look = 1;
        QString module;
        int page = 1;
        bool searchNow = false;
        QString pageSearched;
        bool showSearchBox = false;
        QString searchText;
    };
    ShownState shownState() const;
    void putBackBeforeWait();
    // What the screen showed when the wait under way began.
    std::optional<ShownState> m_beforeWait;
    QPointer<QQuickItem> m_backPage;
    std::function<void()> m_pageBack;
};
