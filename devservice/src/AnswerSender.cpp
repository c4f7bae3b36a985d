/*
 * Sends one HTTP answer over a socket without loading the body whole. send() writes the head, then
 * either pump() fills the socket as it drains or drip() writes small pieces on a timer; both move
 * m_position towards m_end and close through finish(). A body that is to be cut has its m_end
 * moved forward in the constructor, while the head still announces the full length. The sender
 * deletes itself when done.
 */
#include "AnswerSender.h"

#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTimer>

namespace {

constexpr qint64 pieceSize = 64 * 1024;
// pump() stops refilling at 256 KiB waiting; one more 64 KiB piece may be added just below that
// mark, so the buffer stays under 320 KiB.
constexpr qint64 socketBacklog = 4 * pieceSize;

QByteArray reasonPhrase(int status)
{
    const QMetaEnum statusCodes = QMetaEnum::fromType<QHttpServerResponder::StatusCode>();
    const char *key = statusCodes.valueToKey(status);
    // The enum has no key for a status it does not list, so a neutral phrase stands in.
    if (!key)
        return "Status";
    // "RequestRangeNotSatisfiable" -> "Request Range Not Satisfiable"
    QByteArray phrase;
    for (const char *c = key; *c; ++c) {
        if (c != key && *c >= 'A' && *c <= 'Z')
            phrase += ' ';
        phrase += *c;
    }
    return phrase;
}

} // namespace

void AnswerSender::send(QTcpSocket *socket, HttpAnswer answer, bool closeAfter, const AnswerPace &pace)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // The socket is the parent, so a connection that is destroyed early takes its sender with it.
    auto *sender = new AnswerSender(socket, std::move(answer), closeAfter, pace);
    sender->writeHead();
    if (sender->m_bytesPerTick > 0)
        sender->drip();
    else
        sender->pump();
}

AnswerSender::AnswerSender(QTcpSocket *socket, HttpAnswer answer, bool closeAfter, const AnswerPace &pace)
    : QObject(socket)
    , m_socket(socket)
    , m_answer(std::move(answer))
    , m_closeAfter(closeAfter)
    , m_closeAtEnd(closeAfter)
{
    const qint64 length = m_answer.headersOnly ? 0 : m_answer.bodyLength();
    m_position = m_answer.offset;
    m_end = m_position + length;
    // With a length of 1000 and dropAfter 300, sending ends 300 bytes past the offset. A limit
    // equal to or above the length changes nothing. A stall overrides closeAfter, since the client
    // must be left waiting.
    if (pace.dropAfter >= 0 && pace.dropAfter < length) {
        m_end = m_position + pace.dropAfter;
        m_closeAtEnd = !pace.stall;
    }
    if (pace.bytesPerSecond > 0) {
        // A rate of 25000 gives 2500 bytes per tick. The minimum of 1 matters because send()
        // chooses drip() by this value being above zero.
        m_bytesPerTick = qMax<qint64>(1, pace.bytesPerSecond / 10);
        return; // drip() sends on a timer instead
    }
    connect(socket, &QTcpSocket::bytesWritten, this, &AnswerSender::pump);
}

// A tenth of the rate every 100 ms, until the end.
void AnswerSender::drip()
{
    if (!m_socket)
        return;
    if (m_position < m_end) {
        const QByteArray piece = m_answer.body->read(m_position, qMin(m_bytesPerTick, m_end - m_position));
        m_socket->write(piece);
        m_position += piece.size();
        if (!piece.isEmpty() && m_position < m_end) {
            QTimer::singleShot(100, this, &AnswerSender::drip);
            return;
        }
    }
    finish();
}

void AnswerSender::writeHead()
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_answer.status) + ' '
                      + reasonPhrase(m_answer.status) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_answer.headers))
        head += name + ": " + value + "\r\n";
    // The length is that of the full body even for a headers-only or cut answer, which lets a
    // client notice that bytes are missing.
    head += "Content-Length: " + QByteArray::number(m_answer.bodyLength()) + "\r\n";
    if (m_closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    m_socket->write(head);
}

void AnswerSender::pump()
{
    if (!m_socket)
        return;
    // Leaving the loop with bytes still to send is normal: the next bytesWritten signal calls
    // pump() again.
    while (m_position < m_end && m_socket->bytesToWrite() < socketBacklog) {
        const QByteArray piece = m_answer.body->read(m_position, qMin(pieceSize, m_end - m_position));
        if (piece.isEmpty()) {
            // The source failed; closing keeps a short body from looking complete.
            m_closeAtEnd = true;
            finish();
            return;
        }
        m_socket->write(piece);
        m_position += piece.size();
    }
    if (m_position >= m_end)
        finish();
}

void AnswerSender::finish()
{
    // deleteLater() acts only once control is back in the event loop, so without this a late
    // bytesWritten could run pump() and finish() a second time.
    disconnect(m_socket, &QTcpSocket::bytesWritten, this, &AnswerSender::pump);
    // disconnectFromHost() sends what is still buffered before it closes.
    if (m_closeAtEnd)
        m_socket->disconnectFromHost();
    deleteLater();
}
