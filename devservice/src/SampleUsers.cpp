#include "SampleUsers.h"

#include "PhoneCodes.h"
#include "UserStore.h"

using namespace Qt::Literals::StringLiterals;

void SampleUsers::seed(UserStore &users, PhoneCodes &codes, const QString &password)
{
    if (users.byId(1))
        return;
    users.create({u"test@norvi.local"_s, u"2348000000001"_s, u"Test"_s, u"User"_s, u"M"_s, password,
                  false, false, 5000 * 100});
    users.create({u"poor@norvi.local"_s, u"2348000000002"_s, u"Low"_s, u"Balance"_s, u"F"_s, password,
                  false, false, 50 * 100});
    users.create({u"fb@norvi.local"_s, u"2348000000003"_s, u"Face"_s, u"Book"_s, u"F"_s, QString(),
                  true, false, 2000 * 100});
    users.create({u"incomplete@norvi.local"_s, u"2348000000004"_s, QString(), QString(), QString(), password,
                  false, true, 1000 * 100});
    // A number that finished verification but has no account yet: its submission answers "VERIFIED".
    const PendingCode verified{u"2348000000009"_s, u"8000000009"_s, u"160"_s, true, {}, {}};
    codes.issue(u"verify"_s, verified);
    codes.markVerified(u"verify"_s, verified.phone);
}
