#pragma once

#include <QString>

// What the share box shares: set by the tiles, the details page and the
// notifications, kept on AppRoot.
struct ShareParameters
{
    QString messageCaption;
    QString messageDescription;
    QString messageURL;
    QString messageImage;
};
