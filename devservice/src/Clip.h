#pragma once

#include <QString>

// A short clip of the Ombrel section.
struct Clip
{
    int id = 0;
    QString title;
    QString artwork;
};
