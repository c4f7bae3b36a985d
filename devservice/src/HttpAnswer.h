#pragma once

#include "BodySource.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <memory>

// One HTTP answer before it is written: status, headers and the part of a body
// source to send.
struct HttpAnswer
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::shared_ptr<BodySource> body;
    qint64 offset = 0;
    // Bytes to send from offset; -1 sends to the end of the body.
    qint64 length = -1;
    // Only headers are sent (HEAD requests); Content-Length still tells the body's length.
    bool headersOnly = false;

    static HttpAnswer bytes(int status, const QByteArray &contentType, const QByteArray &body);
    static HttpAnswer text(int status, const QString &message);
    void addHeader(const QByteArray &name, const QByteArray &value) { headers.append({name, value}); }
    qint64 bodyLength() const;
};
