#pragma once

#include "PrefixReplies.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QUrlQuery>

// A loopback HTTP peer that answers every request with one canned reply and
// remembers what it was sent: for checking the exact shape of requests
// (encoding, variable order, methods, redirects) that the development
// service would not show.
class RecordingServer
{
public:
    struct Request
    {
        QByteArray method;
        QUrl url;
        QByteArray body;
        QUrlQuery form() const { return QUrlQuery(QString::fromUtf8(body)); }
    };
    struct Reply
    {
        int status = 200;
        QByteArray body = "<response><status>SUCCESS</status></response>";
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    explicit RecordingServer(quint16 port = 0)
    {
        m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            // Every start asks for the country list once; tests of other
            // requests see only their own unless they ask for it.
            if (recordCountryList || request.url().path() != QLatin1String("/api/countries.xml"))
                requests.append({methodName(request.method()), request.url(), request.body()});
            Reply reply = m_replies.forPath(request.url().path());
            responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
            responder.writeHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml"));
            for (const auto &header : reply.headers)
                responder.writeHeader(header.first, header.second);
            responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
            responder.writeBody(reply.body);
        });
        m_port = m_server.listen(QHostAddress::LocalHost, port);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    // The reply for paths starting with prefix (the longest prefix wins).
    void answer(const QString &prefix, const Reply &reply) { m_replies.add(prefix, reply); }

    QList<Request> requests;
    bool recordCountryList = false;

private:
    static QByteArray methodName(QHttpServerRequest::Method method)
    {
        switch (method) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Post: return "POST";
        default: return "OTHER";
        }
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    PrefixReplies<Reply> m_replies;
};
