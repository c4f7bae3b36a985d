#pragma once

// Movie elements as a list answer holds them, without the answer's cap, for
// the benchmarks that fill a catalogue grid.

#include "api/ServiceAnswer.h"

#include <QDomDocument>
#include <QList>
#include <utility>

namespace bench {

// pictures: how many artwork files ("grid-N.jpg") the tiles take turns on.
inline QList<XmlNode> movieElements(QDomDocument &document, int tiles, int pictures)
{
    QDomElement list = document.createElement(QStringLiteral("movies"));
    document.appendChild(list);
    QList<XmlNode> movies;
    for (int i = 1; i <= tiles; ++i) {
        QDomElement movie = document.createElement(QStringLiteral("Movie"));
        const std::pair<const char *, QString> fields[] = {
            {"movie_id", QString::number(i)},
            {"movie_title", QStringLiteral("Movie %1").arg(i)},
            {"movie_artwork", QStringLiteral("grid-%1.jpg").arg(i % pictures)}};
        for (const auto &[name, value] : fields) {
            QDomElement field = document.createElement(QString::fromLatin1(name));
            field.appendChild(document.createTextNode(value));
            movie.appendChild(field);
        }
        list.appendChild(movie);
        movies.append(XmlNode(movie));
    }
    return movies;
}

}
