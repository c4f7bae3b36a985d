/*
 * Brings one picture over HTTP, with at most one fetch at a time for a given cache file. A static
 * table maps the cache file to its running fetch: get() hands out that entry or starts a new
 * request, whose constructor enters itself. When the reply finishes, the fetch leaves the table,
 * checks and stores the bytes, emits the picture and schedules the reply's deletion, which takes
 * the fetch with it.
 */
#include "PictureFetch.h"

#include "PhotoCacher.h"
#include "api/AnswerLimits.h"
#include "api/BoundedReply.h"
#include "core/Logging.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

QHash<QString, PictureFetch *> PictureFetch::s_underWay;

PictureFetch *PictureFetch::get(QNetworkAccessManager *network, const QString &address, const QString &cacheFile)
{
    if (!cacheFile.isEmpty()) {
        if (PictureFetch *running = s_underWay.value(cacheFile))
            return running;
    }
    QNetworkRequest request = BoundedReply::request(QUrl(address));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    BoundedReply::limit(reply, AnswerLimits::maxPictureBytes);
    return new PictureFetch(reply, cacheFile);
}

QString PictureFetch::address(const QString &base, const QString &name, const QString &size)
{
    // Only the name is encoded: "a b&c.jpg" becomes "a%20b%26c.jpg", while the "&" and "=" in size
    // must stay as they are to separate parameters.
    return base + QString::fromLatin1(QUrl::toPercentEncoding(name)) + size;
}

PictureFetch::PictureFetch(QNetworkReply *reply, const QString &cacheFile)
    : QObject(reply)
    , m_reply(reply)
    , m_cacheFile(cacheFile)
{
    if (!m_cacheFile.isEmpty())
        s_underWay.insert(m_cacheFile, this);
    connect(reply, &QNetworkReply::finished, this, &PictureFetch::onFinished);
}

PictureFetch::~PictureFetch()
{
    // The entry may already belong to a newer fetch of the same file, since onFinished() clears it
    // well before the deferred deletion; only its own entry may go.
    if (s_underWay.value(m_cacheFile) == this)
        s_underWay.remove(m_cacheFile);
}

void PictureFetch::onFinished()
{
    // Leaves the table before emitting, so a slot that calls get() again cannot join a fetch whose
    // signal has already gone out.
    if (s_underWay.value(m_cacheFile) == this)
        s_underWay.remove(m_cacheFile);
    emit finished(received());
    m_reply->deleteLater();
}

// Bytes that are not a picture are never cached, so the next tile asks again.
// A picture cut for its size or its stall is a failure like any other; the
// decoder refuses pictures whose decoded size is out of all proportion.
QImage PictureFetch::received()
{
    // Without an HTTP answer the attribute is invalid and toInt() gives 0, which fails the range
    // test. A 204 passes it, but its empty body decodes to a null picture.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError || BoundedReply::wasCut(m_reply) || status < 200 || status >= 300)
        return {};
    const QByteArray bytes = m_reply->readAll();
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        qCWarning(lcCatalogue) << "the image script did not send a picture";
    else if (!m_cacheFile.isEmpty() && !QFileInfo::exists(m_cacheFile))
        PhotoCacher::writeFile(m_cacheFile, bytes);
    return picture;
}
