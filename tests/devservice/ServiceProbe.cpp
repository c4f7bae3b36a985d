/*
 * Turns Qt's asynchronous network replies into blocking calls. The request methods put a path
 * behind the base address, start the exchange and hand the reply to wait(), which runs a local
 * event loop until the reply finishes or the time is up, then copies the outcome into a Result.
 * The static helpers use no network: one encodes the form that post() sends, the others walk the
 * XML of an answer.
 */
#include "ServiceProbe.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

ServiceProbe::Result ServiceProbe::wait(QNetworkReply *reply, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A reply that has already finished would not signal again, and the loop would then run for
    // the whole timeout.
    if (!reply->isFinished())
        loop.exec();
    Result result;
    result.finished = reply->isFinished();
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // After a timeout the body stays empty even if bytes came in. The abort precedes the reading
    // of error(), so such a Result carries the cancellation as its error.
    if (result.finished)
        result.body = reply->readAll();
    else
        reply->abort();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    result.error = reply->error();
    reply->deleteLater();
    return result;
}

ServiceProbe::Result ServiceProbe::get(const QString &path, const QMap<QByteArray, QByteArray> &headers,
                                       int timeoutMs)
{
    QNetworkRequest request(QUrl(m_base + path));
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    return wait(m_network.get(request), timeoutMs);
}

ServiceProbe::Result ServiceProbe::head(const QString &path)
{
    return wait(m_network.head(QNetworkRequest(QUrl(m_base + path))), 30000);
}

QByteArray ServiceProbe::encodeForm(const QList<QPair<QString, QString>> &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

ServiceProbe::Result ServiceProbe::post(const QString &path, const QList<QPair<QString, QString>> &form,
                                        int timeoutMs)
{
    QNetworkRequest request(QUrl(m_base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return wait(m_network.post(request, encodeForm(form)), timeoutMs);
}

QDomDocument ServiceProbe::parse(const QByteArray &body, bool *ok)
{
    QDomDocument document;
    const bool parsed = bool(document.setContent(body));
    if (ok)
        *ok = parsed;
    return document;
}

QDomElement ServiceProbe::elementAt(const QDomDocument &document, const QString &path)
{
    QDomElement element = document.documentElement();
    // A missing name gives a null element, whose children are null too, so a wrong path ends in
    // empty text.
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        element = element.firstChildElement(name);
    return element;
}

QString ServiceProbe::textAt(const QDomDocument &document, const QString &path)
{
    return elementAt(document, path).text();
}

int ServiceProbe::countAt(const QDomDocument &document, const QString &path, const QString &name)
{
    int count = 0;
    for (QDomElement child = elementAt(document, path).firstChildElement(name); !child.isNull();
         child = child.nextSiblingElement(name))
        ++count;
    return count;
}
