/*
 * Validates the account forms by plain comparisons on the typed texts, without state or side
 * effects. Each function returns at its first failing test, so the order of the tests decides
 * which message the user sees. The activation and reset codes share one check and differ only in
 * the message for an empty box. Texts are measured as given, without trimming, so spaces count
 * towards a length.
 */
#include "FormChecks.h"

namespace FormChecks {

namespace {
// The minimum lengths are inclusive: a login of 4 characters passes and one of 3 is refused.
constexpr int minLoginLength = 4;
constexpr int minPasswordLength = 6;
constexpr int minNameLength = 3;
constexpr int maxNameLength = 15;
// The longest code that is still refused: 5 characters fail and 6 pass.
constexpr int maxShortCodeLength = 5;

const QString allFieldsRequired = QStringLiteral("All fields are required to continue.");
const QString invalidCode = QStringLiteral("The code you entered is invalid. Please enter a valid code.");
const QString newPasswordMismatch = QStringLiteral("New Password does not match the Confirm Password");
const QString newPasswordTooShort = QStringLiteral("Minimum number of characters allowed as password is 6");

// Both ends are allowed, so names of 3 and of 15 characters pass while 2 and 16 fail.
bool nameLengthOk(const QString &name)
{
    return name.size() >= minNameLength && name.size() <= maxNameLength;
}
}

// Empty boxes need no test of their own, because they fall below the minimum lengths.
QString login(const QString &emailOrMobile, const QString &password)
{
    if (emailOrMobile.size() < minLoginLength || password.size() < minPasswordLength)
        return QStringLiteral("Please enter your email or mobile and password to continue.");
    return {};
}

QString mobileNumber(const QString &mobile, const QString &callingCode, const QString &countryId)
{
    if (mobile.isEmpty() || callingCode.isEmpty() || countryId.isEmpty())
        return allFieldsRequired;
    return {};
}

QString changedNumber(const QString &mobile)
{
    return mobile.isEmpty() ? QStringLiteral("Please enter a valid mobile number") : QString();
}

QString code(const QString &code, const QString &emptyMessage)
{
    if (code.isEmpty())
        return emptyMessage;
    if (code.size() <= maxShortCodeLength)
        return invalidCode;
    return {};
}

QString activationCode(const QString &value)
{
    return code(value, QStringLiteral("Enter your activation code to continue"));
}

QString resetCode(const QString &value)
{
    return code(value, QStringLiteral("Enter your reset code to continue"));
}

QString profile(const Profile &form)
{
    if (form.firstName.isEmpty() || form.lastName.isEmpty() || form.gender.isEmpty())
        return allFieldsRequired;
    if (!nameLengthOk(form.firstName) || !nameLengthOk(form.lastName))
        return QStringLiteral("Number of characters for First and Last Name respectively must exceed 2 and not more than 15");
    // Without the password check, the two password fields are ignored entirely, whatever they
    // hold.
    if (!form.checkPasswords)
        return {};
    if (form.password.isEmpty() || form.confirmPassword.isEmpty())
        return QStringLiteral("Password and confirm password field is required");
    // Equality is tested before length: "abc" with "abcd" reports the mismatch, while "abc" typed
    // twice reports the minimum length.
    if (form.password != form.confirmPassword)
        return QStringLiteral("Password does not match the Confirm Password");
    if (form.password.size() < minPasswordLength)
        return QStringLiteral("The minimum number of characters as Password is 6");
    return {};
}

QString recovery(const QString &mobile, const QString &newPassword, const QString &confirmPassword)
{
    if (mobile.isEmpty() || newPassword.isEmpty() || confirmPassword.isEmpty())
        return QStringLiteral("Please enter your mobile no and the new password to continue.");
    if (newPassword != confirmPassword)
        return newPasswordMismatch;
    if (newPassword.size() < minPasswordLength)
        return newPasswordTooShort;
    return {};
}

// The current password only has to be filled in; its length is not tested, and it is not compared
// with the new one.
QString passwordChange(const QString &current, const QString &newPassword, const QString &confirmPassword)
{
    if (current.isEmpty() || newPassword.isEmpty() || confirmPassword.isEmpty())
        return allFieldsRequired;
    if (newPassword != confirmPassword)
        return newPasswordMismatch;
    if (newPassword.size() < minPasswordLength)
        return newPasswordTooShort;
    return {};
}

}
