#pragma once

#include <QNetworkRequest>
#include <QtGlobal>

class QNetworkReply;
class QUrl;

// The bounds every answer and picture fetch is made with: a request that
// stalls (no byte for AnswerLimits::stallTimeoutMs) or runs past
// AnswerLimits::answerDeadlineMs fails, and a reply whose body grows beyond
// its cap is aborted before it is read. An aborted reply finishes with an
// error, so its owner sees an ordinary connection failure.
namespace BoundedReply {

// A request to url that fails when it stalls.
QNetworkRequest request(const QUrl &url);

// Aborts reply once it announces or brings more than maxBytes, or once it
// has run past the deadline.
void limit(QNetworkReply *reply, qint64 maxBytes);

// The reply was aborted by limit().
bool wasCut(const QNetworkReply *reply);

}
