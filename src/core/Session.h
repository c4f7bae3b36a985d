#pragma once

#include "core/AppConfig.h"

#include <QObject>
#include <QString>
#include <optional>

class FormBody;
class LocalStore;
class ServiceAnswer;
struct Platform;

// What the client says about itself: fixed by the start sequence, read by
// every feature.
struct ClientIdentity
{
    QString version;
    QString platformName; // "Android", "iOS" or "Desktop"
    bool isDesktop = false;
    QString mode;
    QString branding;
    ServiceAddresses addresses;
    ServiceCredentials credentials;
    // Music videos on one page of a music tab.
    int desktopMusicVideoNum = 8;
    int mobileMusicVideoNum = 12;
};

// Who is signed in, and how the client names itself to the service. The
// token is written only here: by a sign-in's user record, by the start
// sequence from the store, and by a logout.
class Session : public QObject
{
    Q_OBJECT
public:
    Session(LocalStore &store, Platform &platform, QObject *parent = nullptr);

    const ClientIdentity &identity() const { return m_identity; }
    void setIdentity(ClientIdentity identity);
    const QString &version() const { return m_identity.version; }
    const QString &platformName() const { return m_identity.platformName; }
    bool isDesktop() const { return m_identity.isDesktop; }
    const QString &mode() const { return m_identity.mode; }
    const QString &branding() const { return m_identity.branding; }
    const ServiceAddresses &addresses() const { return m_identity.addresses; }
    const ServiceCredentials &credentials() const { return m_identity.credentials; }
    int desktopMusicVideoNum() const { return m_identity.desktopMusicVideoNum; }
    int mobileMusicVideoNum() const { return m_identity.mobileMusicVideoNum; }
    // The downloads box's width in display units.
    qreal downloadBoxWidth() const { return m_identity.isDesktop ? 825 : 660; }

    const std::optional<QString> &token() const { return m_token; }
    void setToken(std::optional<QString> token);
    bool isLoggedIn() const { return m_token.has_value() && !m_token->isEmpty(); }
    // Whether the account was signed in (or joined) through Facebook.
    bool isFacebook() const { return m_isFacebook; }
    void setFacebook(bool facebook) { m_isFacebook = facebook; }

    // token, version, platform, in this order: the variables every request
    // carries.
    FormBody commonVariables() const;
    // Writes token, uid, name, phone, store and balance from the answer's
    // user record, flushes the store and takes the token.
    void storeUserRecord(const ServiceAnswer &answer);
    // One screen view named name + " - " + platform, when analytics is
    // supported.
    void trackView(const QString &name);

signals:
    void tokenChanged();
    // A sign-in or a profile answer has written a new user record.
    void userRecordStored();

private:
    LocalStore &m_store;
    Platform &m_platform;
    ClientIdentity m_identity;
    std::optional<QString> m_token;
    bool m_isFacebook = false;
};
