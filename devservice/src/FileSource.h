#pragma once

#include "BodySource.h"

#include <QFile>

// A body read from a file on disk as it is sent.
class FileSource final : public BodySource
{
public:
    explicit FileSource(const QString &fileName);
    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const override { return m_file.size(); }
    QByteArray read(qint64 offset, qint64 maxLength) override;

private:
    QFile m_file;
};
