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

// The service's right of the row's purchase, when it ends later than the
// row's: the listed purchase of the row's product with the row's purchase
// id; when none has that id (a renewal may give the purchase another), the
// listed purchase of that product that ends last. A renewal and a
// completed download only ever move a purchase's end later, so a list that
// was asked for before either and answered after it never takes the row
// back. Nothing when the row's own expiry cannot be read (it is not judged
// by date; its completion report gives it one) or the listed one cannot.
std::optional<Database::MovieRight> newerRight(const Database::Row &row, const QList<XmlNode> &listed);

} // namespace ListedRights
