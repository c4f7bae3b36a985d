#pragma once

#include "Database.h"
#include "api/XmlNode.h"

#include <QList>
#include <optional>

// The account's purchases as the service lists them (the home answer's
// movieProducts), held against a movie row already in the box. A purchase
// renewed since its row was written (here with its answer lost, or on
// another phone of the account), or whose time began when its download
// completed, is listed with another expiry: the row is to take it.
namespace ListedRights {

// The service's right of the row's purchase, when its expiry is not the
// row's: the listed purchase of the row's product with the row's purchase
// id; when none has that id (a renewal may give the purchase another), the
// listed purchase of that product that ends last, once it ends after the
// row. Nothing when the row holds it already or the listed expiry cannot
// be read: a row never takes an expiry it could not judge.
std::optional<Database::MovieRight> newerRight(const Database::Row &row, const QList<XmlNode> &listed);

} // namespace ListedRights
