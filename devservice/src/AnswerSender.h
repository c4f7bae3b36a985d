#pragma once

#include "HttpAnswer.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

// Writes one answer to its connection: the status line and headers at once,
// then the body in pieces as the socket drains, so memory stays bounded for any
// file size. Optionally stops after a number of body bytes and closes the
// connection, the way a network drop looks to a client, or stops and leaves
// the connection open, the way a stalled server looks.
// How an answer's body is cut or slowed. dropAfter < 0 sends the whole body;
// stall keeps the connection open after dropAfter bytes instead of closing it;
// bytesPerSecond > 0 sends the body no faster than that.
struct AnswerPace
{
    qint64 dropAfter = -1;
    bool stall = false;
    qint64 bytesPerSecond = 0;
};

class AnswerSender final : public QObject
{
    Q_OBJECT
public:
    // closeAfter closes the connection at the end.
    static void send(QTcpSocket *socket, HttpAnswer answer, bool closeAfter, const AnswerPace &pace = {});

private:
    AnswerSender(QTcpSocket *socket, HttpAnswer answer, bool closeAfter, const AnswerPace &pace);
    void writeHead();
    void pump();
    void drip();
    void finish();

    QPointer<QTcpSocket> m_socket;
    HttpAnswer m_answer;
    qint64 m_position = 0;
    qint64 m_end = 0;
    bool m_closeAfter = false;
    bool m_closeAtEnd = false;
    qint64 m_bytesPerTick = 0;
};
