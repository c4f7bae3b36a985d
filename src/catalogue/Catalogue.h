#pragma once

#include "api/ServiceAnswer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class WatchPositions;
class DetailsPage;
class Downloads;
class MusicCatalogue;
class PurchaseCalls;
class QQmlComponent;
class QQuickItem;
class ScrollUI;
class TileBox;
struct Ground;
#include "SearchBox.h"
#include "WindowedGrid.h"
enum class Screen;

// One home banner of a list answer, handed to the banner area.
struct BannerSlide
{
    QString id;
    QString type;
    QString artwork;
    bool isAdvert = false;
    QString click_url;
    QString advert_banner_url;
};

// The list state that a list request leaves once its answer is shown (the
// navigator's look follows the module). A
// request that fails or is refused leaves the list on screen, and this state,
// as they were.
struct ListState
{
    QString module;         // the section the page buttons page
    int page = 1;
    bool searchNow = false;
    QString pageSearched;   // the section the search box searches
};

// Catalogue browsing: section lists and search, the content grid and paging,
// the tiles, the details page and the picture cache.
class Catalogue : public QObject
{
    Q_OBJECT
public:
    static inline const QString movieTileLayout = QStringLiteral("MovieTile.qml");
    static inline const QString clipTileLayout = QStringLiteral("ClipTile.qml");
    static inline const QString musicTileLayout = QStringLiteral("MusicTile.qml");
    static inline const QString pageButtonLayout = QStringLiteral("PageButton.qml");
    // What a screen reader hears of a page button: "Next page, page 2 of 5"
    // (the page it leads to; without a known total, "Next page").
    static void namePageButton(QQuickItem *button, bool next, int target, int total);

    // The catalogue is the first feature the app builds: what it asks of a
    // later one is handed over by handSiblings, what it tells one goes out as
    // a signal the app connects.
    explicit Catalogue(const Ground &ground, QObject *parent = nullptr);
    ~Catalogue() override;
    // The downloads, built after the catalogue, handed over once every
    // feature exists: the details page asks them whether its movie is in the
    // box, the music section reads its cache from their database.
    void handSiblings(Downloads &downloads);

    // Shows a list answer as the content grid, on View or Thumbs.
    void DisplayContent(const ServiceAnswer &answer);
    // A page of a section, or its search results while searchNow is set.
    void LoadSection(const QString &key);
    // Connects the list screen's search box to the search, once; every page
    // that shows the box calls it (the music page may be the first).
    void wireSearchBox();
    // Requests a list of the section key (its page, or its search results
    // when after.searchNow is set) that leaves the list state after once shown.
    void requestList(const QString &key, const ListState &after);
    // sentWithToken: the request carried the token of a logged-in user.
    void onLoadSection(const ServiceAnswer &answer, bool sentWithToken, const ListState &after);
    // The home list: shown with the list state of the home's first page.
    void DisplayHome(const ServiceAnswer &answer);
    // Searches for searchkeyword in the section returnedPage.
    void startSearch();
    void getTamvorFromAPI();
    void NextBtnClicked();
    void PrevBtnClicked();

    // The details page of a product.
    void LoadProduct(const QString &id);
    void onLoadProduct(const ServiceAnswer &answer);
    // The back button of a details page opened from another one shows that
    // page again; false when the page was opened from a list.
    bool backToPreviousProduct();

    // Every video a catalogue view plays goes through here (and on to the
    // player, by videoRequested).
    void playVideo(const QString &address, const QString &productId);
    // Someone else may be logged in, or the box gained movies: the details
    // page looks again at whether its movie is in the box (the app connects
    // the account's and the downloads' word to it).
    void refreshBoxState();

    // The last list answer shown (GoBack shows it again).
    const std::optional<ServiceAnswer> &content() const { return m_content; }

    // State the list, search and details flows share with the rest of the app.
    QString searchkeyword;
    QString returnedPage;
    // The last product answer whose status was "SUCCESS".
    std::optional<ServiceAnswer> MOVIE_INFO;
    // The advert places of the last list answer that had any.
    std::optional<ServiceAnswer> ADVERT_INFO;
    QList<BannerSlide> slides;

    PurchaseCalls &purchases() { return *m_purchases; }
    // The music section (its own paging and search).
    MusicCatalogue &music() { return *m_music; }

