#pragma once

#include <QByteArray>
#include <QtGlobal>

// The single byte range of a "Range: bytes=..." header, judged against a body size.
struct ByteRange
{
    enum class Outcome { Whole, Partial, Unsatisfiable };

    Outcome outcome = Outcome::Whole;
    qint64 first = 0;
    qint64 last = -1; // inclusive

    qint64 length() const { return last - first + 1; }
    // An absent, malformed or multi-part header is answered with the whole body.
    // An end at or past the size is served to the end; a start at or past it
    // cannot be served.
    static ByteRange parse(const QByteArray &header, qint64 size);
};
