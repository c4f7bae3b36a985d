#pragma once

#include "HttpAnswer.h"

#include <QString>

struct IncomingRequest;

// The files below B + "media/": the sample videos of the media folder and the
// generated "gen-<N>.bin" bodies, served with byte ranges.
class MediaLibrary
{
public:
    explicit MediaLibrary(QString folder) : m_folder(std::move(folder)) {}

    QString folder() const { return m_folder; }
    // Size in bytes of a media name, -1 when there is no such file.
    qint64 sizeOf(const QString &name) const;
    // The answer for "media/" + name; ignoreRange answers a range request with
    // the whole body, as a server without range support would.
    HttpAnswer answer(const IncomingRequest &request, const QString &name, bool ignoreRange) const;

    static constexpr qint64 largestGenerated = Q_INT64_C(1) << 32;

private:
    std::shared_ptr<BodySource> open(const QString &name) const;
    static qint64 generatedSize(const QString &name);
    static QByteArray contentType(const QString &name);

    QString m_folder;
};
