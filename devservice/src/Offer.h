#pragma once

#include <QtGlobal>

// One rent, buy or stream offer of a movie. Amounts are in hundredths of the
// store currency, so "N300.00" is 30000.
struct Offer
{
    int productId = 0; // 0: not offered
    qint64 price = 0;
    int hours = 0;     // length of the right to watch; 0 for a purchase that never expires
    int maxViews = 0;  // 0: no limit

    bool offered() const { return productId > 0; }
};
