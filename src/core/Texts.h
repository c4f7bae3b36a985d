#pragma once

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
inline const QString pleaseWait = QStringLiteral("Please wait...");
inline const QString processing = QStringLiteral("Processing...");
inline const QString refreshing = QStringLiteral("Refreshing");
inline const QString retrying = QStringLiteral("Retrying");
}
