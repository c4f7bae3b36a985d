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
class AnswerSender final : public QObject
{
    Q_OBJECT
public:
    // dropAfter < 0 sends the whole body; closeAfter closes the connection at
    // the end; stall keeps it open after dropAfter bytes instead of closing it.
    static void send(QTcpSocket *socket, HttpAnswer answer, qint64 dropAfter, bool closeAfter, bool stall = false);

private:
    AnswerSender(QTcpSocket *socket, HttpAnswer answer, qint64 dropAfter, bool closeAfter, bool stall);
    void writeHead();
    void pump();
    void finish();

    QPointer<QTcpSocket> m_socket;
    HttpAnswer m_answer;
    qint64 m_position = 0;
    qint64 m_end = 0;
    bool m_closeAfter = false;
    bool m_closeAtEnd = false;
};
