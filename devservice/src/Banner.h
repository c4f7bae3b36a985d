#pragma once

#include <QString>

// An entry of the home banner area: a movie, or an advert with its own picture.
struct Banner
{
    int movieId = 0;
    QString picture; // file name below files/banners/
    bool isAdvert = false;
    QString clickUrl; // relative to the base address; empty for none
};
