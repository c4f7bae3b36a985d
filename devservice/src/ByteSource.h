#pragma once

#include "BodySource.h"

// A body held in memory (XML answers, pictures, short texts).
class ByteSource final : public BodySource
{
public:
    explicit ByteSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 offset, qint64 maxLength) override { return m_bytes.mid(offset, maxLength); }

private:
    QByteArray m_bytes;
};
