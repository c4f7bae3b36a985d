#pragma once

#include "XmlElement.h"

#include <optional>

class ApiCall;
class ApiRouter;
class NetworkIdentity;
struct Country;
struct PendingCode;
struct ServiceContext;

// Registration: pre-registration, mobile number submission, verification,
// resend and change of the number, and the join request that makes the account.
class RegistrationApi
{
public:
    RegistrationApi(ServiceContext &context, NetworkIdentity &network) : m_context(context), m_network(network) {}
    void addRoutes(ApiRouter &router);

private:
    XmlElement preRegister(ApiCall &call);
    XmlElement submitNumber(ApiCall &call);
    XmlElement verifyNumber(ApiCall &call);
    XmlElement resendCode(ApiCall &call);
    XmlElement changeNumber(ApiCall &call);
    XmlElement join(ApiCall &call);

    // The international number a join registers, or a refusal.
    std::optional<XmlElement> joinPhone(ApiCall &call, QString *phone);
    std::optional<XmlElement> joinCredentials(ApiCall &call);
    std::optional<PendingCode> pendingFor(const QString &typed) const;
    void sendCode(const PendingCode &pending, const QString &method);
    QString networkNumber(const ApiCall &call) const;

    ServiceContext &m_context;
    NetworkIdentity &m_network;
};
