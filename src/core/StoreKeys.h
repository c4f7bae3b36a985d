#pragma once

#include <QString>

// Every key of the local store.
namespace StoreKey {
inline const QString token = QStringLiteral("token");
inline const QString uid = QStringLiteral("uid");
inline const QString name = QStringLiteral("name");
inline const QString phone = QStringLiteral("phone");
inline const QString store = QStringLiteral("store");
inline const QString balance = QStringLiteral("balance");
inline const QString force_update = QStringLiteral("force_update");
// The account was made by a visitor's purchase or download (it has no
// e-mail address; a logout clears it with the rest of the store).
inline const QString made_by_purchase = QStringLiteral("made_by_purchase");
// Movies (their ids, comma-separated) whose purchase by a guest was sent but
// never confirmed; a logout clears it with the rest of the store.
inline const QString unconfirmed_guest_purchases = QStringLiteral("unconfirmed_guest_purchases");
inline const QString start = QStringLiteral("start");
inline const QString lastUpdate = QStringLiteral("lastUpdate");
inline const QString hotBoxMobilePageTotal = QStringLiteral("hotBoxMobilePageTotal");
inline const QString hotBoxDesktopPageTotal = QStringLiteral("hotBoxDesktopPageTotal");
inline const QString inBoxMobilePageTotal = QStringLiteral("inBoxMobilePageTotal");
inline const QString inBoxDesktopPageTotal = QStringLiteral("inBoxDesktopPageTotal");
inline const QString generalMobilePageTotal = QStringLiteral("generalMobilePageTotal");
inline const QString generalDesktopPageTotal = QStringLiteral("generalDesktopPageTotal");
inline const QString countries = QStringLiteral("countries");
inline const QString user_country = QStringLiteral("user_country");
inline const QString mobile_no = QStringLiteral("mobile_no");
inline const QString user_selected_country = QStringLiteral("user_selected_country");
inline const QString verification_code = QStringLiteral("verification_code");
inline const QString user_email = QStringLiteral("user_email");
}
