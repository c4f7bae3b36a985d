/*
 * Fills an empty user store with accounts for distinct situations: ample and low balance, a
 * Facebook login and an incomplete profile. It also adds one verified number that has no account.
 */
#include "SampleUsers.h"

#include "PasswordHash.h"
#include "PhoneCodes.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

void SampleUsers::create(UserStore &users, UserStore::NewUser user, const QString &password)
{
    // Hashing is slow by design; a reset reuses the hashes made at the first seeding.
    struct Credential
    {
        QByteArray salt;
        QByteArray hash;
    };
    // Lives as long as the process, so it outlasts the store being emptied and seeded again.
    static QHash<QString, Credential> made;
    const int id = users.create(user);
    // The account exists by now; without a password it simply gets no hash, as for the Facebook
    // user below.
    if (password.isEmpty() || id == 0)
        return;
    // The key includes the password, so a changed one gets a new hash, and the e-mail, so each
    // account has its own salt.
    const QString key = user.email + u'\n' + password;
    if (!made.contains(key)) {
        const QByteArray salt = PasswordHash::newSalt();
        made.insert(key, {salt, PasswordHash::derive(password, salt)});
    }
    users.setPasswordHash(id, made[key].salt, made[key].hash);
}

void SampleUsers::seed(UserStore &users, PhoneCodes &codes, const QString &password)
{
    // User 1 serves as the sign that the store is already filled, which makes repeated calls
    // harmless to existing accounts.
    if (users.byId(1))
        return;
    create(users, {u"test@norvi.local"_s, u"2348000000001"_s, u"Test"_s, u"User"_s, u"M"_s, {}, false, false,
                   5000 * 100}, password);
    create(users, {u"poor@norvi.local"_s, u"2348000000002"_s, u"Low"_s, u"Balance"_s, u"F"_s, {}, false, false,
                   50 * 100}, password);
    create(users, {u"fb@norvi.local"_s, u"2348000000003"_s, u"Face"_s, u"Book"_s, u"F"_s, {}, true, false,
                   2000 * 100}, QString());
    create(users, {u"incomplete@norvi.local"_s, u"2348000000004"_s, QString(), QString(), QString(), {}, false,
                   true, 1000 * 100}, password);
    // A number that finished verification but has no account yet: its submission answers "VERIFIED".
    codes.addVerified(u"verify"_s, {u"2348000000009"_s, u"8000000009"_s, u"160"_s, true, {}, {}});
}
