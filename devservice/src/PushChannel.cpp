/*
 * Keeps the connected WebSockets in one vector that accept fills, the disconnect handler empties
 * and send walks. A connection enters it only when its request path equals path, so send needs no
 * further check than the connection state.
 */
#include "PushChannel.h"

#include <QAbstractHttpServer>
#include <QJsonDocument>
#include <QTextStream>

void PushChannel::listenOn(QAbstractHttpServer &server)
{
    connect(&server, &QAbstractHttpServer::newWebSocketConnection, this, [this, &server] {
        while (server.hasPendingWebSocketConnections())
            accept(server.nextPendingWebSocketConnection());
    });
}

void PushChannel::accept(std::unique_ptr<QWebSocket> socket)
{
    if (!socket)
        return;
    if (socket->requestUrl().path() != path) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown channel"));
        return;
    }
    // The raw pointer identifies the socket in the handler, because the unique_ptr itself moves
    // into m_sockets below.
    QWebSocket *raw = socket.get();
    connect(raw, &QWebSocket::disconnected, this, [this, raw] {
        for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
            if (it->get() == raw) {
                // This runs inside the socket's own signal, so ownership is released and deletion
                // is left to the event loop; erasing the unique_ptr directly would destroy the
                // sender mid-signal.
                it->release()->deleteLater();
                m_sockets.erase(it);
                return;
            }
        }
    });
    // Apps only listen; anything they send is ignored.
    m_sockets.push_back(std::move(socket));
    QTextStream(stderr) << "push channel: an app is listening (" << m_sockets.size() << ")\n";
}

int PushChannel::send(const QJsonObject &payload)
{
    const QString text = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    int sent = 0;
    for (const auto &socket : m_sockets) {
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->sendTextMessage(text);
            ++sent;
        }
    }
    return sent;
}
