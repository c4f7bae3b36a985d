#pragma once

#include "HttpAnswer.h"

#include <functional>

class FaultTable;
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
class ControlApi
{
public:
    ControlApi(FaultTable &faults, SmsOutbox &sms, PurchaseStore &purchases, NetworkIdentity &network,
               std::function<void()> resetState)
        : m_faults(faults), m_sms(sms), m_purchases(purchases), m_network(network),
          m_resetState(std::move(resetState)) {}

    HttpAnswer answer(const IncomingRequest &request, const QString &command);

private:
    HttpAnswer listFaults() const;
    HttpAnswer lastCode(const IncomingRequest &request) const;
    HttpAnswer expire(const IncomingRequest &request);

    FaultTable &m_faults;
    SmsOutbox &m_sms;
    PurchaseStore &m_purchases;
    NetworkIdentity &m_network;
    std::function<void()> m_resetState;
};
