#pragma once

#include <QSqlDatabase>
#include <QString>

// The service's SQLite file: users, tokens, purchases, grants and pending codes.
class StateDatabase
{
public:
    // Opens (and with reset first deletes) stateDir/devservice.db and creates the tables.
    bool open(const QString &stateDir, bool reset, QString *error);
    // Empties every table; the caller seeds again.
    void clear();
    QSqlDatabase connection() const { return QSqlDatabase::database(connectionName()); }
    static QString connectionName() { return QStringLiteral("norvi-devservice"); }

private:
    bool createTables(QString *error);
};
