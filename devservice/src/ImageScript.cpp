/*
 * Answers picture requests by drawing the picture on demand and encoding it in memory. The src
 * path is split into a folder, which must be in the label table, and a plain file name; then the
 * size is checked. Each failed check returns early, so painting is reached only with a known
 * folder and sides within bounds.
 */
#include "ImageScript.h"

#include "ArtworkPainter.h"
#include "Catalogue.h"
#include "IncomingRequest.h"
#include "SafePath.h"

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

QString ImageScript::folderLabel(const QString &folder)
{
    static const QHash<QString, QString> labels{
        {u"files/artwork"_s, u"NORVI"_s},   {u"files/ombrel"_s, u"OMBREL"_s},
        {u"files/tamvor"_s, u"TAMVOR"_s},   {u"files/banners"_s, u"NORVI"_s},
        {u"files/adverts"_s, u"ADVERT"_s}};
    return labels.value(folder);
}

int ImageScript::side(const QString &text, int fallback, bool *ok)
{
    if (text.isEmpty())
        return fallback;
    bool number = false;
    const int value = text.toInt(&number);
    // ok is only ever cleared here, never set, so one flag can cover both sides and a good height
    // cannot hide a bad width.
    if (!number || value < 1 || value > largestSide)
        *ok = false;
    return value;
}

HttpAnswer ImageScript::answer(const IncomingRequest &request) const
{
    if (!request.isGetOrHead())
        return HttpAnswer::text(405, u"pictures are fetched with GET"_s);
    QString source = request.query.queryItemValue(u"src"_s, QUrl::FullyDecoded);
    while (source.startsWith(u'/')) // the music pictures are asked for as "/files/tamvor/..."
        source.remove(0, 1);
    // "files/tamvor/a.jpg" gives the folder "files/tamvor" and the name "a.jpg". A deeper path
    // leaves a slash in the name and is refused below.
    const QString folder = source.section(u'/', 0, 1);
    const QString name = source.section(u'/', 2);
    if (folderLabel(folder).isEmpty() || !SafePath::isPlainRelative(name) || name.contains(u'/'))
        return HttpAnswer::text(404, u"no such picture"_s);

    bool ok = true;
    const QSize size(side(request.query.queryItemValue(u"w"_s), 400, &ok),
                     side(request.query.queryItemValue(u"h"_s), 600, &ok));
    if (!ok)
        return HttpAnswer::text(400, u"w and h must be whole numbers from 1 to %1"_s.arg(largestSide));

    const bool jpeg = name.endsWith(u".jpg"_s, Qt::CaseInsensitive) || name.endsWith(u".jpeg"_s, Qt::CaseInsensitive);
    const QImage picture = ArtworkPainter::paint(source, m_catalogue.pictureTitle(name), folderLabel(folder), size);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is written at quality 85; -1 leaves the PNG setting to Qt's default.
    picture.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 85 : -1);
    HttpAnswer answer = HttpAnswer::bytes(200, jpeg ? "image/jpeg" : "image/png", encoded);
    // A HEAD request is painted and encoded as well, because the body's length must still be
    // known.
    answer.headersOnly = request.method == QHttpServerRequest::Method::Head;
    return answer;
}
