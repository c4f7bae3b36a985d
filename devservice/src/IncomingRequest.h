#pragma once

#include "FormData.h"

#include <QByteArray>
#include <QHash>
#include <QHttpServerRequest>
#include <QString>
#include <QUrlQuery>

// What the service keeps of one HTTP request once the server has parsed it; it
// outlives the parser's own request object, so delayed answers can use it.
struct IncomingRequest
{
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
    // The decoded path relative to the base address, without its leading '/'.
    QString path;
    // The raw query text (still encoded), empty when there is none.
    QByteArray rawQuery;
    QUrlQuery query;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    FormData form;
    bool closeAfterAnswer = false;

    QByteArray header(const QByteArray &lowerCaseName) const { return headers.value(lowerCaseName); }
    bool isGetOrHead() const
    {
        return method == QHttpServerRequest::Method::Get
               || method == QHttpServerRequest::Method::Head;
    }
};
