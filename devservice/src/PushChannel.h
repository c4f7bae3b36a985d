#pragma once

#include <QJsonObject>
#include <QObject>
#include <QWebSocket>
#include <memory>
#include <vector>

class QAbstractHttpServer;

// The development push channel: apps keep a WebSocket open at B + "_push",
// and each notification the control endpoint sends goes to all of them as one
// JSON text message (the payload fields and the alert text).
class PushChannel : public QObject
{
    Q_OBJECT
public:
    // Takes the server's WebSocket connections as they arrive.
    void listenOn(QAbstractHttpServer &server);
    // Sends payload to every app listening; returns how many there were.
    int send(const QJsonObject &payload);
    int listeners() const { return int(m_sockets.size()); }

    static inline const QString path = QStringLiteral("/_push");

private:
    void accept(std::unique_ptr<QWebSocket> socket);

    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
};
