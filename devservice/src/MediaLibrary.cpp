#include "MediaLibrary.h"

#include "ByteRange.h"
#include "FileSource.h"
#include "IncomingRequest.h"
#include "PatternSource.h"
#include "SafePath.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

qint64 MediaLibrary::generatedSize(const QString &name)
{
    static const QRegularExpression generated(u"^gen-(\\d{1,11})\\.bin$"_s);
    const auto match = generated.match(name);
    if (!match.hasMatch())
        return -1;
    const qint64 size = match.captured(1).toLongLong();
    return size <= largestGenerated ? size : -1;
}

qint64 MediaLibrary::sizeOf(const QString &name) const
{
    if (const qint64 size = generatedSize(name); size >= 0)
        return size;
    const QString file = SafePath::resolve(m_folder, name);
    return file.isEmpty() ? -1 : QFileInfo(file).size();
}

std::shared_ptr<BodySource> MediaLibrary::open(const QString &name) const
{
    if (const qint64 size = generatedSize(name); size >= 0)
        return std::make_shared<PatternSource>(size);
    const QString file = SafePath::resolve(m_folder, name);
    if (file.isEmpty())
        return {};
    auto source = std::make_shared<FileSource>(file);
    return source->isOpen() ? source : nullptr;
}

QByteArray MediaLibrary::contentType(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"mp4"_s)
        return "video/mp4";
    if (suffix == u"3gp"_s)
        return "video/3gpp";
    if (suffix == u"png"_s)
        return "image/png";
    if (suffix == u"jpg"_s || suffix == u"jpeg"_s)
        return "image/jpeg";
    return "application/octet-stream";
}

HttpAnswer MediaLibrary::answer(const IncomingRequest &request, const QString &name,
                                bool ignoreRange) const
{
    if (!request.isGetOrHead())
        return HttpAnswer::text(405, u"media is fetched with GET"_s);
    const std::shared_ptr<BodySource> source = open(name);
    if (!source)
        return HttpAnswer::text(404, u"no such media file"_s);

    HttpAnswer answer;
    answer.body = source;
    answer.headersOnly = request.method == QHttpServerRequest::Method::Head;
    answer.addHeader("Content-Type", contentType(name));
    answer.addHeader("Accept-Ranges", ignoreRange ? "none" : "bytes");
    const QByteArray rangeHeader = request.header("range");
    if (ignoreRange || rangeHeader.isEmpty())
        return answer;

    const qint64 size = source->size();
    const ByteRange range = ByteRange::parse(rangeHeader, size);
    switch (range.outcome) {
    case ByteRange::Outcome::Whole:
        break;
    case ByteRange::Outcome::Unsatisfiable: {
        HttpAnswer refusal = HttpAnswer::text(416, u"range not satisfiable"_s);
        refusal.addHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return refusal;
    }
    case ByteRange::Outcome::Partial:
        answer.status = 206;
        answer.offset = range.first;
        answer.length = range.length();
        answer.addHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-'
                                              + QByteArray::number(range.last) + '/'
                                              + QByteArray::number(size));
        break;
    }
    return answer;
}
