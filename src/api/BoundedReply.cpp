/*
 * Puts a time and size bound on network replies. request sets the stall timeout before sending,
 * and limit then watches the running reply for its deadline, its announced length and the bytes
 * received. Each of these ends in cut, whose mark on the reply is what wasCut reads.
 */
#include "BoundedReply.h"

#include "AnswerLimits.h"
#include "core/Logging.h"

#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace BoundedReply {

namespace {
const char *const cutProperty = "norviCut";

void cut(QNetworkReply *reply, const char *why)
{
    if (reply->property(cutProperty).toBool())
        return;
    qCWarning(lcApi) << "reply from" << reply->url().host() << "aborted:" << why;
    // Set before abort, which emits finished, so a handler of that signal already gets true from
    // wasCut.
    reply->setProperty(cutProperty, true);
    reply->abort();
}
}

QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(AnswerLimits::stallTimeoutMs());
    return request;
}

void limit(QNetworkReply *reply, qint64 maxBytes)
{
    // Qt keeps no more than this unread, so a long body is never held whole.
    reply->setReadBufferSize(maxBytes + 1);
    QTimer::singleShot(AnswerLimits::answerDeadlineMs(), reply, [reply] {
        if (reply->isRunning())
            cut(reply, "too slow");
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Without a readable length header known stays false, and the received count below does
        // the limiting.
        if (known && announced > maxBytes)
            cut(reply, "announced body too long");
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes)
            cut(reply, "body too long");
    });
}

bool wasCut(const QNetworkReply *reply)
{
    return reply->property(cutProperty).toBool();
}

}
