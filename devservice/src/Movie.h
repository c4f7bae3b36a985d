#pragma once

#include "Offer.h"

#include <QString>

// A product of the movie store or of the trailers section.
struct Movie
{
    int id = 0;
    QString title;
    QString synopsis;
    QString cast;
    QString meta;
    QString duration;
    QString rating;
    QString category;
    QString artwork;
    QString banner;
    bool trailerOnly = false;
    Offer rent;
    Offer buy;
    Offer stream;
    int freeOfferId = 0; // id of the free download, offered when the rent price is 0
    bool telco = false;  // an operator offer applies to the 3GP file
    bool telcoLogo = false;
    bool hasMp4 = true;
    bool has3gp = true;

    bool isFree() const { return rent.offered() && rent.price == 0; }
    // Named before the user picks MP4 or 3GP, so the name claims neither.
    QString trailerFileName() const { return QStringLiteral("kelvat-%1").arg(id); }
};
