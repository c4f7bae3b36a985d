#pragma once

#include "BodySource.h"

// Generated content of any length: byte i is (i * 131 + (i >> 12) + v) % 251,
// where v is the content's version (0 unless the file was "replaced"), so a
// client test can check every byte it received without a reference file.
class PatternSource final : public BodySource
{
public:
    explicit PatternSource(qint64 size, int version = 0) : m_size(size), m_version(version) {}
    static char byteAt(qint64 index, int version = 0);
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 offset, qint64 maxLength) override;

private:
    qint64 m_size;
    int m_version;
};
