/*
 * Creates and empties the SQLite file that keeps the service's state between runs. Opening
 * registers a named connection, which connection() then looks up by name, so open has to succeed
 * before createTables or clear is used. The table list and the schema below describe the same five
 * tables.
 */
#include "StateDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tables that clear empties; a table added to the schema has to be named here too, or its rows
// outlive a reset.
const QStringList tables{u"users"_s, u"tokens"_s, u"purchases"_s, u"grants"_s, u"phone_codes"_s};

// IF NOT EXISTS lets each start run all of this on a kept file. It also means that a changed
// column does not reach a table that already exists; that takes a start with reset.
const QStringList schema{
    u"CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT UNIQUE, "
    "phone TEXT UNIQUE, first_name TEXT, last_name TEXT, gender TEXT, password_hash BLOB, "
    "password_salt BLOB, is_facebook INTEGER NOT NULL DEFAULT 0, force_update INTEGER NOT NULL DEFAULT 0, "
    "balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0))"_s,
    u"CREATE TABLE IF NOT EXISTS tokens (token_digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL)"_s,
    u"CREATE TABLE IF NOT EXISTS purchases (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, "
    "movie_id INTEGER NOT NULL, product_id INTEGER NOT NULL, type_name TEXT NOT NULL, file_type TEXT, "
    "expires TEXT, views INTEGER NOT NULL DEFAULT 0, max_views INTEGER NOT NULL DEFAULT 0, "
    "completed INTEGER NOT NULL DEFAULT 0)"_s,
    u"CREATE TABLE IF NOT EXISTS grants (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, "
    "kind TEXT NOT NULL, item_id INTEGER NOT NULL, file_type TEXT, completed INTEGER NOT NULL DEFAULT 0)"_s,
    u"CREATE TABLE IF NOT EXISTS phone_codes (purpose TEXT NOT NULL, phone TEXT NOT NULL, "
    "national TEXT, country_id TEXT, code_salt BLOB, code_hash BLOB, verified INTEGER NOT NULL DEFAULT 0, "
    "password_salt BLOB, password_hash BLOB, PRIMARY KEY (purpose, phone))"_s,
};

} // namespace

bool StateDatabase::open(const QString &stateDir, bool reset, QString *error)
{
    if (!QDir().mkpath(stateDir)) {
        *error = u"cannot create the state folder %1"_s.arg(stateDir);
        return false;
    }
    const QString fileName = QDir(stateDir).filePath(u"devservice.db"_s);
    // The file is removed before a connection opens it; a missing file is no error.
    if (reset && QFile::exists(fileName) && !QFile::remove(fileName)) {
        *error = u"cannot remove %1"_s.arg(fileName);
        return false;
    }
    QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName());
    database.setDatabaseName(fileName);
    if (!database.open()) {
        *error = database.lastError().text();
        return false;
    }
    return createTables(error);
}

bool StateDatabase::createTables(QString *error)
{
    QSqlQuery query(connection());
    for (const QString &statement : schema) {
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

void StateDatabase::clear()
{
    QSqlQuery query(connection());
    for (const QString &table : tables)
        query.exec(u"DELETE FROM "_s + table);
    // SQLite keeps the AUTOINCREMENT counters in this table. Without this step the users seeded
    // after a clear would get higher ids than those in a fresh file.
    query.exec(u"DELETE FROM sqlite_sequence"_s);
}
