#pragma once

#include "UserStore.h"

#include <QString>

class PhoneCodes;

// The seeded accounts every fresh state starts with (listed in docs/devservice.md).
class SampleUsers
{
public:
    static void seed(UserStore &users, PhoneCodes &codes, const QString &password);
    // What an account made by a first purchase or grant starts with: N1000.00.
    static qint64 welcomeBalance() { return 1000 * 100; }

private:
    static void create(UserStore &users, UserStore::NewUser user, const QString &password);
};
