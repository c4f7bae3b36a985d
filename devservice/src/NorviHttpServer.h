#pragma once

#include <QAbstractHttpServer>

class RequestDispatcher;

// The HTTP server: Qt parses the requests; each one is copied into an
// IncomingRequest and handed to the dispatcher, which writes its own answers
// (so that answers can be delayed, cut short or streamed from large files).
class NorviHttpServer final : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit NorviHttpServer(RequestDispatcher &dispatcher) : m_dispatcher(dispatcher) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    RequestDispatcher &m_dispatcher;
};
