#pragma once

#include "PendingCode.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>

// Codes sent to phones, kept only as salted hashes. purpose is "verify" or "reset".
class PhoneCodes
{
public:
    explicit PhoneCodes(QSqlDatabase database) : m_database(std::move(database)) {}

    // Stores a new code for the number (replacing an older one) and returns it.
    QString issue(const QString &purpose, const PendingCode &pending);
    // Records a number as verified without any code (seeded sample data).
    void addVerified(const QString &purpose, const PendingCode &pending);
    std::optional<PendingCode> find(const QString &purpose, const QString &phone) const;
    // The most recent pending code of a number as typed, or of its international form.
    std::optional<PendingCode> findTyped(const QString &purpose, const QString &typed) const;
    bool check(const QString &purpose, const QString &phone, const QString &code) const;
    void markVerified(const QString &purpose, const QString &phone);
    void remove(const QString &purpose, const QString &phone);

private:
    QSqlQuery runForNumber(const QString &sql, const QString &purpose, const QString &phone) const;
    std::optional<PendingCode> select(const QString &condition, const QString &purpose,
                                      const QString &value) const;

    QSqlDatabase m_database;
};
