#include "NorviHttpServer.h"

#include "IncomingRequest.h"
#include "RequestDispatcher.h"

#include <QHttpServerRequest>
#include <QTcpSocket>

bool NorviHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A WebSocket upgrade is taken as handled without an answer: Qt then
    // hands the socket to the push channel, which answers the handshake.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    auto incoming = std::make_shared<IncomingRequest>();
    incoming->method = request.method();
    incoming->path = request.url().path(QUrl::FullyDecoded);
    if (incoming->path.startsWith(u'/'))
        incoming->path.remove(0, 1);
    incoming->rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    incoming->query = request.query();
    for (const auto &[name, value] : request.headers())
        incoming->headers.insert(name.toLower(), value);
    incoming->form.addEncoded(request.body());
    incoming->form.addEncoded(incoming->rawQuery);
    incoming->closeAfterAnswer = incoming->header("connection").toLower() == "close";
    m_dispatcher.dispatch(incoming, socket);
    return true;
}

void NorviHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // handleRequest answers every request itself.
}
