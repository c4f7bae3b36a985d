#pragma once

#include "downloads/Database.h"

#include <QString>

// A streamed purchase's row, as the purchase writes it, in the database
// file of a storage directory, and its viewings read back.
namespace StreamedMovies {

inline bool seed(const QString &databaseFile, const QString &productId, const QString &fileName,
                 const QString &downloadUrl)
{
    Database db(databaseFile);
    if (!db.DatabaseConnection())
        return false;
    db.CreateDownloadMoviesTable();
    return db.insertMovie({{"id", 7}, {"movie_product_id", productId}, {"title", "The Silent Harbour"},
                           {"fileName", fileName}, {"downloadUrl", downloadUrl},
                           {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                           {"purchaseType", "Stream"}, {"purchase_id", "1"}, {"automatic_download", 0},
                           {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}});
}

// The viewings of the product's row; -1 when there is none.
inline int views(Database &db, const QString &productId)
{
    for (const Database::Row &row : db.listMovies())
        if (row.value(QStringLiteral("movie_product_id")).toString() == productId)
            return row.value(QStringLiteral("views")).toInt();
    return -1;
}

}
