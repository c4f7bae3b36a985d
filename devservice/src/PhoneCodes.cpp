/*
 * Stores at most one answer per lookup for codes sent to phones, in the phone_codes table, keyed
 * by purpose and phone. A row starts in issue with verified at 0, check compares a typed code with
 * its salted hash, markVerified sets the flag and remove deletes the row. check does not change
 * the row, so callers decide what follows a match. The lookups return the phone, flag and password
 * fields but not the code's salt or hash.
 */
#include "PhoneCodes.h"

#include "PasswordHash.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

QString PhoneCodes::issue(const QString &purpose, const PendingCode &pending)
{
    // The plain digits leave this method only as the return value. The row gets a hash made with a
    // fresh salt, so the code cannot be read back later.
    const QString code = PasswordHash::randomDigits(6);
    const QByteArray salt = PasswordHash::newSalt();
    QSqlQuery query(m_database);
    query.prepare(u"INSERT OR REPLACE INTO phone_codes (purpose, phone, national, country_id, code_salt, "
                  "code_hash, verified, password_salt, password_hash) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"_s);
    // The values must follow the column order. verified is the literal 0 in the SQL, so eight
    // values fill nine columns and a reissued code has to be verified anew.
    for (const QVariant &value : QVariantList{purpose, pending.phone, pending.national, pending.countryId,
                                              salt, PasswordHash::derive(code, salt),
                                              pending.passwordSalt, pending.passwordHash})
        query.addBindValue(value);
    query.exec();
    return code;
}

void PhoneCodes::addVerified(const QString &purpose, const PendingCode &pending)
{
    QSqlQuery query(m_database);
    // The code and password columns are left out, so the row carries no code that could be
    // checked.
    query.prepare(u"INSERT OR REPLACE INTO phone_codes (purpose, phone, national, country_id, verified) "
                  "VALUES (?, ?, ?, ?, 1)"_s);
    for (const QVariant &value : QVariantList{purpose, pending.phone, pending.national, pending.countryId})
        query.addBindValue(value);
    query.exec();
}

std::optional<PendingCode> PhoneCodes::select(const QString &condition, const QString &purpose,
                                              const QString &value) const
{
    // condition is one of this class's own clauses, never text from a request.
    QSqlQuery query(m_database);
    // The newest row wins when several match, which matters for national: the same typed number
    // can occur under different countries.
    query.prepare(u"SELECT phone, national, country_id, verified, password_salt, password_hash "
                  "FROM phone_codes WHERE purpose = ? AND "_s + condition + u" ORDER BY rowid DESC LIMIT 1"_s);
    query.addBindValue(purpose);
    query.addBindValue(value);
    // A failed query and a missing row look the same to callers.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return PendingCode{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toBool(), query.value(4).toByteArray(), query.value(5).toByteArray()};
}

std::optional<PendingCode> PhoneCodes::find(const QString &purpose, const QString &phone) const
{
    return select(u"phone = ?"_s, purpose, phone);
}

std::optional<PendingCode> PhoneCodes::findTyped(const QString &purpose, const QString &typed) const
{
    // The international form is tried first, so an exact phone match wins over a row whose typed
    // form happens to be equal.
    if (auto exact = find(purpose, typed))
        return exact;
    return select(u"national = ?"_s, purpose, typed);
}

// Runs a statement about one number's code; sql binds the purpose and then
// the phone.
QSqlQuery PhoneCodes::runForNumber(const QString &sql, const QString &purpose, const QString &phone) const
{
    QSqlQuery query(m_database);
    query.prepare(sql);
    query.addBindValue(purpose);
    query.addBindValue(phone);
    query.exec();
    return query;
}

bool PhoneCodes::check(const QString &purpose, const QString &phone, const QString &code) const
{
    QSqlQuery query = runForNumber(u"SELECT code_salt, code_hash FROM phone_codes WHERE purpose = ? AND phone = ?"_s,
                                   purpose, phone);
    // The helper hands back the query and not the result of exec, so isActive tells here whether
    // the statement ran.
    if (!query.isActive() || !query.next())
        return false;
    return PasswordHash::matches(code, query.value(0).toByteArray(), query.value(1).toByteArray());
}

void PhoneCodes::markVerified(const QString &purpose, const QString &phone)
{
    runForNumber(u"UPDATE phone_codes SET verified = 1 WHERE purpose = ? AND phone = ?"_s, purpose, phone);
}

void PhoneCodes::remove(const QString &purpose, const QString &phone)
{
    runForNumber(u"DELETE FROM phone_codes WHERE purpose = ? AND phone = ?"_s, purpose, phone);
}
