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
    // Media: a range is served whatever its If-Range says, as a server that
    // does not know the header does.
    bool ignoreIfRange = false;
    QString statusWord;
    bool malformed = false;
    // The request is carried out, and only then its answer broken.
    bool garbled = false;
    // Kept unanswered until released (then the other faults apply).
    bool held = false;
    int httpStatus = 0;
    // Media: a 302 to the same file below "moved/"; a server's error page
    // instead of the file (the fault's value, see MediaLibrary::errorPage); the file's content in another version of the same size; the
    // file cut to a size; the body stopping after some bytes with the
    // connection left open; a 206 that starts later than asked.
    bool redirect = false;
    bool errorPage = false;
    QString errorPageValue;
    int contentVersion = 0;
    qint64 shrinkTo = -1;
    bool stall = false;
    qint64 wrongStart = 0;
    // Media: the file served under this content type (empty: its own).
    QByteArray contentType;
    // The body sent no faster than this (0: at full speed).
    qint64 bytesPerSecond = 0;

    static AppliedFaults from(const QList<Fault> &faults);
};
