#pragma once

#include "HttpAnswer.h"
#include "XmlElement.h"

#include <QList>
#include <QRegularExpression>
#include <functional>
#include <optional>

class ApiCall;
class UserStore;
struct IncomingRequest;

// Routes B + "api/" + path to its handler. Patterns name their path values:
// {id} and {page} are positive whole numbers, {uid} a user id or "undefined",
// {phone} digits; a value of the wrong form is refused before the handler runs.
class ApiRouter
{
public:
    enum Check {
        NoCheck = 0,
        Version = 1,    // refuse with "UPGRADE REQUIRED" when `version` is older than served
        Token = 2,      // name the token's user; refuse an unknown token with "INVALID_TOKEN"
        Get = 4,        // answered for GET (the others only for POST)
    };
    using Handler = std::function<XmlElement(ApiCall &)>;

    ApiRouter(const UserStore &users, QString minimumVersion)
        : m_users(users), m_minimumVersion(std::move(minimumVersion)) {}

    void add(const QString &pattern, int checks, Handler handler);
    // The answer for a path below "api/" (without its query).
    HttpAnswer answer(const IncomingRequest &request, const QString &apiPath, const QString &base) const;

    static HttpAnswer xml(const XmlElement &document, int status = 200);
    // True when version (e.g. "1.1.58") is at least minimum; a malformed version is older.
    static bool isServed(const QString &version, const QString &minimum);

private:
    struct Route
    {
        QRegularExpression expression;
        QStringList kinds;
        int checks = NoCheck;
        Handler handler;
    };
    static bool fits(const QString &kind, const QString &value);
    std::optional<XmlElement> refusalBeforeHandler(const Route &route, ApiCall &call) const;

    const UserStore &m_users;
    QString m_minimumVersion;
    QList<Route> m_routes;
};
