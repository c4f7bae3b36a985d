#pragma once

#include "Endpoints.h"
#include "FormBody.h"
#include "ServiceAnswer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The one path by which every request reaches the web service.
//
// Exactly one thing happens per request, on the event thread, whenever its
// reply arrives, unless the user gave the request up (giveUpReads):
// - a well-formed XML answer goes to onAnswer, which reacts to its status;
// - a body that is not well-formed XML runs the malformed-answer hook (which
//   removes the busy indicator) and is dropped without a message, except
//   for a browsing request or the home feed (Endpoints::failsOnBrokenAnswer),
//   where it is a failure;
// - a connection failure goes to onFailure (nothing when it is empty).
// While onFailure runs, failureCause() says why the request failed, so
// that a server in trouble is not reported as a lost connection.
//
// HTTP error statuses: a 4xx or 5xx reply whose body is a service answer with
// a status word is that answer, so the service's own wording of a refusal
// reaches the user; any other HTTP error goes to onFailure as a server error.
//
// Redirects: a POST is followed only through 307 and 308, which keep the
// method and the form; a 301, 302 or 303 would turn it into a bodiless GET, so
// it is not followed and counts as a connection failure. The GET follows any
// redirect. No redirect may go from https to http.
//
// Bounds (AnswerLimits): a request that stalls or runs past its deadline, and
// an answer longer than maxAnswerBytes, is a connection failure; an answer
// nested deeper than maxElementDepth is not well-formed for the app.
class ServiceClient : public QObject
{
    Q_OBJECT
public:
    using AnswerHandler = std::function<void(const ServiceAnswer &)>;
    using FailureHandler = std::function<void()>;

    // Why a request failed.
    enum class Failure {
        Connection,   // refused, unreachable, stalled, cut off, redirected away
        ServerError,  // an HTTP error status without a service answer
        BrokenAnswer, // a browsing or home answer that is not well-formed XML
    };

    explicit ServiceClient(QNetworkAccessManager *network, QObject *parent = nullptr);

    void setApiBase(const QString &api) { m_api = api; }
    QString apiBase() const { return m_api; }
    void setMalformedAnswerHook(std::function<void()> hook) { m_onMalformed = std::move(hook); }

    // context: when it is destroyed before the reply arrives, no handler runs.
    void send(Endpoint endpoint, const QStringList &pathValues, const FormBody &form,
              QObject *context, AnswerHandler onAnswer, FailureHandler onFailure);

    QNetworkAccessManager *network() const { return m_network; }

    // Requests are in flight and every one of them only reads
    // (Endpoints::onlyReads): a wait for them may be given up. The reads the
    // app makes for itself (Endpoints::waitsForNobody) are not counted.
    bool onlyReadsInFlight() const;
    // Gives up every request in flight that only reads: it is aborted, and
    // none of its handlers runs, whatever may still arrive. A request that
    // changes something is never given up, nor, unless only names it, a read
    // no wait is for. Returns how many were given up.
    // With only set, only the requests to that endpoint.
    int giveUpReads(std::optional<Endpoint> only = std::nullopt);

    // The cause of the failure whose handler runs now (Connection outside one).
    Failure failureCause() const { return m_failureCause; }
    // Whether the request whose failure handler runs now may have reached
    // the service: only a connection never made (refused, no such host)
    // surely did not, so what a request that changes something did is not
    // known after any other failure.
    bool failureMayHaveReachedService() const { return m_failureMayHaveReached; }

signals:
    // An answer was dropped as not well-formed (or too deep) XML.
    void answerDropped();

private:
    void finish(QNetworkReply *reply, Endpoint endpoint, QPointer<QObject> context, const AnswerHandler &onAnswer,
                const FailureHandler &onFailure);
    void fail(Failure cause, const FailureHandler &onFailure, bool mayHaveReached = true);

    QNetworkAccessManager *m_network;
    // The requests sent and not yet finished, with what they ask for.
    QHash<QNetworkReply *, Endpoint> m_inFlight;
    QString m_api;
    std::function<void()> m_onMalformed;
    Failure m_failureCause = Failure::Connection;
    bool m_failureMayHaveReached = false;
};
