#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bytes of an answer body, read piece by piece so that a large media file
// never has to sit in memory whole.
class BodySource
{
public:
    virtual ~BodySource() = default;
    virtual qint64 size() const = 0;
    // Up to maxLength bytes from offset; fewer only at the end or on a read error.
    virtual QByteArray read(qint64 offset, qint64 maxLength) = 0;
};
