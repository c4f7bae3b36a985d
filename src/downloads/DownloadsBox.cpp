#include "DownloadsBox.h"

#include "widgets/ScrollUI.h"

#include "DownloadTile.h"
#include "app/AppRoot.h"
#include "app/Elements.h"
#include "app/Logging.h"
#include "app/Overlays.h"
#include "app/TapButton.h"

#include <QQmlComponent>

namespace {

const QString boxName = QStringLiteral("DownloadBox");

struct Grid
{
    qreal columnPitch;
    qreal rowPitch;
};

Grid gridOf(DownloadsBox::List list, bool desktop)
{
    switch (list) {
    case DownloadsBox::List::Movies: return {165, 350};
    case DownloadsBox::List::Trailers: return {165, 310};
    case DownloadsBox::List::Music: return {desktop ? 220.0 : 225.0, 240};
    }
    return {165, 350};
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

DownloadsBox::DownloadsBox(AppRoot &root, QObject *parent)
    : QObject(parent)
    , m_root(root)
{
}

QQuickItem *DownloadsBox::item() const
{
    return m_root.element(boxName);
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
}

void DownloadsBox::clear()
{
    m_shown = List::Movies;
    for (auto &tiles : m_tiles) {
        for (const QPointer<DownloadTile> &tile : std::as_const(tiles))
            if (tile)
                tile->DoPauseDownload();
        tiles.clear();
    }
    QQuickItem *content = scrollContent();
    if (!content)
        return;
    // Removed now, deleted once the current event is done: the tap that asked
    // for the rebuild may still be running inside one of these tiles.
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
    container->setWidth(m_root.DownloadBoxWidth);
    container->setVisible(list == m_shown);
    if (rows.isEmpty())
        addEmptyMarker(container);
    else
        placeTiles(container, list, rows, factory);
    updateScrollHeight();
}

void DownloadsBox::placeTiles(QQuickItem *container, List list, const Database::Rows &rows, const TileFactory &factory)
{
    const QList<DownloadTile *> made = makeTiles(container, rows, factory);
    for (DownloadTile *tile : made)
        m_tiles[int(list)].append(tile);
    arrange(container, list);
    for (DownloadTile *tile : made)
        tile->firstDisplay();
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
    arrange(shelf, list);
    updateScrollHeight();
    for (DownloadTile *tile : made)
        tile->firstDisplay();
    return true;
}

QList<DownloadTile *> DownloadsBox::makeTiles(QQuickItem *container, const Database::Rows &rows,
                                              const TileFactory &factory)
{
    QList<DownloadTile *> made;
    for (const Database::Row &row : rows) {
        DownloadTile *tile = factory(row);
        if (!tile || !tile->item()) {
            delete tile;
            continue;
        }
        tile->item()->setParent(container);
        tile->item()->setParentItem(container);
        made.append(tile);
    }
    return made;
}

// The list's tiles on its grid, in their order, and the list's height.
void DownloadsBox::arrange(QQuickItem *container, List list)
{
    const Grid grid = gridOf(list, m_root.isDesktop);
    qreal x = 0;
    qreal y = 0;
    for (const QPointer<DownloadTile> &tile : std::as_const(m_tiles[int(list)])) {
        if (!tile || !tile->item())
            continue;
        if (x >= m_root.DownloadBoxWidth) {
            x = 0;
            y += grid.rowPitch;
        }
        tile->item()->setPosition({x, y});
        x += grid.columnPitch;
    }
    container->setHeight(y + grid.rowPitch);
}

void DownloadsBox::addEmptyMarker(QQuickItem *container)
{
    QQmlComponent component(&m_root.engine(), QUrl(QStringLiteral("qrc:/Norvi/DownloadEmpty.qml")));
    auto *marker = qobject_cast<QQuickItem *>(component.create());
    if (!marker) {
        qCCritical(lcDownloads) << "empty marker failed to load:" << component.errorString();
        return;
    }
    marker->setParent(container);
    marker->setParentItem(container);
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
    return Elements::find(scrollContent(), containerName(list));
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
    box->setVisible(true);
    box->setPosition({0, 0});
    m_root.overlays().raise(box);
    Elements::setVisible(box, QStringLiteral("Blank"), movieRows == 0);
}

void DownloadsBox::hide()
{
    if (QQuickItem *box = item())
        box->setVisible(false);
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
    const qreal listWidth = m_root.DownloadBoxWidth;
    box->setPosition({0, 0});
    box->setSize(QSizeF(sw, sh));
    if (QQuickItem *bg = Elements::find(box, QStringLiteral("BG")))
        bg->setSize(QSizeF(sw, sh));
    if (auto *scroll = Elements::find<ScrollUI>(box, QStringLiteral("ScrollUI"))) {
        scroll->setX((sw - listWidth) / 2);
        scroll->setWidth(listWidth);
        if (!m_tiles[0].isEmpty() || !m_tiles[1].isEmpty() || !m_tiles[2].isEmpty()) {
            scroll->setHeight(sh - scroll->y());
            scroll->reDraw(sh - scroll->y());
        }
    }
    if (QQuickItem *bar = Elements::find(box, QStringLiteral("topBar")))
        bar->setWidth(sw - 20);
    for (const char *name : {"Title", "DownloadTabs", "ButtonUnderLay"})
        if (QQuickItem *part = Elements::find(box, QString::fromLatin1(name)))
            part->setX((sw - part->width()) / 2);
    if (QQuickItem *hideButton = Elements::find(box, QStringLiteral("Hide")))
        hideButton->setX(sw - 90);
    Elements::centreOn(Elements::find(box, QStringLiteral("Blank")), sw / 2.0, sh / 2.0);
}

void DownloadsBox::showList(List list)
{
    m_shown = list;
    for (List other : allLists)
        if (QQuickItem *c = container(other))
            c->setVisible(other == list);
    updateScrollHeight();
    scrollToTop();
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
