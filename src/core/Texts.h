#pragma once

#include <QRegularExpression>
#include <QString>

// Texts the user sees that more than one place shows.
namespace Texts {
inline const QString offlineTitle = QStringLiteral("You're offline.");
inline const QString offlineMessage = QStringLiteral(
    "Failed to connect to the norvi media network at this time. Check your internet connection and try again.");
// A read that reached the service but got no usable answer (a server error,
// a broken answer): the connection is fine, so the offline alert would be
// wrong.
inline QString couldNotLoadTitle(const QString &what) { return QStringLiteral("Couldn't load ") + what; }
inline const QString serviceTroubleMessage = QStringLiteral(
    "The norvi media network had a problem answering. Please try again.");
inline const QString homeName = QStringLiteral("Home");
inline const QString cachedHomeTitle = QStringLiteral("You're offline");
inline const QString cachedHomeMessage = QStringLiteral("Connect to the internet for more content.");
// A purchase whose answer was lost or could not be read.
inline const QString purchaseUnknownTitle = QStringLiteral("Purchase Not Confirmed");
inline const QString purchaseUnknownMessage = QStringLiteral(
    "The answer to your purchase did not arrive, so we cannot tell whether it went through. Your purchases are "
    "being checked with norvi now: if it was granted, it appears in your Download Box. Please look there before "
    "you try again.");
// The same for a guest: had it gone through, norvi would have made an account
// for it that this phone was never told of, so nothing here can find it.
inline const QString guestPurchaseUnknownMessage = QStringLiteral(
    "The answer to your purchase did not arrive, so we cannot tell whether it went through. You were not logged "
    "in: if it did go through, norvi made a new account for it that this phone was not told about, so it cannot "
    "show in a Download Box here. Buying this movie again could charge you twice.");
// A guest's second purchase of a movie whose first one was not confirmed.
inline const QString guestPurchaseNotRepeatedMessage = QStringLiteral(
    "Your earlier purchase of this movie was not confirmed, and it may have gone through. To keep you from paying "
    "twice, it cannot be bought again without an account: please log in or sign up first.");
inline const QString pleaseWait = QStringLiteral("Please wait...");
inline const QString processing = QStringLiteral("Processing...");
inline const QString refreshing = QStringLiteral("Refreshing");
inline const QString retrying = QStringLiteral("Retrying");
inline const QString updateRequiredTitle = QStringLiteral("Update Required");

// How many items a search for keyword found, in one wording for every list.
inline QString resultCount(qint64 found, const QString &keyword)
{
    const QString count = found == 1 ? QStringLiteral("1 result found") : QString::number(found) + QStringLiteral(" results found");
    return keyword.isEmpty() ? count : count + QStringLiteral(" for \"") + keyword + QLatin1Char('"');
}

// An amount as the service writes it (a currency sign then digits: "N1600.00")
// with its thousands grouped ("N1,600.00"); any other text is kept as it is.
inline QString groupedAmount(const QString &amount)
{
    static const QRegularExpression form(QStringLiteral("^(\\D*?)(\\d{4,})((?:\\.\\d+)?)$"));
    const QString text = amount.trimmed();
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return text;
    QString whole = match.captured(2);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return match.captured(1) + whole + match.captured(3);
}
}
