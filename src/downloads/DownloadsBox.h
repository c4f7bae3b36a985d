#pragma once

#include "Database.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>

class AppRoot;
class DownloadTile;

// The downloads box on the screen: its three lists (movies, trailers, music
// videos) in the scroll area, the tab bar, and the box's own buttons.
class DownloadsBox : public QObject
{
    Q_OBJECT
public:
    enum class List { Movies, Trailers, Music };
    using TileFactory = std::function<DownloadTile *(const Database::Row &)>;

    explicit DownloadsBox(AppRoot &root, QObject *parent = nullptr);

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
    void scrollToTop();

    void show(int movieRows);
    void hide();
    void onHide();
    bool isOpen() const;
    // The box's part of the screen layout.
    void layout(int sw, int sh);

    void showList(List list);
    void selectTab(List list);
    List selectedTab() const { return m_tab; }

    QQuickItem *container(List list) const;
    QList<DownloadTile *> tiles(List list) const;

    static QString containerName(List list);

private:
    QQuickItem *scrollContent() const;
    void placeTiles(QQuickItem *container, List list, const Database::Rows &rows, const TileFactory &factory);
    QList<DownloadTile *> makeTiles(QQuickItem *container, const Database::Rows &rows, const TileFactory &factory);
    void arrange(QQuickItem *container, List list);
    void addEmptyMarker(QQuickItem *container);
    void updateScrollHeight();

    AppRoot &m_root;
    bool m_wired = false;
    List m_tab = List::Movies;
    List m_shown = List::Movies;
    QList<QPointer<DownloadTile>> m_tiles[3];
};
