/*
 * Reads and writes movie purchases and the simpler grants of trailers and music videos, in two
 * separate tables. The purchase lookups pass their own condition to select, which runs it and
 * turns each row into a record through readPurchase. Callers get copies, so a changed record is
 * stored only when it is passed to update. A failed read looks like an empty result.
 */
#include "PurchaseStore.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads columns by position, so the numbers must match the column list in select. The query must
// already stand on a row.
PurchaseRecord readPurchase(const QSqlQuery &query)
{
    PurchaseRecord purchase;
    purchase.id = query.value(0).toInt();
    purchase.userId = query.value(1).toInt();
    purchase.movieId = query.value(2).toInt();
    purchase.productId = query.value(3).toInt();
    purchase.typeName = query.value(4).toString();
    purchase.fileType = query.value(5).toString();
    purchase.expires = query.value(6).toString();
    purchase.views = query.value(7).toInt();
    purchase.maxViews = query.value(8).toInt();
    purchase.completed = query.value(9).toBool();
    return purchase;
}

} // namespace

int PurchaseStore::create(const PurchaseRecord &purchase)
{
    QSqlQuery query(m_database);
    query.prepare(u"INSERT INTO purchases (user_id, movie_id, product_id, type_name, file_type, expires, "
                  "views, max_views, completed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const QVariant &value : QVariantList{purchase.userId, purchase.movieId, purchase.productId,
                                              purchase.typeName, purchase.fileType, purchase.expires,
                                              purchase.views, purchase.maxViews, int(purchase.completed)})
        query.addBindValue(value);
    // Returns the new row's id, or 0 when the insert fails. The id in the given record is not
    // used.
    return query.exec() ? query.lastInsertId().toInt() : 0;
}

void PurchaseStore::update(const PurchaseRecord &purchase)
{
    QSqlQuery query(m_database);
    // Writes only what changes during a purchase's life. The user, movie, product, type and file
    // type stay as created, even if the given record differs.
    query.prepare(u"UPDATE purchases SET expires = ?, views = ?, max_views = ?, completed = ? WHERE id = ?"_s);
    for (const QVariant &value : QVariantList{purchase.expires, purchase.views, purchase.maxViews,
                                              int(purchase.completed), purchase.id})
        query.addBindValue(value);
    query.exec();
}

QList<PurchaseRecord> PurchaseStore::select(const QString &condition, const QVariantList &values) const
{
    // condition is one of this class's own clauses, never text from a request.
    QSqlQuery query(m_database);
    // The condition may also carry ORDER BY and LIMIT, since it ends the statement. Its question
    // marks are filled from values in order.
    query.prepare(u"SELECT id, user_id, movie_id, product_id, type_name, file_type, expires, views, "
                  "max_views, completed FROM purchases WHERE "_s + condition);
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<PurchaseRecord> found;
    if (query.exec()) {
        while (query.next())
            found.append(readPurchase(query));
    }
    return found;
}

std::optional<PurchaseRecord> PurchaseStore::byId(int id) const
{
    const auto found = select(u"id = ?"_s, {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// Finds the purchase a completion report refers to. Open downloads sort before completed ones,
// then newer before older: with 5 and 7 completed and 6 open it picks 6, and with all three
// completed it picks 7.
std::optional<PurchaseRecord> PurchaseStore::latestForProduct(int userId, int productId) const
{
    const auto found = select(u"user_id = ? AND product_id = ? ORDER BY completed ASC, id DESC LIMIT 1"_s,
                              {userId, productId});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// Finds a purchase that can still be watched. Expiry is compared as text, which gives the order in
// time only because now and expires share the fixed "yyyy-MM-dd HH:mm:ss" layout. One that expires
// exactly at now is over. A max_views of 0 means no limit; with a limit of 3, a purchase with 2
// views is still held and one with 3 is not.
std::optional<PurchaseRecord> PurchaseStore::activeForProduct(int userId, int productId, const QString &now) const
{
    const auto found = select(u"user_id = ? AND product_id = ? AND expires > ? AND (max_views = 0 OR views < max_views) "
                              "ORDER BY id DESC LIMIT 1"_s,
                              {userId, productId, now});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<PurchaseRecord> PurchaseStore::forUser(int userId) const
{
    return select(u"user_id = ? ORDER BY id"_s, {userId});
}

void PurchaseStore::recordGrant(int userId, const QString &kind, int itemId, const QString &fileType)
{
    QSqlQuery query(m_database);
    // Each call adds a row, so downloading the same item again gives a second grant.
    query.prepare(u"INSERT INTO grants (user_id, kind, item_id, file_type) VALUES (?, ?, ?, ?)"_s);
    for (const QVariant &value : QVariantList{userId, kind, itemId, fileType})
        query.addBindValue(value);
    query.exec();
}

bool PurchaseStore::completeGrant(int userId, const QString &kind, int itemId)
{
    QSqlQuery query(m_database);
    // Marks every grant of this item and kind for the user, so one report closes repeated
    // downloads too. The condition does not look at completed, so a second report still matches.
    query.prepare(u"UPDATE grants SET completed = 1 WHERE user_id = ? AND kind = ? AND item_id = ?"_s);
    for (const QVariant &value : QVariantList{userId, kind, itemId})
        query.addBindValue(value);
    // False covers both a failed statement and a user without such a grant.
    return query.exec() && query.numRowsAffected() > 0;
}
