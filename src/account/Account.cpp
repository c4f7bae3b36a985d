#include "Account.h"

#include "app/AppRoot.h"
#include "app/Overlays.h"

Account::Account(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Account::Logout()
{
    m_root.store().clear();
    m_root.store().flush();
    m_root.runStartSequence();
}

void Account::getCountryList() {}

void Account::ShowSettings() {}
