#pragma once

#include <QByteArray>
#include <QString>

// Salted PBKDF2-SHA256 hashes of passwords and codes; nothing secret is kept in the clear.
class PasswordHash
{
public:
    static QByteArray newSalt();
    static QByteArray derive(const QString &secret, const QByteArray &salt);
    static bool matches(const QString &secret, const QByteArray &salt, const QByteArray &hash);
    // A one-way digest for random tokens, which need no salt or stretching.
    static QByteArray tokenDigest(const QString &token);
    static QString randomToken();
    static QString randomDigits(int count);
};
