/*
 * Builds movie rows and stands in for an earlier client that reads and writes the database file
 * without a user_id column. Rows from movie() can go to writeOldDatabase(), which creates the old
 * table if needed and inserts them, and readAsOldClient() lists what the file holds afterwards.
 * Both go through onFile(), which opens a separate SQLite connection for the one call, so nothing
 * but the file carries state between them.
 */
#pragma once

#include "downloads/Database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Movie rows as the tests write them, and a database file as the client
// before rows knew their account wrote it.
namespace OwnedRows {

// Values follow from n, so rows with different n stay distinct: n = 3 gives movie_product_id "13",
// purchase_id "103" and fileName "movie-3.mp4".
inline Database::Row movie(int n, const QString &userId, const QString &type = QStringLiteral("Buy"))
{
    Database::Row row{{"id", n}, {"movie_product_id", QString::number(10 + n)},
                      {"title", QStringLiteral("Movie %1").arg(n)}, {"artwork", QStringLiteral("zarnel-%1.jpg").arg(n)},
                      {"fileName", QStringLiteral("movie-%1.mp4").arg(n)}, {"downloadUrl", QString()},
                      {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5}, {"purchaseType", type},
                      {"purchase_id", QString::number(100 + n)}, {"automatic_download", 1},
                      {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}};
    // With an empty userId the key is absent from the row, not present with an empty value.
    if (!userId.isEmpty())
        row.insert("user_id", userId);
    return row;
}

// The table and statements of the earlier client, run on the file directly.
inline const char *oldMovieTable =
    "CREATE TABLE IF NOT EXISTS moviedownloads (SN INTEGER PRIMARY KEY AUTOINCREMENT, id REAL, "
    "movie_product_id TEXT, title TEXT, artwork TEXT, fileName TEXT, downloadUrl TEXT, expires TEXT, "
    "views REAL, max_views REAL, purchaseType TEXT, purchase_id TEXT, automatic_download INTEGER, "
    "totalBytesLoaded REAL, fileSize REAL, isOldDownload REAL, isComplete REAL)";
// Placeholders carry the same names as the row keys, which lets writeOldDatabase() bind by key. SN
// is left out because SQLite assigns it.
inline const char *oldMovieInsert =
    "INSERT INTO moviedownloads (id, movie_product_id, title, artwork, fileName, downloadUrl, expires, views, "
    "max_views, purchaseType, purchase_id, automatic_download, totalBytesLoaded, fileSize, isOldDownload, "
    "isComplete) VALUES (:id, :movie_product_id, :title, :artwork, :fileName, :downloadUrl, :expires, :views, "
    ":max_views, :purchaseType, :purchase_id, :automatic_download, :totalBytesLoaded, :fileSize, "
    ":isOldDownload, :isComplete)";
// The order matters: readAsOldClient() selects by this list and matches values to names by
// position.
inline const QStringList oldColumns{"SN", "id", "movie_product_id", "title", "artwork", "fileName", "downloadUrl",
                                    "expires", "views", "max_views", "purchaseType", "purchase_id",
                                    "automatic_download", "totalBytesLoaded", "fileSize", "isOldDownload",
                                    "isComplete"};

// Runs fn on a connection of its own to the file, closed afterwards.
template<typename Fn>
bool onFile(const QString &path, Fn fn)
{
    // Each Fn type has its own counter, so two callers can arrive at the same name; removing the
    // connection at the end frees it for the next call.
    static int counter = 0;
    const QString name = QStringLiteral("earlier-client-%1").arg(++counter);
    bool ok = false;
    {
        // The inner scope destroys db before removeDatabase(), which needs that no handle to the
        // connection is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Writes rows into a movie table of the earlier client's form.
inline bool writeOldDatabase(const QString &path, const QList<Database::Row> &rows)
{
    return onFile(path, [&](QSqlDatabase &db) {
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(oldMovieTable)))
            return false;
        // There is no transaction, so rows inserted before a failing one stay in the file.
        for (const Database::Row &row : rows) {
            QSqlQuery insert(db);
            insert.prepare(QString::fromLatin1(oldMovieInsert));
            // The old insert has no placeholder for user_id, so an owned row loses its owner here.
            for (auto it = row.begin(); it != row.end(); ++it)
                if (it.key() != QLatin1String("user_id"))
                    insert.bindValue(QLatin1Char(':') + it.key(), it.value());
            if (!insert.exec()) {
                qWarning() << insert.lastError().text();
                return false;
            }
        }
        return true;
    });
}

// The earlier client's list of the box: every row, its own columns.
inline QList<Database::Row> readAsOldClient(const QString &path)
{
    QList<Database::Row> rows;
    onFile(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Highest SN first: rows written as A, B come back as B, A.
        if (!query.exec(QStringLiteral("SELECT %1 FROM moviedownloads ORDER BY SN desc").arg(oldColumns.join(", "))))
            return false;
        while (query.next()) {
            Database::Row row;
            for (int i = 0; i < oldColumns.size(); ++i)
                row.insert(oldColumns.at(i), Database::readBack(query.value(i)));
            rows.append(row);
        }
        return true;
    });
    // Empty when the file can't be opened or the query fails, just as for a table without rows.
    return rows;
}

}
