#pragma once

#include <QString>

// A granted rent, buy, stream or free download of a movie.
struct PurchaseRecord
{
    int id = 0;
    int userId = 0;
    int movieId = 0;
    int productId = 0;
    QString typeName; // "Rent", "Buy" or "Stream"
    QString fileType; // "mp4" or "3gp"
    QString expires;  // "yyyy-MM-dd HH:mm:ss", local time
    int views = 0;
    int maxViews = 0;
    bool completed = false;
};
