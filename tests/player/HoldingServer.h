#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback server that takes every connection and holds it: it says
// nothing, or (given a first answer) sends that once the request is in and
// then says nothing more. The streams it serves stall for as long as it
// lives, or until let go.
class HoldingServer : public QObject
{
public:
    explicit HoldingServer(QByteArray firstAnswer = {})
        : m_answer(std::move(firstAnswer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                hold(socket);
        });
    }
    ~HoldingServer() override { letGo(); }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    bool hasConnection() const { return !m_held.isEmpty(); }
    // Closes every connection and stops listening.
    void letGo()
    {
        qDeleteAll(m_held);
        m_held.clear();
        m_server.close();
    }

private:
    void hold(QTcpSocket *socket)
    {
        m_held.append(socket);
        if (m_answer.isEmpty())
            return;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const bool requestIn = socket->readAll().contains("\r\n\r\n");
            if (!requestIn || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write(m_answer);
        });
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_held;
    QByteArray m_answer;
};