    // --- the views --------------------------------------------------------
    ScrollUI *grid(Screen screen) const;
    SearchBox *searchBox() const;
    DetailsPage *details();
    // Where the user stopped each title, for the details page's watched bar;
    // handed over by the app.
    void setWatchPositions(WatchPositions *positions) { m_positions = positions; }
    // Whether the grid of screen holds any tiles (Resize asks).
    bool hasTiles(Screen screen) const;
    // The search box of a list screen: where the phone draws it, and never
    // past the content's right edge (in the header's column where the
    // layout puts the grid beside it).
    static void placeSearchBox(QQuickItem *box, qreal contentWidth, bool desktop);
    // Puts a section's grid where its layout places it (`gridPlace`).
    static void placeSectionGrid(ScrollUI *list);
    // Whether tiles is a list's own grid, a section's or home's (and not music
    // search results on the same screen).
    bool holdsListGrid(QQuickItem *tiles) const;
    // The width a grid's columns may take: the content area's, less the
    // grid's own indent.
    qreal gridWidth() const;
    // The same for the grid that holds tiles, which its layout may stand
    // further in (home beside its banner on a short window).
    qreal gridWidthOf(const QQuickItem *tiles) const;
    // The list whose content holds tiles.
    static const ScrollUI *listOf(const QQuickItem *tiles);
    // NEXT and PREV side by side, in from reach (the right of the grid's
    // room): on the phone NEXT's left edge at 568 and PREV's right at 548.
    static void placePageButtonPair(QQuickItem *next, QQuickItem *prev, qreal reach);
    // The least room between a grid's last row and its page buttons.
    static constexpr qreal pageButtonGap = 20;
    // A grid's indent from the content's left edge, under the header.
    static constexpr qreal gridX = 5;
    // Places what lies inside the screen's frame for the display's size: the
    // details page, the grid's columns and window, the search box.
    void placeOnScreen();

    // A new item of a layout file of the "Norvi" module under parent.
    QQuickItem *createItem(const QString &layout, QQuickItem *parent);
    template <typename T>
    T *createTile(const QString &layout, QQuickItem *parent);
    // One slot per item on grid (a list's content), placed as walk says; a
    // slot's tile is made by makeTile (and built) only while it lies near the
    // list's window, so makeTile keeps what it needs by value. Returns the
    // number of slots (see WindowedGrid::fill).
    int fillGrid(QQuickItem *grid, const QList<XmlNode> &items, const GridWalk &walk,
                 WindowedGrid::TileMaker makeTile);
    // A movie tile in grid with the id, title and artwork of a Movie element.
    TileBox *movieTile(QQuickItem *grid, const XmlNode &movie);
    // Takes every item (and every grid slot) out of a list's content.
    void emptyGrid(QQuickItem *grid);
    // Sets up the grid's scroller the first time, else scrolls it to the top.
    void renderGrid(ScrollUI *list);
    // The list screen's line for a search that found nothing (searchkeyword),
    // or no line: every list shown there sets it, so it never outlives its search.
    void showNothingFound(bool nothingFound);

signals:
    // A list answer is on screen (View or Thumbs).
    void listShown();
    // A product answer is on the details page.
    void productShown();
    // The banner slides of the last list were replaced.
    void slidesChanged();
    // Advert places arrived (the advert pictures are fetched by the adverts).
    void advertsChanged();
    // A catalogue view plays a video: the app hands it to the player.
    void videoRequested(const QString &address, const QString &productId);

private:
    struct SectionRow;
    ListState currentListState() const;
    void pageTo(int page);
    static const SectionRow &sectionRow(const QString &key);
    static QString shownTitle(const QString &caption);
    QString searchCaption(const ServiceAnswer &answer) const;
    void showOnThumbs(const ServiceAnswer &answer);
    void showOnView(const ServiceAnswer &answer);
    void takeAdverts(const ServiceAnswer &answer);
    int layOutTiles(const ServiceAnswer &answer, QQuickItem *grid, bool clips);
    TileBox *clipTile(QQuickItem *grid, const XmlNode &clip);
    void addPageButtons(const ServiceAnswer &answer, QQuickItem *grid, int tiles, bool clips);
    void placePageButtons(QQuickItem *tiles);
    void reflowGrid(QQuickItem *tiles);
    // The page buttons of the grid on show, with what places them again.
    struct PageButtons
    {
        QPointer<QQuickItem> next;
        QPointer<QQuickItem> prev;
        int count = 0;
        bool clips = false;
    };
    PageButtons m_pageButtons;
    QQuickItem *pageButton(QQuickItem *grid, const QString &title, void (Catalogue::*handler)());
    void shareProduct(const ServiceAnswer &answer, bool sells);
    void showProduct(const ServiceAnswer &answer);

    const Ground &m_ground;
    Downloads *m_downloads = nullptr;
    std::optional<ServiceAnswer> m_content;
    // The details pages a shown page was opened through, the nearest last.
    QList<ServiceAnswer> m_productTrail;
    static constexpr qsizetype maxProductTrail = 20;
    PurchaseCalls *m_purchases;
    MusicCatalogue *m_music;
    QHash<QString, QQmlComponent *> m_layouts;
    QPointer<SearchBox> m_wiredSearchBox;
    WatchPositions *m_positions = nullptr;
};

#include "TileBox.h"

template <typename T>
T *Catalogue::createTile(const QString &layout, QQuickItem *parent)
{
    QQuickItem *item = createItem(layout, parent);
    auto *tile = qobject_cast<T *>(item);
    if (!tile) {
        delete item;
        return nullptr;
    }
    tile->setGround(&m_ground, this);
    return tile;
}
