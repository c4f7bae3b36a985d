#pragma once

// Movie elements as a list answer holds them, without the answer's cap, for
// the benchmarks that fill a catalogue grid.

#include "api/ServiceAnswer.h"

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

}
