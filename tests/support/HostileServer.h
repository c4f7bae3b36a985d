#pragma once

#include "../api/PrefixReplies.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A loopback HTTP peer that misbehaves on purpose: per path prefix it either
// sends raw bytes (a status line and headers of the test's choosing, then a
// body, then closes) or accepts the request and never answers. It speaks just
// enough HTTP/1.1 for one request per connection.
class HostileServer : public QObject
{
public:
    struct Reply
    {
        QByteArray body;
        // Announce the body's length; without it the end of the body is the
        // end of the connection.
        bool withLength = true;
        // Accept, read the request and never answer.
        bool stall = false;
        QByteArray contentType = "text/xml";
        // Send the body, then one more byte every dripMs, never ending.
        int dripMs = 0;
    };

    HostileServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
        // Every start also asks for the country list; it gets a plain empty
        // one, so that each test's hostile answer reaches only the request
        // it is aimed at.
        answer(QStringLiteral("/api/countries.xml"), {QByteArrayLiteral("<response><status>SUCCESS</status></response>")});
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // The reply for paths starting with prefix (the longest prefix wins).
    void answer(const QString &prefix, const Reply &reply) { m_replies.add(prefix, reply); }
    // Paths asked for so far.
    QStringList requested;

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0 || socket->property("answered").toBool())
                return;
            const QByteArray head = buffer->left(headEnd);
            const qsizetype lengthAt = head.toLower().indexOf("content-length:");
            const qsizetype bodyLength = lengthAt < 0 ? 0
                : head.mid(lengthAt + 15, head.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (buffer->size() < headEnd + 4 + bodyLength)
                return;
            socket->setProperty("answered", true);
            const QByteArray path = head.split(' ').value(1);
            requested.append(QString::fromLatin1(path));
            const Reply reply = m_replies.forPath(QString::fromLatin1(path));
            if (reply.stall)
                return;
            QByteArray out = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: " + reply.contentType + "\r\n";
            if (reply.withLength)
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            out += "\r\n";
            socket->write(out);
            socket->write(reply.body);
            if (reply.dripMs > 0) {
                auto *drip = new QTimer(socket);
                connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                drip->start(reply.dripMs);
                return;
            }
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    PrefixReplies<Reply> m_replies;
};
