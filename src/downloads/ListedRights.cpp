/*
 * Finds the listed purchase whose right should replace the one in a row. newerRight looks for the
 * row's own purchase id first and falls back to lastToEnd, then lets the result through only when
 * it ends strictly later than the row. Ends are compared as parsed dates, not as text.
 */
#include "ListedRights.h"

#include "DownloadTileBox.h"

namespace {

Database::MovieRight rightOf(const XmlNode &movie)
{
    return {movie.text(QStringLiteral("ActivePurchase/expires")), movie.text(QStringLiteral("ActivePurchase/views")),
            movie.text(QStringLiteral("MovieProduct/max_views")),
            movie.text(QStringLiteral("ActivePurchase/purchase_id"))};
}

QDateTime endOf(const QString &expires)
{
    return DownloadTileBox::parseDatetime(expires);
}

// The listed purchase of the product that ends last, if any can be read.
std::optional<Database::MovieRight> lastToEnd(const QString &productId, const QList<XmlNode> &listed)
{
    std::optional<Database::MovieRight> last;
    for (const XmlNode &movie : listed) {
        if (movie.text(QStringLiteral("MovieProduct/id")) != productId)
            continue;
        const Database::MovieRight right = rightOf(movie);
        const QDateTime end = endOf(right.expires);
        // An end that cannot be read is passed over, and of two equal ends the one listed first
        // stays.
        if (end.isValid() && (!last || end > endOf(last->expires)))
            last = right;
    }
    return last;
}

} // namespace

std::optional<Database::MovieRight> ListedRights::newerRight(const Database::Row &row, const QList<XmlNode> &listed)
{
    const QString productId = row.value(QStringLiteral("movie_product_id")).toString();
    const QString purchaseId = row.value(QStringLiteral("purchase_id")).toString();
    const QDateTime rowEnd = endOf(row.value(QStringLiteral("expires")).toString());
    if (!rowEnd.isValid())
        return std::nullopt;
    std::optional<Database::MovieRight> found;
    for (const XmlNode &movie : listed) {
        // A row with an empty purchase id matches nothing here and goes to the fallback.
        if (movie.text(QStringLiteral("MovieProduct/id")) == productId && !purchaseId.isEmpty()
            && movie.text(QStringLiteral("ActivePurchase/purchase_id")) == purchaseId) {
            found = rightOf(movie);
            break;
        }
    }
    if (!found)
        found = lastToEnd(productId, listed);
    // A match by id is final: if it ends on 10 May like the row, the result is nothing, even when
    // another purchase of the product ends on 20 May.
    if (!found || !(endOf(found->expires) > rowEnd))
        return std::nullopt;
    return found;
}
