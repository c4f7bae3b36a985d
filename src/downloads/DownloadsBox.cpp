#include "DownloadsBox.h"

#include "widgets/ScrollUI.h"

#include "DownloadTile.h"
#include "core/KeyboardFocus.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/Session.h"
#include "core/TapButton.h"

#include <algorithm>
#include <QQuickWindow>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>

namespace {

const QString boxName = QStringLiteral("DownloadBox");

struct Grid
{
    qreal columnPitch;
    qreal rowPitch;
    // As wide as the kind's tile item (DownloadTileBox.qml and its kin).
    qreal tileWidth;
};

// A row is as tall as its tiles' texts at a size a phone user can read (a
// movie's title, expiry, views and buttons under its artwork), with room to
// the next row.
Grid gridOf(DownloadsBox::List list, bool desktop)
{
    switch (list) {
    case DownloadsBox::List::Movies: return {165, 560, 160};
    case DownloadsBox::List::Trailers: return {165, 330, 160};
    case DownloadsBox::List::Music: return {desktop ? 220.0 : 225.0, 260, 210};
    }
    return {165, 560, 160};
}

const char *tabButton(DownloadsBox::List list)
{
    switch (list) {
    case DownloadsBox::List::Movies: return "my_movies";
    case DownloadsBox::List::Trailers: return "my_trailers";
    case DownloadsBox::List::Music: return "my_music";
    }
    return "my_movies";
}

constexpr DownloadsBox::List allLists[] = {DownloadsBox::List::Movies, DownloadsBox::List::Trailers,
                                           DownloadsBox::List::Music};

} // namespace

