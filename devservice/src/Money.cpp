/*
 * Writes hundredths as decimal amounts and byte counts as short size texts.
 */
#include "Money.h"

using namespace Qt::Literals::StringLiterals;

QString Money::amount(qint64 hundredths)
{
    // The sign is kept apart because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
    const QString sign = hundredths < 0 ? u"-"_s : QString();
    const qint64 magnitude = qAbs(hundredths);
    const QString cents = QString::number(magnitude % 100).rightJustified(2, u'0');
    return sign + QString::number(magnitude / 100) + u'.' + cents;
}

QString Money::text(qint64 hundredths)
{
    return symbol() + amount(hundredths);
}

QString Money::fileSizeText(qint64 bytes)
{
    // Units step by 1024, so 1536 gives "1.5 KB".
    if (bytes >= 1024 * 1024)
        return u"%1 MB"_s.arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    if (bytes >= 1024)
        return u"%1 KB"_s.arg(double(bytes) / 1024, 0, 'f', 1);
    return u"%1 bytes"_s.arg(bytes);
}
