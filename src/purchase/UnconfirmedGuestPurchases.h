#pragma once

#include "core/LocalStore.h"
#include "core/StoreKeys.h"

#include <QStringList>

// Movies whose purchase by a guest was sent and never confirmed. Had it gone
// through, the service made an account for it that this phone was never told
// of, and nothing the app may ask finds it again; a second purchase of the
// movie as a guest would make another account and could charge twice. Kept
// in the store, so a relaunch keeps it; a logout clears it with the store.
class UnconfirmedGuestPurchases
{
public:
    explicit UnconfirmedGuestPurchases(LocalStore &store) : m_store(store) {}

    bool holds(const QString &movieId) const { return !movieId.isEmpty() && movies().contains(movieId); }
    void remember(const QString &movieId)
    {
        QStringList held = movies();
        if (movieId.isEmpty() || held.contains(movieId))
            return;
        held.append(movieId);
        m_store.setText(StoreKey::unconfirmed_guest_purchases, held.join(QLatin1Char(',')));
        m_store.flush();
    }

private:
    QStringList movies() const
    {
        return m_store.text(StoreKey::unconfirmed_guest_purchases).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    LocalStore &m_store;
};
