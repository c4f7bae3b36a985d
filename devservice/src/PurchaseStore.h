#pragma once

#include "PurchaseRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// Purchases of movies and the grants of trailer and music-video downloads.
class PurchaseStore
{
public:
    explicit PurchaseStore(QSqlDatabase database) : m_database(std::move(database)) {}

    int create(const PurchaseRecord &purchase);
    void update(const PurchaseRecord &purchase);
    std::optional<PurchaseRecord> byId(int id) const;
    // The user's most recent purchase of a product, preferring one not yet downloaded.
    std::optional<PurchaseRecord> latestForProduct(int userId, int productId) const;
    QList<PurchaseRecord> forUser(int userId) const;
    // The user's newest purchase of a product that can still be watched at
    // now ("yyyy-MM-dd HH:mm:ss"): not expired and with viewings left.
    std::optional<PurchaseRecord> activeForProduct(int userId, int productId, const QString &now) const;

    // kind is "trailer" or "music".
    void recordGrant(int userId, const QString &kind, int itemId, const QString &fileType);
    bool completeGrant(int userId, const QString &kind, int itemId);

private:
    QList<PurchaseRecord> select(const QString &condition, const QVariantList &values) const;

    QSqlDatabase m_database;
};
