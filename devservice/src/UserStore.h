#pragma once

#include "UserAccount.h"

#include <QSqlDatabase>
#include <optional>

// Users, their wallets, passwords and login tokens.
class UserStore
{
public:
    explicit UserStore(QSqlDatabase database) : m_database(std::move(database)) {}

    struct NewUser
    {
        QString email;
        QString phone;
        QString firstName;
        QString lastName;
        QString gender;
        QString password; // empty: an account without a password yet
        bool isFacebook = false;
        bool forceUpdate = false;
        qint64 balance = 0;
    };
    // The new user's id, 0 when it could not be stored (e.g. e-mail or phone taken).
    int create(const NewUser &user);

    std::optional<UserAccount> byId(int id) const;
    std::optional<UserAccount> byEmail(const QString &email) const;
    std::optional<UserAccount> byPhone(const QString &phone) const;
    std::optional<UserAccount> byToken(const QString &token) const;

    QString issueToken(int userId);
    bool checkPassword(int userId, const QString &password) const;
    void setPassword(int userId, const QString &password);
    void setPasswordHash(int userId, const QByteArray &salt, const QByteArray &hash);
    void completeProfile(int userId, const QString &firstName, const QString &lastName,
                         const QString &gender, const QString &password);
    // Takes the amount from the wallet; false (and nothing taken) when it holds less.
    bool charge(int userId, qint64 amount);

private:
    std::optional<UserAccount> findOne(const QString &column, const QVariant &value) const;

    QSqlDatabase m_database;
};
