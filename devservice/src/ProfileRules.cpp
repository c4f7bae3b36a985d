/*
 * Checks form values one rule at a time and stops at the first that fails. The message methods
 * return an empty string for a pass, so callers test for emptiness, while looksLikeEmail returns
 * true for a pass.
 */
#include "ProfileRules.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QString ProfileRules::names(const QString &firstName, const QString &lastName)
{
    // Both limits are inclusive: 3 and 15 characters pass, 2 and 16 do not.
    const auto fits = [](const QString &name) { return name.size() >= 3 && name.size() <= 15; };
    if (!fits(firstName) || !fits(lastName))
        return u"Number of characters for First and Last Name respectively must exceed 2 and not more than 15"_s;
    return {};
}

QString ProfileRules::gender(const QString &gender)
{
    return gender == u"M"_s || gender == u"F"_s ? QString() : u"Please choose a gender (M or F)."_s;
}

QString ProfileRules::newPassword(const QString &password, const QString &confirmation)
{
    // The comparison comes first, so two different short passwords are reported as a mismatch and
    // not as too short.
    if (password != confirmation)
        return u"Password does not match the Confirm Password"_s;
    if (password.size() < 6)
        return u"The minimum number of characters as Password is 6"_s;
    if (password.size() > 128)
        return u"The password is too long."_s;
    return {};
}

bool ProfileRules::looksLikeEmail(const QString &email)
{
    static const QRegularExpression shape(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return email.size() <= 254 && shape.match(email).hasMatch();
}
