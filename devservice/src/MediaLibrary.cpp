/*
 * Answers media requests from files in a folder or from generated bodies whose size is written in
 * their name, bent by the faults that apply to the request. A redirect or an error page is settled
 * before the name is looked up. Otherwise the body is opened together with its ETag and date, and
 * these decide whether a Range header may be honoured. The range is then judged against the size
 * actually served, which a shrink fault may have reduced.
 */
#include "MediaLibrary.h"

#include "AppliedFaults.h"
#include "ByteRange.h"
#include "FileSource.h"
#include "IncomingRequest.h"
#include "PatternSource.h"
#include "SafePath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

// The size is the number in the name, so gen-1000.bin has 1000 bytes; -1 means the name is not a
// generated one. At most 11 digits are matched, which cannot overflow 64 bits. A number above
// largestGenerated also gives -1, and callers then look for a file of that name.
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
    // Zero is a valid size (gen-0.bin), so only a negative result moves on to the folder. Faults
    // play no part here: the full size is reported.
    if (const qint64 size = generatedSize(name); size >= 0)
        return size;
    const QString file = SafePath::resolve(m_folder, name);
    return file.isEmpty() ? -1 : QFileInfo(file).size();
}

// A body with the validators that name its version.
struct MediaLibrary::Served
{
    // Null when the name cannot be served; answer() turns that into a 404.
    std::shared_ptr<BodySource> body;
    // Kept with its quotation marks, because If-Range is compared with it as whole text.
    QByteArray etag;
    QByteArray lastModified;
};

namespace {

QByteArray httpDate(const QDateTime &time)
{
    // The C locale keeps day and month names English. GMT is literal text in the format, so the
    // time must be turned into UTC first.
    return QLocale::c().toString(time.toUTC(), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s).toLatin1();
}

} // namespace

MediaLibrary::Served MediaLibrary::open(const QString &name, const AppliedFaults &faults) const
{
    if (const qint64 size = generatedSize(name); size >= 0) {
        // A negative shrinkTo means no shrinking, and the minimum keeps the fault from enlarging a
        // body.
        const qint64 served = faults.shrinkTo >= 0 ? qMin(size, faults.shrinkTo) : size;
        const int version = faults.contentVersion;
        // One made-up date per version and size, so both validators change with the content.
        const QDateTime modified = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)
                                       .addDays(version).addSecs(served != size ? 3600 : 0);
        // For example, gen-1000.bin shrunk to 400 at version 2 gets the tag "400-v2" and the date
        // Wed, 03 Jan 2024 01:00:00 GMT: two days for the version, one hour for the shrinking.
        return {std::make_shared<PatternSource>(served, version),
                '"' + QByteArray::number(served) + "-v" + QByteArray::number(version) + '"', httpDate(modified)};
    }
    const QString file = SafePath::resolve(m_folder, name);
    if (file.isEmpty())
        return {};
    auto source = std::make_shared<FileSource>(file, faults.shrinkTo);
    if (!source->isOpen())
        return {};
    const QDateTime modified = QFileInfo(file).lastModified();
    // The tag joins the served size and the file's modification time in hexadecimal seconds, so a
    // shrunken file gets a different tag.
    return {source, '"' + QByteArray::number(source->size()) + '-' + QByteArray::number(modified.toSecsSinceEpoch(), 16) + '"',
            httpDate(modified)};
}

HttpAnswer MediaLibrary::redirect(const QString &name)
{
    HttpAnswer answer = HttpAnswer::text(302, u"moved"_s);
    // The address is relative: media/sample.mp4 leads to moved/sample.mp4 beside it. Encoding also
    // covers a slash in the name, which keeps it one path segment.
    answer.addHeader("Location", "../moved/" + QUrl::toPercentEncoding(name));
    return answer;
}

// A server's error page in place of the file. value: words in any order, a
// content type (text/html unless named), "html" or "text" for the page's
// kind (html for an HTML or XHTML type, else text), and "206" for a page sent
// as the range that was asked for (else a 200, whatever the range).
HttpAnswer MediaLibrary::errorPage(const QString &value, const QByteArray &rangeHeader)
{
    QByteArray type = "text/html; charset=utf-8";
    bool partial = false;
    QString kind;
    for (const QString &word : value.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"206"_s)
            partial = true;
        else if (word == u"html"_s || word == u"text"_s)
            kind = word;
        else
            type = word.toUtf8();
    }
    if (kind.isEmpty())
        kind = type.contains("html") ? u"html"_s : u"text"_s;
    const QByteArray page = kind == u"html"_s
                                ? QByteArray("<!DOCTYPE html>\n<html><body>Try later</body></html>\n")
                                : QByteArray("503 Service Unavailable: try later.\n");
    HttpAnswer answer = HttpAnswer::bytes(200, type, page);
    const ByteRange range = ByteRange::parse(rangeHeader, Q_INT64_C(1) << 40);
    if (partial && range.outcome == ByteRange::Outcome::Partial) {
        answer.status = 206;
        answer.addHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-'
                                              + QByteArray::number(range.first + page.size() - 1) + "/*");
    }
    return answer;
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
                                const AppliedFaults &faults) const
{
    if (!request.isGetOrHead())
        return HttpAnswer::text(405, u"media is fetched with GET"_s);
    // Paths below moved/ are let through; otherwise the target of the redirect would redirect
    // again without end.
    if (faults.redirect && !request.path.startsWith(u"moved/"_s))
        return redirect(name);
    if (faults.errorPage)
        return errorPage(faults.errorPageValue, request.header("range"));
    const Served served = open(name, faults);
    if (!served.body)
        return HttpAnswer::text(404, u"no such media file"_s);

    HttpAnswer answer;
    answer.body = served.body;
    answer.headersOnly = request.method == QHttpServerRequest::Method::Head;
    answer.addHeader("Content-Type", faults.contentType.isEmpty() ? contentType(name) : faults.contentType);
    answer.addHeader("Accept-Ranges", faults.ignoreRange ? "none" : "bytes");
    answer.addHeader("ETag", served.etag);
    answer.addHeader("Last-Modified", served.lastModified);
    const QByteArray rangeHeader = request.header("range");
    // A range asked "if the file is still this one" is served only when it is.
    const QByteArray ifRange = request.header("if-range").trimmed();
    // If-Range may carry either the tag or the date, matched character for character. On a
    // mismatch the whole file goes out, so a client does not join pieces of two versions.
    const bool sameFile = faults.ignoreIfRange || ifRange.isEmpty() || ifRange == served.etag
                          || ifRange == served.lastModified;
    if (faults.ignoreRange || rangeHeader.isEmpty() || !sameFile)
        return answer;

    const qint64 size = served.body->size();
    ByteRange range = ByteRange::parse(rangeHeader, size);
    // Only the start moves, and it stops at the last byte so that at least one is sent. With
    // wrongStart 10, a request for 100-199 is answered with 110-199, 90 bytes, and Content-Range
    // names the shifted start.
    if (range.outcome == ByteRange::Outcome::Partial && faults.wrongStart > 0)
        range.first = qMin(range.first + faults.wrongStart, range.last);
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
