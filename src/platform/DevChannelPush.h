#pragma once

#include "PushExtension.h"

#include <QTimer>
#include <QWebSocket>
#include <QVariantList>

#include <memory>

// Push notifications on a machine without a push service: the development
// service's push channel, a WebSocket that carries each notification as one
// JSON object. A notification that arrives while the app is not in the
// foreground waits, and is reported as "resumed from a notification" when the
// app comes back.
class DevChannelPush : public PushExtension
{
    Q_OBJECT
public:
    explicit DevChannelPush(QObject *parent = nullptr);
    ~DevChannelPush() override;

    // Supported once a channel is known; start() learns it.
    bool isSupported() const override { return true; }
    void start(const Settings &settings) override;
    bool isListening() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    // Larger messages are dropped unread.
    static constexpr qint64 maxMessageBytes = 64 * 1024;

signals:
    void listening();

private:
    void onMessage(const QString &text);
    void onApplicationStateChanged(Qt::ApplicationState state);
    void reconnectLater();
    void openChannel();
    QWebSocket &socket();

    // Made when the channel first opens, in start(): a WebSocket loads the
    // TLS backend, so the app starts this layer only once its first page is
    // on screen and has settled (PushNotifications::StartPushNotificationService).
    std::unique_ptr<QWebSocket> m_socket;
    QUrl m_channel;
    QTimer m_reconnect;
    QVariantList m_waiting;
};
