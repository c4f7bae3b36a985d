/*
 * Stores the values that describe what is on screen and tells listeners when one really changes.
 * The setters share one template and one changed() signal that carries no argument, so a listener
 * reads back the values it cares about.
 */
#include "ScreenState.h"

ScreenState::ScreenState(QObject *parent)
    : QObject(parent)
{
}

template <typename T> void ScreenState::assign(T &field, const T &value)
{
    // Setting page 1 while m_page is 1 emits nothing, so a listener may write back the same value
    // without starting a loop.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ScreenState::setSection(const QString &section) { assign(m_section, section); }
void ScreenState::setPage(int page) { assign(m_page, page); }
void ScreenState::setModule(const QString &module) { assign(m_module, module); }
void ScreenState::setPageSearched(const QString &text) { assign(m_pageSearched, text); }
void ScreenState::setSearchNow(bool searching) { assign(m_searchNow, searching); }
void ScreenState::setShowSearchBox(bool shown) { assign(m_showSearchBox, shown); }
void ScreenState::setRefreshed(bool refreshed) { assign(m_refreshed, refreshed); }
void ScreenState::setRefreshAfterLogin(bool refresh) { assign(m_refreshAfterLogin, refresh); }
// ShareParameters compares by its four strings, so one differing string is enough to emit.
void ScreenState::setShare(const ShareParameters &share) { assign(m_share, share); }
void ScreenState::setShareVisible(bool visible) { assign(m_isShareVisible, visible); }
void ScreenState::setPlayback(bool playing) { assign(m_isPlayback, playing); }
void ScreenState::setShowFullscreenAds(bool show) { assign(m_showFullscreenAds, show); }
void ScreenState::setShowing(bool showing) { assign(m_isShowing, showing); }
