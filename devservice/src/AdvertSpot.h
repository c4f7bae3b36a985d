#pragma once

#include <QSize>
#include <QString>

// One active advert of an advert place ("MovieDetailsPage", ...).
struct AdvertSpot
{
    QString placeWord;
    QString fileName;
    QString resolution;
    QSize size;
    QString clickUrl; // relative to the base address; empty for none
};
