#pragma once

#include "BodySource.h"

// Generated content of any length: byte i is (i * 131 + (i >> 12)) % 251, so a
// client test can check every byte it received without a reference file.
class PatternSource final : public BodySource
{
public:
    explicit PatternSource(qint64 size) : m_size(size) {}
    static char byteAt(qint64 index);
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 maxLength) override;

private:
    qint64 m_size;
};
