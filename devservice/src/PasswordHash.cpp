/*
 * Derives and checks salted hashes of secrets and makes salts, tokens and digit codes from the
 * system's random generator. matches() repeats the derivation, so it needs the same salt that
 * produced the hash.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

// derive() returns only the key bytes, so changing either constant makes hashes derived earlier
// stop matching.
constexpr int iterations = 20000;
constexpr int keyLength = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

QByteArray PasswordHash::newSalt()
{
    return randomBytes(16);
}

QByteArray PasswordHash::derive(const QString &secret, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt,
                                              iterations, keyLength);
}

bool PasswordHash::matches(const QString &secret, const QByteArray &salt, const QByteArray &hash)
{
    const QByteArray candidate = derive(secret, salt);
    if (candidate.size() != hash.size() || hash.isEmpty())
        return false;
    // Differences are gathered over all bytes instead of stopping at the first, so the loop's time
    // does not show where they differ.
    char difference = 0;
    for (qsizetype i = 0; i < hash.size(); ++i)
        difference |= candidate[i] ^ hash[i];
    return difference == 0;
}

QByteArray PasswordHash::tokenDigest(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString PasswordHash::randomToken()
{
    // 24 random bytes become 48 hex characters.
    return QString::fromLatin1(randomBytes(24).toHex());
}

QString PasswordHash::randomDigits(int count)
{
    QString digits;
    // Digits are joined as text, so leading zeros are kept.
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return digits;
}
