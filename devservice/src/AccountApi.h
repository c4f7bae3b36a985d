#pragma once

#include "XmlElement.h"

class ApiCall;
class ApiRouter;
struct ServiceContext;
struct UserAccount;

// Login, Facebook login, password recovery and change, and profile completion.
class AccountApi
{
public:
    explicit AccountApi(ServiceContext &context) : m_context(context) {}
    void addRoutes(ApiRouter &router);

    // A successful answer that logs the account in: a new token and the user record.
    static XmlElement loggedIn(ServiceContext &context, const UserAccount &account, const QString &caption,
                               const QString &message);

private:
    XmlElement login(ApiCall &call);
    XmlElement facebookLogin(ApiCall &call);
    XmlElement recoverPassword(ApiCall &call);
    XmlElement activateNewPassword(ApiCall &call);
    XmlElement changePassword(ApiCall &call);
    XmlElement updateProfile(ApiCall &call);

    ServiceContext &m_context;
};
