#pragma once

#include "core/ShareParameters.h"

#include <QObject>
#include <QString>

// What the screen shows, written by the feature that shows it and read by
// the others: the section and list on show, the search, what the share box
// would share, and whether a video or a full-screen advert has the screen.
// Every change goes through a setter, which emits changed().
class ScreenState : public QObject
{
    Q_OBJECT
public:
    explicit ScreenState(QObject *parent = nullptr);

    // The section name of the screen on show ("Start", "View", ...).
    const QString &section() const { return m_section; }
    void setSection(const QString &section);
    // The list on show: its page and its module ("" for the home,
    // "movies", "music", ...).
    int page() const { return m_page; }
    void setPage(int page);
    const QString &module() const { return m_module; }
    void setModule(const QString &module);
    // The search: what was searched for, whether the list shown is its
    // result, and whether the search field is open.
    const QString &pageSearched() const { return m_pageSearched; }
    void setPageSearched(const QString &text);
    bool searchNow() const { return m_searchNow; }
    void setSearchNow(bool searching);
    bool showSearchBox() const { return m_showSearchBox; }
    void setShowSearchBox(bool shown);
    // The home list has been read once since the start; a login asks for it
    // to be read again.
    bool refreshed() const { return m_refreshed; }
    void setRefreshed(bool refreshed);
    bool refreshAfterLogin() const { return m_refreshAfterLogin; }
    void setRefreshAfterLogin(bool refresh);

    // What the share box shares, and whether it is open.
    const ShareParameters &share() const { return m_share; }
    void setShare(const ShareParameters &share);
    bool isShareVisible() const { return m_isShareVisible; }
    void setShareVisible(bool visible);

    // A video plays (the screen is turned to landscape for it).
    bool isPlayback() const { return m_isPlayback; }
    void setPlayback(bool playing);
    // A full-screen advert is due when the video closes.
    bool showFullscreenAds() const { return m_showFullscreenAds; }
    void setShowFullscreenAds(bool show);
    // The in-app web view is showing.
    bool isShowing() const { return m_isShowing; }
    void setShowing(bool showing);

signals:
    void changed();

private:
    template <typename T> void assign(T &field, const T &value);

    QString m_section = QStringLiteral("Start");
    int m_page = 1;
    QString m_module;
    QString m_pageSearched;
    bool m_searchNow = false;
    bool m_showSearchBox = false;
    bool m_refreshed = false;
    bool m_refreshAfterLogin = false;
    ShareParameters m_share;
    bool m_isShareVisible = false;
    bool m_isPlayback = false;
    bool m_showFullscreenAds = false;
    bool m_isShowing = false;
};
