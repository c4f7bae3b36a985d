#pragma once

#include <QString>

// The checks of the account forms, in the order the user meets them. Each
// takes what the user typed (a box that shows its label gives an empty text)
// and returns the message of the first check that fails, or an empty text
// when the form may be sent.
namespace FormChecks {

QString login(const QString &emailOrMobile, const QString &password);
QString mobileNumber(const QString &mobile, const QString &callingCode, const QString &countryId);
QString changedNumber(const QString &mobile);
// The activation and the reset codes; emptyMessage differs between them.
QString code(const QString &code, const QString &emptyMessage);
QString activationCode(const QString &code);
QString resetCode(const QString &code);

struct Profile
{
    QString firstName;
    QString lastName;
    QString gender;            // "M", "F" or empty
    QString password;
    QString confirmPassword;
    bool checkPasswords = true; // false for a profile filled from Facebook
};
// The registration bio-data and the profile update.
QString profile(const Profile &form);

QString recovery(const QString &mobile, const QString &newPassword, const QString &confirmPassword);
QString passwordChange(const QString &current, const QString &newPassword, const QString &confirmPassword);

}
