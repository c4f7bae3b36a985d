#pragma once

#include "api/ServiceAnswer.h"
#include "widgets/SlotBand.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <functional>
#include <map>

class ScrollUI;
class TileBox;

// How a grid of tiles advances: left to right from (left, 0) by step, and a
// new row rowHeight lower once x has passed left + wrap. The first row may
// stand firstRowShift further right than the others.
struct GridWalk
{
    qreal step;
    qreal wrap;
    qreal rowHeight;
    qreal left = 0;
    qreal firstRowShift = 0;

    int columns() const;
    // Where the slot-th tile stands.
    QPointF position(int slot) const;
};

// The tiles of one list's grid (the content of a ScrollUI). Every list item
// has its slot on the grid from the fill on, but a slot's tile item (its
// layout, texts and picture load) is made only while the slot lies within
// about one window's height of the list's window, and let go once it has
// moved a row further away; a grid of thousands of slots holds a few dozen
// tile items, and what the list's first frame costs does not grow with the
// list. A tile shows only what its list item says, so the item made again
// for a slot shows what the one before showed; its picture comes from the
// picture cache.
class WindowedGrid : public QObject
{
    Q_OBJECT
public:
    // Makes the tile item of one list item under the grid's content, its
    // fields set; null when the tile cannot be made.
    using TileMaker = std::function<TileBox *(const XmlNode &)>;

    // The grid of content, made on first use and owned by content.
    static WindowedGrid *of(QQuickItem *content);
    // The grid of content when it has one.
    static WindowedGrid *find(QQuickItem *content);
    // Takes an item out of the scene and deletes it once control returns to
    // the event loop (it may be the one whose tap is being handled).
    static void dropItem(QQuickItem *item);

    // One slot per item, placed as walk says, the list scrolled to its top
    // and the tiles near its window made. Returns the number of slots, or
    // of the tiles made before one could not be.
    int fill(const QList<XmlNode> &items, const GridWalk &walk, TileMaker makeTile);
    // Walks the slots again with walk's columns (the grid's width changed);
    // the tiles made move to their new places. False when the columns are
    // the same and nothing moved.
    bool reflow(const GridWalk &walk);
    const GridWalk &walk() const { return m_walk; }
    // Forgets every slot; the items made stay for the caller to drop.
    void clear();

    int slotCount() const { return int(m_items.size()); }
    QPointF slotPosition(int slot) const;
    // The tile item of slot, when it has one now.
    TileBox *tileAt(int slot) const;
    int liveTiles() const { return int(m_live.size()); }
    // The bottom-right corner of the whole grid, every slot counted with
    // its title's every line (known once a tile has been made).
    QSizeF extent() const;
    // Sizes the content once, at the fill: over every slot and the content's
    // other items (the page buttons), and endMargin below them; never by a
    // binding.
    void fitContent();
    static constexpr qreal endMargin = 32;

    // Makes the tiles near the window and lets go of those far from it; it
    // follows the list's moves and window by itself.
    void updateTiles();

private:
    explicit WindowedGrid(QQuickItem *content);
    // A text that may wrap to more lines than this is not a tile's title.
    static constexpr int maxCountedLines = 4;
    static qreal drawnHeight(const QQuickItem *tile);
    using Range = SlotBand;
    Range slotsWithin(qreal margin) const;
    qreal window() const;
    void makeTile(int slot);

    QPointer<QQuickItem> m_content;
    QPointer<ScrollUI> m_list;
    QList<XmlNode> m_items;
    GridWalk m_walk{1, 0, 1};
    int m_columns = 1;
    TileMaker m_makeTile;
    bool m_broken = false;
    QSizeF m_tileSize;
    std::map<int, QPointer<TileBox>> m_live;
};
