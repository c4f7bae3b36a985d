/*
 * Holds one country as plain text fields, with no checks of its own.
 */
#pragma once

#include <QString>

struct Country
{
    QString id;
    QString callingCode;
    QString shortName;
};
