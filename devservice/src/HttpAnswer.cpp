/*
 * Builds in-memory answers and works out how many body bytes an answer covers.
 */
#include "HttpAnswer.h"

#include "ByteSource.h"

HttpAnswer HttpAnswer::bytes(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpAnswer answer;
    answer.status = status;
    answer.addHeader("Content-Type", contentType);
    answer.body = std::make_shared<ByteSource>(body);
    return answer;
}

HttpAnswer HttpAnswer::text(int status, const QString &message)
{
    return bytes(status, "text/plain; charset=utf-8", message.toUtf8() + '\n');
}

qint64 HttpAnswer::bodyLength() const
{
    if (!body)
        return 0;
    // An offset past the end gives 0; a 100-byte body with offset 90 and length 20 gives 10.
    const qint64 available = qMax<qint64>(0, body->size() - offset);
    return length < 0 ? available : qMin(length, available);
}
