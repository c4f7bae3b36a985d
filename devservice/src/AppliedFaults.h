#pragma once

#include "Fault.h"

#include <QList>

// What the faults matching one request do to its answer, all together.
struct AppliedFaults
{
    bool hang = false;
    int delayMs = 0;
    qint64 dropAfter = -1;
    bool ignoreRange = false;
    QString statusWord;
    bool malformed = false;
    int httpStatus = 0;

    static AppliedFaults from(const QList<Fault> &faults);
};
