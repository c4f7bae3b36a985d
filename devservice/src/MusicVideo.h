#pragma once

#include <QString>

// A music video of the Tamvor catalogue, in one of its three lists.
struct MusicVideo
{
    int id = 0;
    QString title;
    QString artiste;
    QString artwork;
    QString albumArt;
    QString list; // "hotBox", "inBox" or "general"
    int views = 0;
};
