/*
 * Each request goes through one sequence: control requests are answered at once, others are
 * recorded, matched with their faults, then hung, held, delayed or answered. Faults are taken
 * once, on arrival, and travel with the request, so a held or delayed request is answered under
 * the faults it met then. An answer comes either from a fault or from the part that owns the path
 * prefix, and AnswerSender writes it to the socket.
 */
#include "RequestDispatcher.h"

#include "Answer.h"
#include "AnswerSender.h"
#include "ApiRouter.h"
#include "AppliedFaults.h"
#include "ControlApi.h"
#include "FaultTable.h"
#include "ImageScript.h"
#include "IncomingRequest.h"
#include "MediaLibrary.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Prefixes have no leading slash because NorviHttpServer strips it from the path before
// dispatching.
const QString controlPrefix = u"_control/"_s;
const QString apiPrefix = u"api/"_s;
const QString mediaPrefix = u"media/"_s;
const QString movedPrefix = u"moved/"_s;

QString methodName(QHttpServerRequest::Method method)
{
    // The enum key "Get" becomes "GET"; a value without a key gives an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method))).toUpper();
}

} // namespace

void RequestDispatcher::dispatch(const std::shared_ptr<IncomingRequest> &request, QTcpSocket *socket)
{
    // Only the path is logged: queries and bodies may carry passwords and tokens.
    qInfo().noquote() << methodName(request->method) << request->path;
    // Control requests leave before the fault lookup, so no fault can hang or hold the very
    // request that would release the others.
    if (request->path.startsWith(controlPrefix)) {
        AnswerSender::send(socket, m_control.answer(*request, request->path.mid(controlPrefix.size())),
                           request->closeAfterAnswer);
        return;
    }
    // Recorded ahead of the faults, so a request that is then hung or held still counts as
    // received.
    if (request->path.startsWith(apiPrefix))
        m_control.noteRequest(request->path, request->form.names());
    if (request->path.startsWith(mediaPrefix))
        m_control.noteMediaRequest(methodName(request->method), request->path);
    // The path is already decoded but the query keeps its percent-encoding, so a prefix for faults
    // or release has to be written as in "api/list?q=a%20b".
    const QString pathWithQuery = request->rawQuery.isEmpty()
                                      ? request->path
                                      : request->path + u'?' + QString::fromUtf8(request->rawQuery);
    const AppliedFaults faults = AppliedFaults::from(m_faults.take(pathWithQuery));
    if (faults.hang) // never answered; the connection stays open until the client gives up
        return;
    if (faults.held) {
        // A delay set together with a hold starts to run at release, not here.
        m_held.append({request, pathWithQuery, std::make_shared<AppliedFaults>(faults), socket});
        return;
    }
    answerAfterDelay(request, faults, socket);
}

void RequestDispatcher::answerAfterDelay(const std::shared_ptr<IncomingRequest> &request, const AppliedFaults &faults,
                                         QTcpSocket *socket)
{
    if (faults.delayMs > 0) {
        // The socket is the timer's context object: if it is destroyed first, the lambda never
        // runs and the raw pointer is not used. The captured shared pointer keeps the request
        // alive meanwhile.
        QTimer::singleShot(faults.delayMs, socket, [this, request, faults, socket] {
            respond(*request, faults, socket);
        });
        return;
    }
    respond(*request, faults, socket);
}

int RequestDispatcher::release(const QString &pathPrefix)
{
    // Matches are moved out before any is answered. With "api/a", "media/b" and "api/c" held, the
    // prefix "api/" answers a then c, leaves b held and returns 2; an empty prefix releases
    // everything.
    QList<Held> released;
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (held->pathWithQuery.startsWith(pathPrefix)) {
            released.append(*held);
            held = m_held.erase(held);
        } else {
            ++held;
        }
    }
    for (const Held &held : released)
        if (held.socket) // a client that gave up has closed its connection
            answerAfterDelay(held.request, *held.faults, held.socket);
    // Counts requests whose client has gone as well.
    return int(released.size());
}

std::optional<HttpAnswer> RequestDispatcher::faultAnswer(const AppliedFaults &faults)
{
    // The first match wins: an HTTP status beats a status word, which beats a malformed body.
    if (faults.httpStatus > 0)
        return HttpAnswer::text(faults.httpStatus, u"fault: HTTP status %1"_s.arg(faults.httpStatus));
    if (!faults.statusWord.isEmpty())
        return ApiRouter::xml(Answer::forStatusWord(faults.statusWord));
    if (faults.malformed)
        return HttpAnswer::bytes(200, "text/xml; charset=utf-8", Answer::brokenDocument());
    return std::nullopt;
}

void RequestDispatcher::respond(const IncomingRequest &request, const AppliedFaults &faults,
                                QTcpSocket *socket) const
{
    std::optional<HttpAnswer> answer = faultAnswer(faults);
    // A fault answer skips route(), so the request has no effect on the service. A garbled one is
    // routed first: its changes stay and only the reply is lost.
    if (!answer)
        answer = route(request, faults);
    if (faults.garbled)
        answer = HttpAnswer::bytes(200, "text/xml; charset=utf-8", Answer::brokenDocument());
    AnswerSender::send(socket, std::move(*answer), request.closeAfterAnswer,
                       {faults.dropAfter, faults.stall, faults.bytesPerSecond});
}

HttpAnswer RequestDispatcher::route(const IncomingRequest &request, const AppliedFaults &faults) const
{
    if (request.path.startsWith(apiPrefix))
        return m_api.answer(request, request.path.mid(apiPrefix.size()), m_base);
    if (request.path.startsWith(mediaPrefix))
        return m_media.answer(request, request.path.mid(mediaPrefix.size()), faults);
    // Where the redirect fault sends a media request; never faulted as media/.
    if (request.path.startsWith(movedPrefix))
        return m_media.answer(request, request.path.mid(movedPrefix.size()), faults);
    if (request.path == u"image.php"_s)
        return m_images.answer(request);
    if (request.path.startsWith(u"advert/"_s))
        return HttpAnswer::text(200, u"The advertiser's page for %1"_s.arg(request.path.mid(7)));
    if (request.path.isEmpty())
        return HttpAnswer::text(200, u"norvi-devservice: the API is below api/"_s);
    return HttpAnswer::text(404, u"not found"_s);
}
