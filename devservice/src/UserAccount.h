#pragma once

#include <QString>

// A user as the service keeps it, with the wallet balance in hundredths.
struct UserAccount
{
    int id = 0;
    QString email;
    QString phone; // international digits, e.g. "2348000000001"
    QString firstName;
    QString lastName;
    QString gender;
    bool isFacebook = false;
    bool forceUpdate = false;
    qint64 balance = 0;

    QString name() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }
};
