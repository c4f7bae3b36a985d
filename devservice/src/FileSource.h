#pragma once

#include "BodySource.h"

#include <QFile>

// A body read from a file on disk as it is sent; limit < 0 serves all of it,
// otherwise at most its first `limit` bytes.
class FileSource final : public BodySource
{
public:
    explicit FileSource(const QString &fileName, qint64 limit = -1);
    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const override { return m_limit < 0 ? m_file.size() : qMin(m_limit, m_file.size()); }
    QByteArray read(qint64 offset, qint64 maxLength) override;

private:
    QFile m_file;
    qint64 m_limit;
};
