#include "WindowedGrid.h"

#include "TileBox.h"
#include "core/Elements.h"
#include "core/Logging.h"
#include "widgets/ScrollUI.h"

#include <algorithm>
#include <cmath>

// Slots stand at 0, step, 2 step, ... as long as x has not passed wrap.
int GridWalk::columns() const
{
    return step > 0 ? qMax(1, int(std::floor(wrap / step)) + 1) : 1;
}

QPointF GridWalk::position(int slot) const
{
    const int across = columns();
    const int row = slot / across;
    return {left + (row == 0 ? firstRowShift : 0) + (slot % across) * step, row * rowHeight};
}

WindowedGrid::WindowedGrid(QQuickItem *content)
    : QObject(content)
    , m_content(content)
    , m_list(qobject_cast<ScrollUI *>(content->parentItem()))
{
    // The tiles follow the list as it scrolls and as its window changes.
    connect(content, &QQuickItem::yChanged, this, &WindowedGrid::updateTiles);
    if (m_list) {
        connect(m_list, &ScrollUI::scrollHeightChanged, this, &WindowedGrid::updateTiles);
        connect(m_list, &QQuickItem::heightChanged, this, &WindowedGrid::updateTiles);
    }
}

WindowedGrid *WindowedGrid::find(QQuickItem *content)
{
    return content ? content->findChild<WindowedGrid *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

WindowedGrid *WindowedGrid::of(QQuickItem *content)
{
    if (!content)
        return nullptr;
    if (WindowedGrid *grid = find(content))
        return grid;
    return new WindowedGrid(content);
}

void WindowedGrid::dropItem(QQuickItem *item)
{
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
}

int WindowedGrid::fill(const QList<XmlNode> &items, const GridWalk &walk, TileMaker makeTile)
{
    clear();
    m_items = items;
    m_walk = walk;
    m_makeTile = std::move(makeTile);
    m_columns = walk.columns();
    // A new list starts at its top: the tiles to make are the first ones.
    if (m_list)
        m_list->scrollToTop();
    updateTiles();
    return m_broken ? liveTiles() : slotCount();
}

bool WindowedGrid::reflow(const GridWalk &walk)
{
    if (walk.columns() == m_columns)
        return false;
    m_walk = walk;
    m_columns = walk.columns();
    for (const auto &[slot, tile] : m_live)
        if (tile)
            tile->setPosition(slotPosition(slot));
    updateTiles();
    return true;
}

void WindowedGrid::clear()
{
    m_items.clear();
    m_live.clear();
    m_makeTile = nullptr;
    m_broken = false;
    m_tileSize = QSizeF();
}

QPointF WindowedGrid::slotPosition(int slot) const
{
    return m_walk.position(slot);
}

TileBox *WindowedGrid::tileAt(int slot) const
{
    const auto live = m_live.find(slot);
    return live == m_live.end() ? nullptr : live->second.data();
}

QSizeF WindowedGrid::extent() const
{
    if (m_items.isEmpty() || m_tileSize.isEmpty())
        return {};
    const int count = slotCount();
    const int rows = (count + m_columns - 1) / m_columns;
    return {m_walk.left + qMax<qreal>(m_walk.firstRowShift, 0) + (qMin(count, m_columns) - 1) * m_walk.step
                + m_tileSize.width(),
            (rows - 1) * m_walk.rowHeight + m_tileSize.height()};
}

// How far down a tile draws: its title may wrap below the tile's own box,
// and a title of one line may stand where another tile's has two, so a
// text that wraps counts with every line it may take.
qreal WindowedGrid::drawnHeight(const QQuickItem *tile)
{
    qreal bottom = tile->height();
    for (const QQuickItem *child : tile->childItems()) {
        qreal height = child->height();
        const int lines = child->property("lineCount").toInt();
        const int mostLines = child->property("maximumLineCount").toInt();
        if (lines > 0 && mostLines > lines && mostLines <= maxCountedLines)
            height = child->property("contentHeight").toReal() / lines * mostLines;
        bottom = std::max(bottom, child->y() + height);
    }
    return bottom;
}

void WindowedGrid::fitContent()
{
    if (!m_content)
        return;
    Elements::fitToChildren(m_content);
    const QSizeF all = extent();
    // The list ends a margin below its last title line or page button.
    m_content->setSize(QSizeF(qMax(m_content->width(), all.width()),
                              qMax(m_content->height(), all.height()) + endMargin));
}

// The list's window: the height it shows, or its own height until it is told.
qreal WindowedGrid::window() const
{
    return m_list->hasScrollHeight() ? m_list->scrollHeight() : m_list->height();
}

// The slots whose rows lie within margin of the list's window; every slot
// when the grid is in no list.
WindowedGrid::Range WindowedGrid::slotsWithin(qreal margin) const
{
    const int count = slotCount();
    if (count == 0)
        return {};
    if (!m_list || !m_content || m_walk.rowHeight <= 0)
        return {0, count - 1};
    return SlotBand::within(m_content->y(), window(), margin, count, m_columns, m_walk.rowHeight);
}

// Tiles are made within one window's height of the window and kept until
// they are a row further away, so that a list resting at a row's edge does
// not make and drop the same tiles frame after frame.
void WindowedGrid::updateTiles()
{
    if (!m_content || m_items.isEmpty())
        return;
    const qreal near = m_list ? window() : 0;
    const Range wanted = slotsWithin(near);
    const Range kept = slotsWithin(near + m_walk.rowHeight);
    for (auto live = m_live.begin(); live != m_live.end();) {
        if (live->second && kept.contains(live->first)) {
            ++live;
            continue;
        }
        if (live->second)
            dropItem(live->second);
        live = m_live.erase(live);
    }
    for (int slot = wanted.first; slot <= wanted.last && !m_broken; ++slot)
        if (!m_live.count(slot))
            makeTile(slot);
}

void WindowedGrid::makeTile(int slot)
{
    TileBox *tile = m_makeTile ? m_makeTile(m_items.at(slot)) : nullptr;
    if (!tile) {
        // A layout that fails fails for every slot: no more are tried.
        qCWarning(lcCatalogue) << "grid tile" << slot << "could not be made; the grid stops there";
        m_broken = true;
        return;
    }
    tile->setPosition(slotPosition(slot));
    tile->build();
    m_live[slot] = tile;
    if (m_tileSize.isEmpty())
        m_tileSize = QSizeF(tile->width(), drawnHeight(tile));
}
