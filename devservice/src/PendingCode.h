#pragma once

#include <QByteArray>
#include <QString>

// A code sent to a phone and not yet used: a mobile verification or a password reset.
struct PendingCode
{
    QString phone;    // international digits
    QString national; // the number as the user typed it
    QString countryId;
    bool verified = false;
    QByteArray passwordSalt; // the new password of a reset, hashed
    QByteArray passwordHash;
};
