#pragma once

#include "core/Screens.h"

#include <QString>
#include <functional>

class QQuickItem;

// What a feature may ask of the app's navigation: which screen shows, the
// navigator's look, the way back from a page. The app's Navigation is the
// one implementation; features are handed it and never see the app.
class ScreenNavigator
{
public:
    virtual ~ScreenNavigator() = default;

    virtual Screen current() const = 0;
    // Shows the screen and runs its entry actions.
    virtual void gotoScreen(Screen screen) = 0;
    // Goes to a section by its key ("movies", "music", "mybox", ...).
    virtual void DoNavigateTo(const QString &key) = 0;
    // The home list, read again from its first page.
    virtual void RefreshHomeView() = 0;
    // The update page in the browser.
    virtual void gotoUpdatePage() = 0;

    // The navigator's look, 1 to 9.
    virtual int navigatorLook() const = 0;
    virtual void setNavigatorLook(int look) = 0;
    // Every time a list is shown.
    virtual void onListShown() = 0;
    // A request failed: what the screen showed before its wait comes back.
    virtual void onWaitFailed() = 0;
    // The back key counts afresh (a prompt has closed).
    virtual void resetBackButtonClick() = 0;
    // A page's own back button: while the page is on screen and no box lies
    // over it, the back key does what the button does.
    virtual void setPageBack(QQuickItem *page, std::function<void()> back) = 0;

protected:
    ScreenNavigator() = default;
    ScreenNavigator(const ScreenNavigator &) = delete;
    ScreenNavigator &operator=(const ScreenNavigator &) = delete;
};
