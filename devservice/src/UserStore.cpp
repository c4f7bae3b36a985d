/*
 * Keeps users, password hashes and login tokens in the SQLite tables, with values bound to
 * prepared statements. Lookups by id, e-mail and phone meet in findOne, and a token is first
 * resolved to a user id. Passwords are stored as a salt and a derived hash, and tokens as digests.
 * E-mail addresses are lowered both when written and when looked up, so their case does not
 * matter.
 */
#include "UserStore.h"

#include "PasswordHash.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

// The email and phone columns are UNIQUE, and SQLite lets many rows hold NULL there but only one
// hold an empty string. Without this a second account without an e-mail address would be refused.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Reads by position, so the order here must match the column list of the SELECT in findOne. The
// query must already stand on a row.
UserAccount readUser(const QSqlQuery &query)
{
    UserAccount user;
    user.id = query.value(0).toInt();
    user.email = query.value(1).toString();
    user.phone = query.value(2).toString();
    user.firstName = query.value(3).toString();
    user.lastName = query.value(4).toString();
    user.gender = query.value(5).toString();
    user.isFacebook = query.value(6).toBool();
    user.forceUpdate = query.value(7).toBool();
    user.balance = query.value(8).toLongLong();
    return user;
}

} // namespace

int UserStore::create(const NewUser &user)
{
    QSqlQuery query(m_database);
    query.prepare(u"INSERT INTO users (email, phone, first_name, last_name, gender, password_hash, "
                  "password_salt, is_facebook, force_update, balance) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const QByteArray salt = PasswordHash::newSalt();
    query.addBindValue(nullIfEmpty(user.email.toLower()));
    query.addBindValue(nullIfEmpty(user.phone));
    query.addBindValue(user.firstName);
    query.addBindValue(user.lastName);
    query.addBindValue(user.gender);
    // An account without a password gets an empty hash beside its fresh salt, until setPassword or
    // setPasswordHash replaces both.
    query.addBindValue(user.password.isEmpty() ? QByteArray() : PasswordHash::derive(user.password, salt));
    query.addBindValue(salt);
    query.addBindValue(int(user.isFacebook));
    query.addBindValue(int(user.forceUpdate));
    query.addBindValue(user.balance);
    // A taken e-mail or phone breaks a UNIQUE constraint and ends here; AUTOINCREMENT ids start at
    // 1, so 0 cannot be mistaken for a user.
    if (!query.exec())
        return 0;
    return query.lastInsertId().toInt();
}

std::optional<UserAccount> UserStore::findOne(const QString &column, const QVariant &value) const
{
    // column is one of this class's own names, never text from a request.
    QSqlQuery query(m_database);
    // A column name cannot be a bound parameter, so it is joined into the text; the value is
    // bound. Columns 0 to 8 are the ones readUser expects.
    query.prepare(u"SELECT id, email, phone, first_name, last_name, gender, is_facebook, force_update, "
                  "balance FROM users WHERE "_s + column + u" = ?"_s);
    query.addBindValue(value);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return readUser(query);
}

std::optional<UserAccount> UserStore::byId(int id) const
{
    return findOne(u"id"_s, id);
}

std::optional<UserAccount> UserStore::byEmail(const QString &email) const
{
    return email.isEmpty() ? std::nullopt : findOne(u"email"_s, email.toLower());
}

std::optional<UserAccount> UserStore::byPhone(const QString &phone) const
{
    // An empty phone is stored as NULL, which no equality test matches, so the query is spared.
    return phone.isEmpty() ? std::nullopt : findOne(u"phone"_s, phone);
}

// Two steps: the digest of the token gives the user id, then byId reads the user. A token whose
// user is gone gives nullopt as well.
std::optional<UserAccount> UserStore::byToken(const QString &token) const
{
    if (token.isEmpty())
        return std::nullopt;
    QSqlQuery query(m_database);
    query.prepare(u"SELECT user_id FROM tokens WHERE token_digest = ?"_s);
    query.addBindValue(QString::fromLatin1(PasswordHash::tokenDigest(token)));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return byId(query.value(0).toInt());
}

// Only the digest goes into the table, so the returned text cannot be read back later. Earlier
// tokens of the user stay valid, as user_id is not unique there.
QString UserStore::issueToken(int userId)
{
    const QString token = PasswordHash::randomToken();
    QSqlQuery query(m_database);
    query.prepare(u"INSERT INTO tokens (token_digest, user_id) VALUES (?, ?)"_s);
    query.addBindValue(QString::fromLatin1(PasswordHash::tokenDigest(token)));
    query.addBindValue(userId);
    query.exec();
    return token;
}

bool UserStore::checkPassword(int userId, const QString &password) const
{
    QSqlQuery query(m_database);
    query.prepare(u"SELECT password_salt, password_hash FROM users WHERE id = ?"_s);
    query.addBindValue(userId);
    if (!query.exec() || !query.next())
        return false;
    return PasswordHash::matches(password, query.value(0).toByteArray(), query.value(1).toByteArray());
}

// Draws a new salt for each change, so the same password set twice does not repeat the stored
// hash.
void UserStore::setPassword(int userId, const QString &password)
{
    const QByteArray salt = PasswordHash::newSalt();
    setPasswordHash(userId, salt, PasswordHash::derive(password, salt));
}

// Takes a hash that was already derived. Salt and hash must belong together, so both change in one
// statement.
void UserStore::setPasswordHash(int userId, const QByteArray &salt, const QByteArray &hash)
{
    QSqlQuery query(m_database);
    query.prepare(u"UPDATE users SET password_salt = ?, password_hash = ? WHERE id = ?"_s);
    query.addBindValue(salt);
    query.addBindValue(hash);
    query.addBindValue(userId);
    query.exec();
}

// Clears force_update along with storing the names, which marks the profile as done; the password
// follows in an update of its own.
void UserStore::completeProfile(int userId, const QString &firstName, const QString &lastName,
                                const QString &gender, const QString &password)
{
    QSqlQuery query(m_database);
    query.prepare(u"UPDATE users SET first_name = ?, last_name = ?, gender = ?, force_update = 0 "
                  "WHERE id = ?"_s);
    query.addBindValue(firstName);
    query.addBindValue(lastName);
    query.addBindValue(gender);
    query.addBindValue(userId);
    query.exec();
    setPassword(userId, password);
}

bool UserStore::charge(int userId, qint64 amount)
{
    QSqlQuery query(m_database);
    // The test and the subtraction are one statement, so nothing can spend the balance between
    // them. With 50000 in the wallet, a charge of 20000 leaves 30000 and changes one row; a charge
    // of 70000 matches no row and gives false, as does an unknown id.
    query.prepare(u"UPDATE users SET balance = balance - ? WHERE id = ? AND balance >= ?"_s);
    query.addBindValue(amount);
    query.addBindValue(userId);
    query.addBindValue(amount);
    return query.exec() && query.numRowsAffected() == 1;
}
