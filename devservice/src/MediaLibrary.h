#pragma once

#include "HttpAnswer.h"

#include <QString>

struct AppliedFaults;
struct IncomingRequest;

// The files below B + "media/": the sample videos of the media folder and the
// generated "gen-<N>.bin" bodies, served with byte ranges and validators
// (ETag, Last-Modified, If-Range).
class MediaLibrary
{
public:
    explicit MediaLibrary(QString folder) : m_folder(std::move(folder)) {}

    QString folder() const { return m_folder; }
    // Size in bytes of a media name, -1 when there is no such file.
    qint64 sizeOf(const QString &name) const;
    // The answer for "media/" + name, as the media faults in force change it.
    HttpAnswer answer(const IncomingRequest &request, const QString &name, const AppliedFaults &faults) const;

    static constexpr qint64 largestGenerated = Q_INT64_C(1) << 32;

private:
    struct Served;
    Served open(const QString &name, const AppliedFaults &faults) const;
    static qint64 generatedSize(const QString &name);
    static QByteArray contentType(const QString &name);
    static HttpAnswer redirect(const QString &name);
    static HttpAnswer errorPage(const QString &value, const QByteArray &rangeHeader);

    QString m_folder;
};
