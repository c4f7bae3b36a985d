/*
 * Holds the client's identity and the current token, and builds the common request fields from
 * them. A user record from the service goes to the local store first, then into the token in
 * memory, and is announced last. Setting the identity emits no signal.
 */
#include "Session.h"

#include "api/FormBody.h"
#include "api/ServiceAnswer.h"
#include "core/LocalStore.h"
#include "core/StoreKeys.h"
#include "platform/Platform.h"

#include <utility>

Session::Session(LocalStore &store, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_platform(platform)
{
}

void Session::setIdentity(ClientIdentity identity)
{
    m_identity = std::move(identity);
}

void Session::setToken(std::optional<QString> token)
{
    // A missing token and an empty one compare as different, so going from one to the other emits
    // tokenChanged() although isLoggedIn() is false for both.
    if (token == m_token)
        return;
    m_token = std::move(token);
    emit tokenChanged();
}

FormBody Session::commonVariables() const
{
    FormBody form;
    form.add(QStringLiteral("token"), m_token);
    form.add(QStringLiteral("version"), m_identity.version);
    form.add(QStringLiteral("platform"), m_identity.platformName);
    return form;
}

void Session::storeUserRecord(const ServiceAnswer &answer)
{
    const QString userToken = answer.text(QStringLiteral("user/User/token"));
    m_store.setText(StoreKey::token, userToken);
    m_store.setText(StoreKey::uid, answer.text(QStringLiteral("user/User/user_id")));
    m_store.setText(StoreKey::name, answer.text(QStringLiteral("user/User/name")));
    m_store.setText(StoreKey::phone, answer.text(QStringLiteral("user/User/phone")));
    m_store.setText(StoreKey::store, answer.text(QStringLiteral("user/Store/name")));
    // Symbol and amount become one string: "N" and "1600.00" are stored as "N1600.00".
    m_store.setText(StoreKey::balance, answer.text(QStringLiteral("user/Store/symbol"))
                                           + answer.text(QStringLiteral("user/Wallet/user_balance")));
    m_store.flush();
    // Comes after the flush, so code reacting to tokenChanged() finds the new record in the store.
    // An empty token becomes no token.
    setToken(userToken.isEmpty() ? std::nullopt : std::optional(userToken));
    // Emitted even when the token is the same as before, unlike tokenChanged().
    emit userRecordStored();
}

void Session::trackView(const QString &name)
{
    if (m_platform.analytics->isSupported())
        m_platform.analytics->trackView(name + QStringLiteral(" - ") + m_identity.platformName);
}