DownloadsBox::DownloadsBox(const Ground &ground, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
{
}

QQuickItem *DownloadsBox::item() const
{
    return m_ground.scene.element(boxName);
}

QString DownloadsBox::containerName(List list)
{
    switch (list) {
    case List::Movies: return QStringLiteral("MovieDownloads");
    case List::Trailers: return QStringLiteral("TrailerDownloads");
    case List::Music: return QStringLiteral("MusicDownloads");
    }
    return {};
}

QQuickItem *DownloadsBox::scrollContent() const
{
    return Elements::find(Elements::find(item(), QStringLiteral("ScrollUI")), QStringLiteral("Container"));
}

void DownloadsBox::wire(std::function<void()> onClear)
{
    QQuickItem *box = item();
    if (m_wired || !box)
        return;
    m_wired = true;
    QQuickItem *tabs = Elements::find(box, QStringLiteral("DownloadTabs"));
    for (List list : allLists) {
        Elements::onTap(tabs, QString::fromLatin1(tabButton(list)), this, [this, list] {
            selectTab(list);
            showList(list);
        });
    }
    Elements::onTap(box, QStringLiteral("Clear"), this, std::move(onClear));
    Elements::onTap(box, QStringLiteral("Hide"), this, [this] { onHide(); });
    selectTab(List::Movies);
    followTheWindow();
}

void DownloadsBox::stopTiles(List list)
{
    for (qsizetype i = m_live.size(); i-- > 0;) {
        if (m_live.at(i).list != list)
            continue;
        if (m_live.at(i).tile)
            m_live.at(i).tile->releaseItem();
        m_live.removeAt(i);
    }
    for (const QPointer<DownloadTile> &tile : std::as_const(m_tiles[int(list)]))
        if (tile)
            tile->DoPauseDownload();
    m_tiles[int(list)].clear();
}

void DownloadsBox::clear()
{
    m_shown = List::Movies;
    for (List list : allLists)
        stopTiles(list);
    for (QPointer<QQuickItem> &shelf : m_containers)
        shelf = nullptr;
    QQuickItem *content = scrollContent();
    if (!content)
        return;
    // Removed now, deleted (with their tiles) once the current event is done:
    // the tap that asked for the rebuild may still be running inside one of
    // these tiles.
    for (QQuickItem *list : content->childItems()) {
        list->setVisible(false);
        list->setParentItem(nullptr);
        list->deleteLater();
    }
}

void DownloadsBox::addList(List list, const Database::Rows &rows, const TileFactory &factory)
{
    QQuickItem *content = scrollContent();
    if (!content)
        return;
    auto *container = new QQuickItem(content);
    container->setObjectName(containerName(list));
    container->setWidth(m_ground.session.downloadBoxWidth());
    container->setVisible(list == m_shown);
    m_containers[int(list)] = container;
    if (rows.isEmpty()) {
        addEmptyMarker(container, emptyListMessage(list));
    } else {
        const QList<DownloadTile *> made = makeTiles(container, rows, factory);
        for (DownloadTile *tile : made)
            m_tiles[int(list)].append(tile);
        fitHeight(list);
        for (DownloadTile *tile : made)
            tile->firstDisplay();
    }
    updateScrollHeight();
    updateItems();
    showBlankIfEmpty();
}

bool DownloadsBox::prependRows(List list, const Database::Rows &rows, const TileFactory &factory)
{
    QQuickItem *shelf = container(list);
    if (!shelf)
        return false;
    if (rows.isEmpty())
        return true;
    if (m_tiles[int(list)].isEmpty()) {
        // The Empty marker goes with the first tile.
        for (QQuickItem *marker : shelf->childItems()) {
            marker->setVisible(false);
            marker->setParentItem(nullptr);
            marker->deleteLater();
        }
    }
    const QList<DownloadTile *> made = makeTiles(shelf, rows, factory);
    for (qsizetype i = made.size(); i-- > 0;)
        m_tiles[int(list)].prepend(made.at(i));
    // The items there already move on by as many slots.
    for (LiveTile &live : m_live) {
        if (live.list != list || !live.tile || !live.tile->item())
            continue;
        live.slot += int(made.size());
        live.tile->item()->setPosition(slotPosition(list, live.slot));
    }
    fitHeight(list);
    updateScrollHeight();
    for (DownloadTile *tile : made)
        tile->firstDisplay();
    updateItems();
    showBlankIfEmpty();
    return true;
}

bool DownloadsBox::replaceList(List list, const std::function<Database::Rows()> &readRows, const TileFactory &factory)
{
    QQuickItem *old = container(list);
    if (!old)
        return false;
    stopTiles(list);
    const Database::Rows rows = readRows();
    // Deleted (with its tiles) once the current event is done, as in clear().
    old->setVisible(false);
    old->setParentItem(nullptr);
    old->deleteLater();
    m_containers[int(list)] = nullptr;
    addList(list, rows, factory);
    for (int next = int(list) + 1; next < 3; ++next) {
        if (QQuickItem *after = m_containers[next]; after && container(list)) {
            container(list)->stackBefore(after);
            break;
        }
    }
    return true;
}

QList<DownloadTile *> DownloadsBox::makeTiles(QQuickItem *container, const Database::Rows &rows,
                                              const TileFactory &factory)
{
    QList<DownloadTile *> made;
    for (const Database::Row &row : rows) {
        if (DownloadTile *tile = factory(row)) {
            tile->setParent(container);
            made.append(tile);
        }
    }
    return made;
}

// The grid: left to right, a new row once the next tile would end beyond
// the list's width, where the list's window cuts it.
int DownloadsBox::tilesPerRow(List list) const
{
    const Grid grid = gridOf(list, m_ground.session.isDesktop());
    const qreal room = m_ground.session.downloadBoxWidth() - grid.tileWidth;
    return qMax(1, 1 + int(std::floor(room / grid.columnPitch + 1e-9)));
}

QPointF DownloadsBox::slotPosition(List list, int slot) const
{
    const Grid grid = gridOf(list, m_ground.session.isDesktop());
    const int perRow = tilesPerRow(list);
    return {(slot % perRow) * grid.columnPitch, (slot / perRow) * grid.rowPitch};
}

void DownloadsBox::fitHeight(List list)
{
    const qsizetype count = m_tiles[int(list)].size();
    const int perRow = tilesPerRow(list);
    const qsizetype rows = qMax<qsizetype>(1, (count + perRow - 1) / perRow);
    if (QQuickItem *shelf = container(list))
        shelf->setHeight(rows * gridOf(list, m_ground.session.isDesktop()).rowPitch);
}

// The slots whose rows lie within margin of the list's window (the part of
// the list that the scroll area shows).
DownloadsBox::Slots DownloadsBox::slotsNear(List list, qreal margin) const
{
    ScrollUI *scroll = m_scroll;
    QQuickItem *content = scroll ? scroll->container() : nullptr;
    if (!content)
        return {};
    return SlotBand::within(content->y(), scroll->height(), margin, int(m_tiles[int(list)].size()), tilesPerRow(list),
                            gridOf(list, m_ground.session.isDesktop()).rowPitch);
}

// Items are made within one window's height of the window and kept until
// they are a row further away, so that a list resting at a row's edge does
// not make and drop the same items frame after frame.
void DownloadsBox::updateItems()
{
    QQuickItem *box = item();
    if (!box || !box->isVisible() || !container(m_shown) || !m_scroll) {
        releaseItems();
        return;
    }
    const qreal window = m_scroll->height();
    const Slots wanted = slotsNear(m_shown, window);
    const Slots kept = slotsNear(m_shown, window + gridOf(m_shown, m_ground.session.isDesktop()).rowPitch);
    for (qsizetype i = m_live.size(); i-- > 0;) {
        const LiveTile &live = m_live.at(i);
        if (live.tile && live.tile->item() && live.list == m_shown && kept.contains(live.slot))
            continue;
        if (live.tile)
            live.tile->releaseItem();
        m_live.removeAt(i);
    }
    for (int slot = wanted.first; slot <= wanted.last; ++slot)
        makeItem(m_shown, slot);
}

void DownloadsBox::makeItem(List list, int slot)
{
    DownloadTile *tile = m_tiles[int(list)].value(slot);
    if (!tile || tile->item())
        return;
    QQmlComponent *layout = layoutOf(tile->layout());
    QObject *object = layout ? layout->create() : nullptr;
    auto *made = qobject_cast<QQuickItem *>(object);
    if (!made) {
        qCCritical(lcDownloads) << "tile layout failed to load:" << (layout ? layout->errorString() : QString());
        delete object;
        return;
    }
    made->setParentItem(container(list));
    made->setPosition(slotPosition(list, slot));
    tile->attach(made);
    m_live.append({tile, list, slot});
}

void DownloadsBox::releaseItems()
{
    for (const LiveTile &live : std::as_const(m_live))
        if (live.tile)
            live.tile->releaseItem();
    m_live.clear();
}

// One component per layout file, kept with the engine.
QQmlComponent *DownloadsBox::layoutOf(const QString &file)
{
    QPointer<QQmlComponent> &layout = m_layouts[file];
    if (!layout)
        layout = new QQmlComponent(m_ground.scene.engine(), QUrl(QStringLiteral("qrc:/Norvi/") + file), m_ground.scene.engine());
    return layout->isReady() ? layout.data() : nullptr;
}

// The items follow the list as it scrolls, as its window changes size and as
// the box is shown or hidden.
void DownloadsBox::followTheWindow()
{
    QQuickItem *box = item();
    auto *scroll = Elements::find<ScrollUI>(box, QStringLiteral("ScrollUI"));
    QQuickItem *content = scroll ? scroll->container() : nullptr;
    if (!box || !content)
        return;
    m_scroll = scroll;
    connect(box, &QQuickItem::visibleChanged, this, &DownloadsBox::updateItems);
    connect(scroll, &QQuickItem::heightChanged, this, &DownloadsBox::updateItems);
    connect(content, &QQuickItem::yChanged, this, &DownloadsBox::updateItems);
}

// An empty movie list says nothing of its own: the box's "Your box is
// empty" text stands over it, and one message is enough.
QString DownloadsBox::emptyListMessage(List list)
{
    switch (list) {
    case List::Trailers: return QStringLiteral("No trailers yet. Trailers you download appear here.");
    case List::Music: return QStringLiteral("No music videos yet. Music videos you download appear here.");
    default: return {};
    }
}

void DownloadsBox::addEmptyMarker(QQuickItem *container, const QString &message)
{
    QQmlComponent component(m_ground.scene.engine(), QUrl(QStringLiteral("qrc:/Norvi/DownloadEmpty.qml")));
    auto *marker = qobject_cast<QQuickItem *>(component.create());
    if (!marker) {
        qCCritical(lcDownloads) << "empty marker failed to load:" << component.errorString();
        return;
    }
    marker->setParent(container);
    marker->setParentItem(container);
    Elements::setText(marker, QStringLiteral("message"), message);
    marker->setPosition({(container->width() - marker->width()) / 2, 0});
    container->setHeight(marker->height());
}

// The scroller is started on the first build only; later builds reuse it.
void DownloadsBox::scrollToTop()
{
    auto *scroll = Elements::find<ScrollUI>(item(), QStringLiteral("ScrollUI"));
    if (!scroll)
        return;
    if (scroll->isRendered())
        scroll->scrollToTop();
    else
        scroll->render();
}

void DownloadsBox::bringIntoSight(List list, const QString &key)
{
    const QList<DownloadTile *> shelf = tiles(list);
    const auto found = std::find_if(shelf.begin(), shelf.end(),
                                    [&key](const DownloadTile *tile) { return tile->movie_product_id == key; });
    QQuickItem *content = scrollContent();
    if (found == shelf.end() || !content || !m_scroll || list != m_shown)
        return;
    const qreal top = slotPosition(list, int(found - shelf.begin())).y();
    const qreal lowest = std::min<qreal>(0, m_scroll->height() - content->height());
    if (m_scroll->obj())
        m_scroll->obj()->halt();
    content->setY(std::clamp(-top, lowest, qreal(0)));
    updateItems();
}

// By the list shown, not by what is visible on screen: the box is often built
// while it is hidden, and then no list counts as visible.
void DownloadsBox::updateScrollHeight()
{
    QQuickItem *shown = container(m_shown);
    if (QQuickItem *content = scrollContent())
        content->setHeight(shown ? shown->height() : 0);
}

QQuickItem *DownloadsBox::container(List list) const
{
    return m_containers[int(list)];
}

QList<DownloadTile *> DownloadsBox::tiles(List list) const
{
    QList<DownloadTile *> result;
    for (const QPointer<DownloadTile> &tile : m_tiles[int(list)])
        if (tile)
            result.append(tile);
    return result;
}

void DownloadsBox::show(int movieRows)
{
    QQuickItem *box = item();
    if (!box)
        return;
    const bool opening = !box->isVisible();
    box->setVisible(true);
    box->setPosition({0, 0});
    m_ground.overlays.raise(box);
    m_noMovies = movieRows == 0;
    showBlankIfEmpty();
    if (opening)
        takeFocus(box);
}

// The box opens on its list's first tile (or its first control when the
// list is empty).
void DownloadsBox::takeFocus(QQuickItem *box)
{
    QQuickWindow *window = box->window();
    if (!window)
        return;
    m_focusBefore = window->activeFocusItem();
    QQuickItem *firstTile = KeyboardFocus::first(container(m_shown));
    KeyboardFocus::give(firstTile ? firstTile : KeyboardFocus::first(box));
}

void DownloadsBox::giveFocusBack(QQuickItem *box)
{
    QQuickWindow *window = box->window();
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    if (focused && focused->activeFocusOnTab() && focused->isVisible() && !box->isAncestorOf(focused))
        return;
    if (m_focusBefore && m_focusBefore->isVisible())
        KeyboardFocus::give(m_focusBefore);
    m_focusBefore = nullptr;
}

// The empty-box text speaks of movies: it stands over the movies list only,
// never over trailers or music videos that the box does hold. Once the list
// is built its tiles decide (tiles come and go without the box being shown
// again); before that, the row count the box was shown with.
void DownloadsBox::showBlankIfEmpty()
{
    const bool noMovies = container(List::Movies) ? m_tiles[int(List::Movies)].isEmpty() : m_noMovies;
    Elements::setVisible(item(), QStringLiteral("Blank"), noMovies && m_shown == List::Movies);
}

void DownloadsBox::hide()
{
    if (QQuickItem *box = item(); box && box->isVisible()) {
        box->setVisible(false);
        giveFocusBack(box);
    }
}

void DownloadsBox::onHide()
{
    QQuickItem *box = item();
    if (!box)
        return;
    box->setY(-300 - box->height());
    if (QQuickItem *bg = Elements::find(box, QStringLiteral("BG")))
        bg->setHeight(200);
    box->setVisible(false);
}

bool DownloadsBox::isOpen() const
{
    QQuickItem *box = item();
    return box && box->isVisible();
}

void DownloadsBox::layout(int sw, int sh)
{
    QQuickItem *box = item();
    if (!box)
        return;
    const qreal listWidth = m_ground.session.downloadBoxWidth();
    // A window narrower than the list and its margins (a narrow desktop
    // window) draws the whole box smaller, laid out in its own units; the
    // phone's 768 units hold it at its drawn size.
    const qreal fit = std::min(1.0, sw / (listWidth + 2 * sideMargin));
    box->setTransformOrigin(QQuickItem::TopLeft);
    box->setScale(fit);
    sw = int(sw / fit);
    sh = int(sh / fit);
    box->setPosition({0, 0});
    box->setSize(QSizeF(sw, sh));
    if (QQuickItem *bg = Elements::find(box, QStringLiteral("BG")))
        bg->setSize(QSizeF(sw, sh));
    auto *scroll = Elements::find<ScrollUI>(box, QStringLiteral("ScrollUI"));
    if (!scroll)
        return;
    // A window wider than tall that leaves the list under the header less
    // than a movie's height (a phone held sideways, a short desktop window):
    // the header goes to a column beside the list.
    const bool beside = sw > sh && sh - scroll->initY() < tallestRow();
    box->setProperty("beside", beside);
    const QRectF list = beside ? besideList(box, sw, sh) : QRectF((sw - listWidth) / 2, scroll->initY(), listWidth, sh - scroll->initY());
    // The list drawn smaller, in its own units as wide as ever, so that its
    // tiles and columns stay what they are.
    const qreal scale = list.width() / listWidth;
    scroll->setTransformOrigin(QQuickItem::TopLeft);
    scroll->setScale(scale);
    scroll->setPosition(list.topLeft());
    scroll->setWidth(listWidth);
    if (!m_tiles[0].isEmpty() || !m_tiles[1].isEmpty() || !m_tiles[2].isEmpty()) {
        scroll->setHeight(list.height() / scale);
        scroll->reDraw(list.height() / scale);
    }
    Elements::centreOn(Elements::find(box, QStringLiteral("Blank")), list.center().x(), sh / 2.0);
}

// The tallest row of the three lists: a movie's.
qreal DownloadsBox::tallestRow() const
{
    qreal tallest = 0;
    for (List list : allLists)
        tallest = std::max(tallest, gridOf(list, m_ground.session.isDesktop()).rowPitch);
    return tallest;
}

// Beside the header's column the list takes the window's height, drawn as
// much smaller as it needs to show a whole row of the tallest tiles, and no
// wider than the room right of the column, in whose middle it stands.
QRectF DownloadsBox::besideList(QQuickItem *box, int sw, int sh) const
{
    const qreal margin = box->property("margin").toReal();
    const qreal left = 2 * margin + box->property("columnWidth").toReal();
    const qreal room = sw - left - margin;
    const qreal listWidth = m_ground.session.downloadBoxWidth();
    const qreal scale = std::min({1.0, room / listWidth, (sh - 2 * margin) / tallestRow()});
    return {left + (room - listWidth * scale) / 2, margin, listWidth * scale, sh - margin};
}

void DownloadsBox::showList(List list)
{
    m_shown = list;
    for (List other : allLists)
        if (QQuickItem *c = container(other))
            c->setVisible(other == list);
    showBlankIfEmpty();
    updateScrollHeight();
    scrollToTop();
    updateItems();
}

void DownloadsBox::selectTab(List list)
{
    m_tab = list;
    QQuickItem *tabs = Elements::find(item(), QStringLiteral("DownloadTabs"));
    for (List other : allLists)
        if (QQuickItem *button = Elements::find(tabs, QString::fromLatin1(tabButton(other))))
            button->setEnabled(other != list);
    Elements::setLook(tabs, QStringLiteral("positionBar"), QStringLiteral("look %1").arg(int(list) + 1));
}
