/*
 * Reduces typed phone numbers to plain digits and builds the international form from them.
 * looksValid judges the typed text, while international only converts and does not check the
 * length.
 */
#include "PhoneNumber.h"

QString PhoneNumber::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, so the limit of 128 keeps the result to
        // 0-9.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    }
    return digits;
}

bool PhoneNumber::looksValid(const QString &typed)
{
    for (const QChar c : typed) {
        if (!(c.isDigit() && c.unicode() < 128) && c != u' ' && c != u'+' && c != u'-')
            return false;
    }
    const qsizetype length = digitsOnly(typed).size();
    return length >= 7 && length <= 15;
}

QString PhoneNumber::international(const QString &typed, const QString &callingCode)
{
    QString digits = digitsOnly(typed);
    if (digits.isEmpty())
        return {};
    // With "234" a number needs at least 12 digits to count as complete: "2348000000001" has 13
    // and is kept, while "2348000000" has 10, is taken as a local number and gets the prefix.
    if (digits.startsWith(callingCode) && digits.size() >= callingCode.size() + 9)
        return digits;
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return callingCode + digits;
}
