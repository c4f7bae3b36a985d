#pragma once

#include "core/Texts.h"

#include <QRegularExpression>
#include <QString>

// Prices come from the service already formatted: a currency letter and the
// amount. A zero amount is shown to the user as "Free", any other with its
// thousands grouped ("N1,600.00").
namespace Prices {

inline bool isFree(const QString &amount)
{
    const QString text = amount.trimmed();
    return text == QLatin1String("N0.0") || text == QLatin1String("N0.00");
}

inline QString shown(const QString &amount)
{
    return isFree(amount) ? QStringLiteral("Free") : Texts::groupedAmount(amount);
}

// The service's own sentence about a free offer ("... for N0.00.") reads
// "... for free." like the offers under it; another amount in it is shown
// as the offers show it, grouped; any other text is kept.
inline QString sentence(QString text, const QString &amount)
{
    const QString price = amount.trimmed();
    if (price.isEmpty())
        return text;
    // Whole amounts only: "N0.0" must not take the start of "N0.00".
    text.replace(QRegularExpression(QStringLiteral("for ") + QRegularExpression::escape(price)
                                    + QStringLiteral("(?![0-9])")),
                 isFree(amount) ? QStringLiteral("for free") : QStringLiteral("for ") + shown(amount));
    return text;
}

// The sentence without its " for <amount>", for when the offers under it ask
// different prices and each names its own.
inline QString withoutPrice(QString text, const QString &amount)
{
    const QString price = amount.trimmed();
    if (!price.isEmpty())
        text.replace(QRegularExpression(QStringLiteral(" for ") + QRegularExpression::escape(price)
                                        + QStringLiteral("(?![0-9])")),
                     QString());
    return text;
}

} // namespace Prices
