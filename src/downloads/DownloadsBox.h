#pragma once

#include "Database.h"
#include "widgets/SlotBand.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>

class DownloadTile;
class QQmlComponent;
class ScrollUI;
struct Ground;

// The downloads box on the screen: its three lists (movies, trailers, music
// videos) in the scroll area, the tab bar, and the box's own buttons.
//
// Every row has its tile (its state and download) from the build on, but a
// tile's layout item exists only while the box is shown and the tile's slot
// on the shown list's grid lies within about one window's height of the
// list's window; it is made as the slot comes near and let go once it has
// moved well away, so a box of a thousand rows holds the items of a few
// dozen. Until the box is first shown it holds no tile items at all.
class DownloadsBox : public QObject
{
    Q_OBJECT
public:
    enum class List { Movies, Trailers, Music };
    using TileFactory = std::function<DownloadTile *(const Database::Row &)>;

    explicit DownloadsBox(const Ground &ground, QObject *parent = nullptr);

    QQuickItem *item() const;
    // Connects the tab bar and the buttons; runs once per scene.
    void wire(std::function<void()> onClear);

    // Pauses every download of the box (writing what it buffered), then
    // removes the tiles and their lists.
    void clear();
    // Builds one list: a tile per row on the list's grid, or its Empty marker.
    void addList(List list, const Database::Rows &rows, const TileFactory &factory);
    // Puts tiles for rows (newest first) in front of a list that is already
    // built, leaving its other tiles and their downloads as they are; false
    // when the list has no container to add to.
    bool prependRows(List list, const Database::Rows &rows, const TileFactory &factory);
    // Builds one list afresh, in its place among the three: its downloads
    // pause (storing what they wrote) and its tiles go, and only then are
    // the rows read, so the new tiles start from that progress; the other
    // lists and their downloads stay as they are. False when the list has
    // not been built.
    bool replaceList(List list, const std::function<Database::Rows()> &readRows, const TileFactory &factory);
    void scrollToTop();
    // Scrolls the shown list to the tile of that row key.
    void bringIntoSight(List list, const QString &key);

    void show(int movieRows);
    void hide();
    void onHide();
    bool isOpen() const;
    // The box's part of the screen layout.
    void layout(int sw, int sh);
    // The room kept each side of the list.
    static constexpr qreal sideMargin = 10;

    void showList(List list);
    void selectTab(List list);
    List selectedTab() const { return m_tab; }

    QQuickItem *container(List list) const;
    QList<DownloadTile *> tiles(List list) const;

    static QString containerName(List list);

private:
    // A tile that has its layout item now, and the slot it stands in.
    struct LiveTile
    {
        QPointer<DownloadTile> tile;
        List list;
        int slot;
    };
    // Which slots of a list lie near its window: first to last, inclusive.
    using Slots = SlotBand;

    QQuickItem *scrollContent() const;
    // Pauses the list's downloads and lets go of its tiles' items.
    void stopTiles(List list);
    QList<DownloadTile *> makeTiles(QQuickItem *container, const Database::Rows &rows, const TileFactory &factory);
    void fitHeight(List list);
    static QString emptyListMessage(List list);
    void addEmptyMarker(QQuickItem *container, const QString &message);
    void updateScrollHeight();
    qreal tallestRow() const;
    // Where the list stands, in the box's units, beside the header's column.
    QRectF besideList(QQuickItem *box, int sw, int sh) const;
    void followTheWindow();
    QPointF slotPosition(List list, int slot) const;
    int tilesPerRow(List list) const;
    Slots slotsNear(List list, qreal margin) const;
    // Makes the items of the tiles near the window and lets go of those that
    // have left it; with the box hidden, lets go of every item.
    void updateItems();
    void showBlankIfEmpty();
    void makeItem(List list, int slot);
    void releaseItems();
    QQmlComponent *layoutOf(const QString &file);
    void takeFocus(QQuickItem *box);
    void giveFocusBack(QQuickItem *box);

    const Ground &m_ground;
    bool m_wired = false;
    List m_tab = List::Movies;
    List m_shown = List::Movies;
    // The control that had the keyboard focus before the box opened; it
    // gets it back when the box closes.
    QPointer<QQuickItem> m_focusBefore;
    // The movie row count the box was last shown with (used until the movies list is built).
    bool m_noMovies = false;
    QPointer<ScrollUI> m_scroll;
    QPointer<QQuickItem> m_containers[3];
    QList<QPointer<DownloadTile>> m_tiles[3];
    QList<LiveTile> m_live;
    QHash<QString, QPointer<QQmlComponent>> m_layouts;
};
