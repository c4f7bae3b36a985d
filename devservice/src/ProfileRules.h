#pragma once

#include <QString>

class ApiCall;

// The checks the service makes on names, gender and passwords of account
// forms; each returns the refusal message, or empty when the values pass.
class ProfileRules
{
public:
    static QString names(const QString &firstName, const QString &lastName);
    static QString gender(const QString &gender);
    static QString newPassword(const QString &password, const QString &confirmation);
    static bool looksLikeEmail(const QString &email);
};
