#pragma once

#include "downloads/Database.h"

#include <QFile>
#include <QtTest>

// The downloads table's rows and files as a previous run left them, for the
// suites that open My Box on a window.
namespace DownloadRows {

// Movie n, not yet downloaded, from url; its file is movie-n.mp4.
inline Database::Row movie(int n, const QString &type, const QString &title, const QString &url)
{
    return {{"id", n}, {"movie_product_id", QString::number(n)}, {"title", title},
            {"artwork", QStringLiteral("zarnel-%1.jpg").arg(n)},
            {"fileName", QStringLiteral("movie-%1.mp4").arg(n)}, {"downloadUrl", url},
            {"expires", "2099-12-26 00:00:00"}, {"views", 0}, {"max_views", 5}, {"purchaseType", type},
            {"purchase_id", "1"}, {"automatic_download", 1}, {"totalBytesLoaded", 0},
            {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}};
}

// The movie row written to the database of the storage directory dir.
inline void insertMovie(const QString &dir, const Database::Row &row)
{
    Database db(dir + QStringLiteral("/norviDB.db"));
    QVERIFY(db.DatabaseConnection());
    db.createDownloadTables();
    QVERIFY(db.insertMovie(row));
}

// A file of size bytes in the storage directory dir.
inline void writeFile(const QString &dir, const QString &name, qint64 size)
{
    QFile file(dir + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
}

// count finished trailers ("Kept n", kept-n.mp4) and music videos ("Song n",
// song-n.mp4) of 10 bytes from url, each with its file in dir, as a
// previous run left them.
inline void insertFinishedClips(Database &db, const QString &dir, int count, const QString &url)
{
    for (int n = 1; n <= count; ++n) {
        const QString trailer = QStringLiteral("kept-%1.mp4").arg(n);
        const QString music = QStringLiteral("song-%1.mp4").arg(n);
        writeFile(dir, trailer, 10);
        writeFile(dir, music, 10);
        QVERIFY(db.insertTrailer({{"id", n}, {"movie_product_id", QString::number(100 + n)},
                                  {"title", QStringLiteral("Kept %1").arg(n)}, {"fileName", trailer},
                                  {"downloadUrl", url}, {"totalBytesLoaded", 10}, {"fileSize", 10},
                                  {"isComplete", 1}}));
        QVERIFY(db.insertMusicVideo({{"music_id", QString::number(200 + n)}, {"title", QStringLiteral("Song %1").arg(n)},
                                     {"artist", "Band"}, {"fileName", music}, {"downloadUrl", url},
                                     {"totalBytesLoaded", 10}, {"fileSize", 10}, {"isComplete", 1}}));
    }
}

}
