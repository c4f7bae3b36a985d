#pragma once

#include <QString>

// Mobile numbers as the service keys them: international digits without '+'.
class PhoneNumber
{
public:
    static QString homeCallingCode() { return QStringLiteral("234"); }
    static QString digitsOnly(const QString &text);
    // "08000000001" or "8000000001" with "234" -> "2348000000001"; a number that
    // already starts with the calling code and is long enough is kept.
    static QString international(const QString &typed, const QString &callingCode);
    // True for 7 to 15 digits once spaces, '+' and '-' are removed.
    static bool looksValid(const QString &typed);
};
