#pragma once

// Movie elements as a list answer holds them, without the answer's cap, and
// the catalogue grid filled with their tiles, for the benchmarks of the grid.

#include "api/ServiceAnswer.h"
#include "app/AppRoot.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "catalogue/WindowedGrid.h"
#include "widgets/ScrollUI.h"

#include <QList>

namespace bench {

// pictures: how many artwork files ("grid-N.jpg") the tiles take turns on.
inline QList<XmlNode> movieElements(int tiles, int pictures)
{
    QString xml = QStringLiteral("<movies>");
    for (int i = 1; i <= tiles; ++i)
        xml += QStringLiteral("<Movie><movie_id>%1</movie_id><movie_title>Movie %1</movie_title>"
                              "<movie_artwork>grid-%2.jpg</movie_artwork></Movie>")
                   .arg(i)
                   .arg(i % pictures);
    xml += QStringLiteral("</movies>");
    QList<XmlNode> movies;
    for (XmlNode movie = ServiceAnswer::parseText(xml)->firstChild(); !movie.isNull(); movie = movie.nextSibling())
        movies.append(movie);
    return movies;
}

// Fills the movie grid of list with tiles of movies, at the phone's tile
// size and the service's picture script, and renders it as a list answer does.
inline void fillMovieGrid(AppRoot &root, ScrollUI *list, const QList<XmlNode> &movies)
{
    QQuickItem *grid = list->container();
    Catalogue &catalogue = root.catalogue();
    const QString image = root.session().addresses().IMAGE;
    catalogue.fillGrid(grid, movies, {163, 600, 270}, [&catalogue, grid, image](const XmlNode &movie) {
        TileBox *tile = catalogue.movieTile(grid, movie);
        if (tile) {
            tile->url = image;
            tile->w = QStringLiteral("160");
            tile->h = QStringLiteral("240");
        }
        return tile;
    });
    WindowedGrid::of(grid)->fitContent();
    catalogue.renderGrid(list);
}

}
