/*
 * Sends requests and sorts each finished reply into an answer, a failure with a cause, or a
 * dropped body. The send method files the reply in m_inFlight and connects it to finish, which
 * takes it out again, checks that somebody still wants it, then judges transport, HTTP status and
 * XML in that order. The methods for giving up reads work on the same table, and fail publishes
 * the cause for the length of the handler call.
 */
#include "ServiceClient.h"

#include "AnswerLimits.h"
#include "BoundedReply.h"
#include "core/Logging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// A reply the user gave up: whatever it brings is dropped.
const char *const givenUpProperty = "norviGivenUp";

// Failures that come before any byte of the request could reach the service.
bool neverConnected(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
}
}

ServiceClient::ServiceClient(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

// Under the user-verified policy Qt follows a redirect only after redirectAllowed is emitted. A
// POST answered with 302 is aborted here; finish then sees an error with a status below 400 and
// reports a connection failure. A 307 for the same POST goes on, unless it leads from https to
// another scheme.
static void vetRedirect(QNetworkReply *reply, bool isGet, const QUrl &target)
{
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool keepsForm = isGet || code == 307 || code == 308;
    const bool downgrade = reply->url().scheme() == QLatin1String("https")
                           && target.scheme() != QLatin1String("https");
    if (keepsForm && !downgrade) {
        emit reply->redirectAllowed();
        return;
    }
    qCWarning(lcApi) << "redirect refused, HTTP" << code << "to" << target.host();
    reply->abort();
}

// One request that changes something makes the result false at once. With nothing in flight, or
// only requests nobody waits for, it is false too, since there is no wait to give up.
bool ServiceClient::onlyReadsInFlight() const
{
    bool anyRead = false;
    for (const Endpoint endpoint : m_inFlight) {
        if (Endpoints::waitsForNobody(endpoint))
            continue;
        if (!Endpoints::onlyReads(endpoint))
            return false;
        anyRead = true;
    }
    return anyRead;
}

int ServiceClient::giveUpReads(std::optional<Endpoint> only)
{
    // The replies are collected first because an abort can run finish at once, and finish removes
    // entries from m_inFlight, which would upset an iteration over it.
    QList<QNetworkReply *> givenUp;
    for (auto request = m_inFlight.cbegin(); request != m_inFlight.cend(); ++request)
        if (Endpoints::onlyReads(request.value()) && (only ? *only == request.value()
                                                           : !Endpoints::waitsForNobody(request.value())))
            givenUp.append(request.key());
    // Marked before the abort, which may finish the reply at once.
    for (QNetworkReply *reply : givenUp) {
        qCDebug(lcApi).noquote() << "given up:" << Endpoints::described(m_inFlight.value(reply));
        reply->setProperty(givenUpProperty, true);
        reply->abort();
    }
    return int(givenUp.size());
}

void ServiceClient::send(Endpoint endpoint, const QStringList &pathValues, const FormBody &form,
                         QObject *context, AnswerHandler onAnswer, FailureHandler onFailure)
{
    const bool isGet = Endpoints::isGet(endpoint);
    QNetworkRequest request = BoundedReply::request(QUrl(m_api + Endpoints::path(endpoint, pathValues)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    qCDebug(lcApi).noquote() << (isGet ? "GET" : "POST") << Endpoints::described(endpoint);

    QNetworkReply *reply = nullptr;
    if (isGet) {
        reply = m_network->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network->post(request, form.encoded());
    }
    BoundedReply::limit(reply, AnswerLimits::maxAnswerBytes);
    m_inFlight.insert(reply, endpoint);
    connect(reply, &QNetworkReply::redirected, reply, [reply, isGet](const QUrl &target) {
        vetRedirect(reply, isGet, target);
    });
    // The connection below belongs to the client, so it outlives the context object; the guarded
    // pointer turns null when that object is destroyed, and finish then runs no handler.
    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, endpoint, guard, onAnswer = std::move(onAnswer), onFailure = std::move(onFailure)] {
                finish(reply, endpoint, guard, onAnswer, onFailure);
            });
}

void ServiceClient::fail(Failure cause, const FailureHandler &onFailure, bool mayHaveReached)
{
    if (!onFailure)
        return;
    // The cause is set only around the call, so a handler has to read it before it returns; a
    // callback it schedules for later would find the defaults again.
    m_failureCause = cause;
    m_failureMayHaveReached = mayHaveReached;
    onFailure();
    m_failureCause = Failure::Connection;
    m_failureMayHaveReached = false;
}

void ServiceClient::finish(QNetworkReply *reply, Endpoint endpoint, QPointer<QObject> context,
                           const AnswerHandler &onAnswer, const FailureHandler &onFailure)
{
    // Deletion is deferred because this runs inside the reply's own finished signal and the body
    // is still to be read.
    reply->deleteLater();
    // Taken out before any handler runs and before the early return, so that a handler asking what
    // is in flight does not count this request, and a given-up one leaves no dangling key.
    m_inFlight.remove(reply);
    if (!context || reply->property(givenUpProperty).toBool())
        return;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt reports an error for 4xx and 5xx too, but their body may be a service answer, so those
    // are left to the check further down. With no HTTP response the status reads as 0, so a
    // refused connection counts as a transport failure; a reply that was cut counts as one
    // whatever its status.
    const bool transportFailed = BoundedReply::wasCut(reply)
                                 || (reply->error() != QNetworkReply::NoError && httpStatus < 400);
    const bool httpFailed = httpStatus >= 300;

    if (transportFailed) {
        qCDebug(lcApi) << "connection failure:" << reply->error() << (BoundedReply::wasCut(reply) ? "(cut)" : "");
        fail(Failure::Connection, onFailure, !neverConnected(reply->error()));
        return;
    }
    const std::optional<ServiceAnswer> answer = ServiceAnswer::parse(reply->readAll());
    // A 503 with an HTML error page ends here as a server error, while a 403 whose XML has a
    // status word passes on to onAnswer.
    if (httpFailed && (!answer || answer->status().isEmpty())) {
        qCDebug(lcApi) << "HTTP" << httpStatus << "without a service answer";
        // A redirect that was not followed never reached an answer.
        fail(httpStatus >= 400 ? Failure::ServerError : Failure::Connection, onFailure);
        return;
    }
    if (!answer) {
        qCWarning(lcApi) << "answer is not well-formed XML, dropped";
        emit answerDropped();
        // An endpoint that should fail but was given no failure handler falls through to the hook,
        // so the broken answer still gets a reaction.
        if (Endpoints::failsOnBrokenAnswer(endpoint) && onFailure)
            fail(Failure::BrokenAnswer, onFailure);
        else if (m_onMalformed)
            m_onMalformed();
        return;
    }
    onAnswer(*answer);
}
