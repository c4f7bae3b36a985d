#pragma once

#include "HttpAnswer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Catalogue;
class FaultTable;
class PushChannel;
class NetworkIdentity;
class PurchaseStore;
class SmsOutbox;
struct IncomingRequest;

// B + "_control/...": the commands tests use to drive the service. Answers are
// plain text: "ok", or the reason a command was refused with HTTP 400.
//   fault   path=PREFIX kind=KIND [value=V] [times=N]
//   clear   removes every fault
//   reset   removes every fault and restores the seeded state
//   faults  lists the faults in force
//   codes   ?phone=NUMBER: the last code sent to that number
//   msisdn  number=N: the subscriber number pre-registration reports (empty for none)
//   expire  purchase_id=N: ends a purchase's right to watch now
//   push    id, movie_type, title, artwork, alert, filename, resized_file_url,
//           resolution, click_url: sends a notification to the listening apps
//   facebook_me       the Facebook stand-in's signed-in profile, as JSON
//   facebook_profile  email, first_name, last_name, gender: signs another one in
//   retitle id=N title=T [synopsis=S]: a movie's or trailer's own title (reset restores it)
//   release path=PREFIX: carries out and answers the requests a hold fault
//             keeps whose path starts with PREFIX; answers their count
//   requests  the paths (below B, without their query) of the API requests
//             received since the start or the last reset, one a line, in order
//   variables ?path=api/...: the names of the variables the last request to that path carried
class ControlApi
{
public:
    ControlApi(FaultTable &faults, SmsOutbox &sms, PurchaseStore &purchases, NetworkIdentity &network,
               std::function<void()> resetState)
        : m_faults(faults), m_sms(sms), m_purchases(purchases), m_network(network),
          m_resetState(std::move(resetState)) {}

    HttpAnswer answer(const IncomingRequest &request, const QString &command);
    void setPushChannel(PushChannel *push) { m_push = push; }
    void setCatalogue(Catalogue *catalogue) { m_catalogue = catalogue; }
    // What releases held requests (the dispatcher, which holds them).
    void setRelease(std::function<int(const QString &pathPrefix)> release) { m_release = std::move(release); }
    // An API request arrived: its path and the names of its variables, never
    // their values (queries and bodies may hold passwords and tokens).
    void noteRequest(const QString &path, const QStringList &variableNames)
    {
        m_received.append(path);
        m_lastVariables[path] = variableNames;
    }
    // A media request: its method and path ("HEAD media/sample.mp4").
    void noteMediaRequest(const QString &method, const QString &path)
    {
        m_mediaReceived.append(method + u' ' + path);
    }

private:
    HttpAnswer listFaults() const;
    HttpAnswer lastCode(const IncomingRequest &request) const;
    HttpAnswer expire(const IncomingRequest &request);
    HttpAnswer push(const IncomingRequest &request);
    HttpAnswer facebookMe() const;
    HttpAnswer retitle(const IncomingRequest &request);
    HttpAnswer lastVariables(const IncomingRequest &request) const;

    FaultTable &m_faults;
    SmsOutbox &m_sms;
    PurchaseStore &m_purchases;
    NetworkIdentity &m_network;
    std::function<void()> m_resetState;
    PushChannel *m_push = nullptr;
    Catalogue *m_catalogue = nullptr;
    QStringList m_received;
    QStringList m_mediaReceived;
    std::function<int(const QString &)> m_release;
    // Per API path, the variable names of its last request.
    QMap<QString, QStringList> m_lastVariables;
    // The sample profile the Facebook stand-in has signed in: the seeded
    // Facebook account's.
    QMap<QString, QString> m_facebookProfile{{QStringLiteral("email"), QStringLiteral("fb@norvi.local")},
                                             {QStringLiteral("first_name"), QStringLiteral("Face")},
                                             {QStringLiteral("last_name"), QStringLiteral("Book")},
                                             {QStringLiteral("gender"), QStringLiteral("female")}};
};
