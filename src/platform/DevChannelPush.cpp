/*
 * Turns text messages from a WebSocket into notification signals. start() checks the address and
 * opens the socket; each connection announces a registration, and a lost one arms a single-shot
 * timer that opens the same address again. onMessage() either emits a payload at once or holds it
 * in m_waiting, which onApplicationStateChanged() empties when the app becomes active.
 */
#include "DevChannelPush.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {
constexpr int reconnectMs = 3000;
constexpr int maxWaiting = 20;
}

DevChannelPush::DevChannelPush(QObject *parent)
    : PushExtension(parent)
{
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(reconnectMs);
    connect(&m_reconnect, &QTimer::timeout, this, [this] { socket().open(m_channel); });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &DevChannelPush::onApplicationStateChanged);
}

DevChannelPush::~DevChannelPush()
{
    if (!m_socket)
        return;
    // Disconnected first, because abort() can emit disconnected, and reconnectLater() would then
    // arm the timer of an object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

QWebSocket &DevChannelPush::socket()
{
    if (m_socket)
        return *m_socket;
    m_socket = std::make_unique<QWebSocket>();
    m_socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &DevChannelPush::onMessage);
    connect(m_socket.get(), &QWebSocket::connected, this, [this] {
        // A fresh UUID each time, so a reconnection registers again under a different token.
        emit registered(QStringLiteral("dev-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        emit listening();
    });
    connect(m_socket.get(), &QWebSocket::disconnected, this, &DevChannelPush::reconnectLater);
    return *m_socket;
}

void DevChannelPush::start(const Settings &settings)
{
    m_channel = QUrl(settings.channel);
    if (!m_channel.isValid() || (m_channel.scheme() != QLatin1String("ws") && m_channel.scheme() != QLatin1String("wss"))) {
        emit registrationFailed(QStringLiteral("no push channel"));
        return;
    }
    m_reconnect.stop();
    openChannel();
}

void DevChannelPush::openChannel()
{
    socket().abort();
    socket().open(m_channel);
}

// The channel comes and goes with the development service; the app keeps
// trying, a few seconds apart, for as long as it runs.
void DevChannelPush::reconnectLater()
{
    // A countdown already running is left alone, so a repeated report does not push the next
    // attempt back.
    if (m_channel.isValid() && !m_reconnect.isActive())
        m_reconnect.start();
}

void DevChannelPush::onMessage(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Malformed JSON gives a null document, which fails this test just as an array does.
    if (!document.isObject())
        return;
    const QVariantMap payload = document.object().toVariantMap();
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    // ApplicationInactive is not in this test: a visible app without focus gets its payload at
    // once.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        if (m_waiting.size() < maxWaiting)
            m_waiting.append(payload);
        return;
    }
    emit notificationReceived(payload);
}

// Only the newest waiting notification opens a box; the others were seen in
// the system's list and passed over.
void DevChannelPush::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || m_waiting.isEmpty())
        return;
    const QVariantMap payload = m_waiting.last().toMap();
    // Emptied before the signal, so a slot that leads back here finds nothing left to report.
    m_waiting.clear();
    emit resumedFromNotification(payload);
}
