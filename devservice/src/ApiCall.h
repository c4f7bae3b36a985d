#pragma once

#include "IncomingRequest.h"
#include "UserAccount.h"

#include <QStringList>
#include <optional>

// One API request as a handler sees it: its variables (body, then query), the
// values taken from its path, and the user its token names (none for a visitor).
class ApiCall
{
public:
    ApiCall(const IncomingRequest &request, QStringList captures, QString base)
        : m_request(request), m_captures(std::move(captures)), m_base(std::move(base)) {}

    // The trimmed value of a variable, empty when absent.
    QString var(const QString &name) const { return m_request.form.text(name); }
    // The value exactly as sent (passwords keep their spaces).
    QString raw(const QString &name) const { return m_request.form.value(name); }
    bool has(const QString &name) const { return m_request.form.has(name); }
    QByteArray header(const QByteArray &lowerCaseName) const { return m_request.header(lowerCaseName); }
    // The n-th value taken from the path (ids, page numbers), already checked by the router.
    QString capture(int n) const { return m_captures.value(n); }
    int number(int n) const { return m_captures.value(n).toInt(); }

    // The base address B, ending in '/'.
    QString base() const { return m_base; }
    QString mediaUrl(const QString &name) const { return m_base + QStringLiteral("media/") + name; }
    QString imageUrl(const QString &folder, const QString &name, int width, int height) const;
    // The advert platform: "Android", "iOS" or "Desktop" (Android for anything else).
    QString platform() const;

    const std::optional<UserAccount> &user() const { return m_user; }
    void setUser(std::optional<UserAccount> user) { m_user = std::move(user); }
    QString token() const { return var(QStringLiteral("token")); }

private:
    const IncomingRequest &m_request;
    QStringList m_captures;
    QString m_base;
    std::optional<UserAccount> m_user;
};
