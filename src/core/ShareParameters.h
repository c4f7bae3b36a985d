#pragma once

#include <QString>

// What the share box shares: set by the tiles, the details page and the
// notifications, kept by the screen state.
struct ShareParameters
{
    QString messageCaption;
    QString messageDescription;
    QString messageURL;
    QString messageImage;

    bool operator==(const ShareParameters &) const = default;
};
