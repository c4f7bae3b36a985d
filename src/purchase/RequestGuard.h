#pragma once

#include "api/ServiceClient.h"
#include "core/Overlays.h"

#include <memory>

// One request of a flow at a time, whatever the screen shows meanwhile. A
// request is under way from its send until its answer or failure is being
// handled, or until it ends unanswered (a dropped answer, a context gone):
// the handlers' hold on it is what keeps it under way, so no path leaves it
// stuck, and no other flow's answer or box can end it early. The request's
// own wait on the busy indicator ends with it.
class RequestGuard
{
public:
    bool isUnderWay() const
    {
        const std::shared_ptr<Ticket> ticket = m_ticket.lock();
        return ticket && !ticket->ended;
    }

    // Sends the request under this guard with busyText as its own wait; a
    // charge's (or grant's) wait shows above every other until it ends.
    void send(ServiceClient &service, Overlays &overlays, Endpoint endpoint, const QStringList &pathValues,
              const FormBody &form, const QString &busyText, Overlays::WaitKind kind, QObject *context,
              ServiceClient::AnswerHandler onAnswer, ServiceClient::FailureHandler onFailure)
    {
        auto ticket = std::make_shared<Ticket>();
        ticket->wait = overlays.holdBusy(busyText, kind);
        m_ticket = ticket;
        service.send(endpoint, pathValues, form, context,
                     [ticket, onAnswer = std::move(onAnswer)](const ServiceAnswer &answer) {
                         ticket->end();
                         onAnswer(answer);
                     },
                     [ticket, onFailure = std::move(onFailure)] {
                         ticket->end();
                         onFailure();
                     });
    }

private:
    struct Ticket
    {
        BusyWait wait;
        bool ended = false;
        void end()
        {
            ended = true;
            wait.end();
        }
    };
    std::weak_ptr<Ticket> m_ticket;
};
