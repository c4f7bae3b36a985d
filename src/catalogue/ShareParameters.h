#pragma once

#include <QString>

// What the share box shares: set by the tiles and the details page.
struct ShareParameters
{
    QString messageCaption;
    QString messageDescription;
    QString messageURL;
    QString messageImage;
};
