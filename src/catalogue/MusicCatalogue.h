#pragma once

#include "api/ServiceAnswer.h"
#include "downloads/Database.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>

class Catalogue;
class Downloads;
class ScrollUI;
class MusicTileBox;
struct GridWalk;
struct Ground;

// One tab's page of music tiles inside the grid's content, with its NEXT and
// PREV buttons. It remembers the keys of its first and last rows, where PREV
// and NEXT read on from. A hidden page takes no room, so the grid scrolls
// over the shown page only.
class MusicPage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MusicPage(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    Q_INVOKABLE void showContainer();
    Q_INVOKABLE void hideContainer();
    // Takes the size of what it holds (once its tiles and buttons are in).
    void fitToContent();

    qint64 firstIndex = 0;
    qint64 lastIndex = 0;

private:
    QSizeF m_contentSize;
};

// One music video as a tile shows it, read from the cache or a search answer.
struct MusicEntry
{
    qint64 key = 0; // the cache row's id; 0 for a search result
    QString music_id;
    QString title;
    QString artist;
    int views = 0;
    QString artwork;
    QString videoURL;
};

// The music-video section (Tamvor): the whole catalogue fetched at most once
// a day into the tamvorcontent table, shown as three tabs (hot, new, general)
// that page through the cache locally, and a search that asks the service.
class MusicCatalogue : public QObject
{
    Q_OBJECT
public:
    // One of the three tabs: its list and the names of its elements.
    struct Tab
    {
        const char *category;     // "hotBox", "inBox", "general"
        const char *tag;          // "hB", "iB", "gN"
        const char *button;       // the tab button in TamvorTabs
        const char *caption;      // shown in tabCaption
        const char *marker;       // the positionBar state
        const char *pageType;     // the first page's container type
        const QString *mobileTotal;
        const QString *desktopTotal;
    };
    static const std::array<Tab, 3> &tabs();
    static constexpr qsizetype maxVideosPerList = 50000;
    static constexpr qsizetype maxSearchResults = 5000;

    // Its tiles, page buttons and search results go into the catalogue's
    // list screen.
    MusicCatalogue(const Ground &ground, Catalogue &catalogue, QObject *parent = nullptr);
    // The cache lives in the downloads' database; the downloads are built
    // after the catalogue, so the app hands them over once every feature
    // exists.
    void handDownloads(Downloads &downloads) { m_downloads = &downloads; }

    // The section's entry: a search, a fresh catalogue when the cache is due,
    // or the cache at once.
    void getTamvorFromAPI();
    // Whether the cached catalogue is due for a fetch today.
    bool checkTamvorLastUpdate() const;
    static bool checkTamvorLastUpdate(const QString &lastUpdate, const QDate &today);
    // The lastUpdate form of a day: day-month-year, the month from 0, no
    // leading zeros.
    static QString lastUpdateText(const QDate &day);

    // search: the answer is to a search; sentWithToken: the request carried
    // a logged-in user's token.
    void onGetMusicVideosComplete(const ServiceAnswer &answer, bool search, bool sentWithToken);
    // Rebuilds the cache, the page totals and lastUpdate from a catalogue
    // answer; false (and everything kept as it was) when the cache could not
    // be replaced.
    bool addMusicVideoToTable(const ServiceAnswer &answer);
    bool addMusicVideoToTable(const ServiceAnswer &answer, const QDate &today);

    // The first page of every tab, the hot tab shown.
    void LoadTamvorPage();
    void TamvorNextBtnClicked();
    void TamvorPrevBtnClicked();
    // Replaces one tab's page: forward reads the rows after cursor, otherwise
    // the page before the one whose first row is cursor.
    void LoadTamvorSet(const QString &category, qint64 cursor, int position, const QString &tag,
                       const QString &total, bool forward);
    void loadTamvorSearch(const ServiceAnswer &answer);
    // A tab was selected: its own page again, without reading the cache.
    void showTab(int position);

    // The page size and a tab's page total for this layout.
    int pageSize() const;
    int pageTotal(const Tab &tab) const;
    // The page container shown at a tab's position (none before the first
    // LoadTamvorPage, or after a search).
    MusicPage *page(int position) const { return m_pages[position]; }
    ScrollUI *grid() const;

    // Where each tab stands: the page shown and its cursor (the id of the
    // last row on the page).
    struct TabPosition
    {
        int currentPage = 1;
        int lastIndex = 0;
    };
    const TabPosition &tabPosition(const Tab &tab) const;
    // The category of the tab shown ("hotBox", ...).
    const QString &activeCategory() const { return m_activeTab; }

signals:
    // The three tabs are on screen (first pages).
    void tabsShown();
    // A tab's page was replaced by NEXT or PREV.
    void pageChanged(int position);
    // Search results are on screen.
    void searchShown();

public:
    // Takes the tab bar off the list screen, for a page that is not a tab.
    void hideTabBar();
    // Whether the list screen shows the tabs (not search results).
    bool showsTabs() const;
    // Lays the tab bar, the grid and the tabs' pages (or the search results)
    // out again for the window's size (the catalogue asks on every resize).
    void placeOnScreen();

private:
    const Tab *activeTab(int *position) const;
    TabPosition &positionToMove(const Tab &tab);
    void send(bool search);
    QList<MusicEntry> entriesOf(const Database::Rows &rows) const;
    MusicPage *buildPage(QQuickItem *content, const QString &type, const QList<MusicEntry> &entries, int pageNumber,
                         int total, bool withButtons);
    void layOutTiles(QQuickItem *parent, const QList<MusicEntry> &entries);
    MusicTileBox *musicTile(QQuickItem *parent, const MusicEntry &entry);
    void addPageButtons(MusicPage *page, int pageNumber, int total);
    void placePageButtons(MusicPage *page);
    GridWalk tileWalk() const;
    void reflowPage(MusicPage *page);
    static QList<MusicTileBox *> tilesOf(MusicPage *page);
    void showTabBar();
    void placeTabBar(QQuickItem *tabs);
    void placeGrid();
    void render(ScrollUI *list);
    void setCaption(const QString &caption);
    void prepareThumbs();

    const Ground &m_ground;
    Catalogue &m_catalogue;
    Downloads *m_downloads = nullptr;
    std::array<TabPosition, 3> m_positions;
    QString m_activeTab = QStringLiteral("hotBox");
    std::array<QPointer<MusicPage>, 3> m_pages;
    // The list screen shows music search results (until another list or the
    // tabs take it).
    bool m_showsResults = false;
};
