#include "Account.h"

#include "AccountSettings.h"
#include "Countries.h"
#include "Login.h"
#include "Passwords.h"
#include "Registration.h"
#include "app/AppRoot.h"

Account::Account(AppRoot &root)
    : QObject(&root)
    , m_root(root)
    , m_login(std::make_unique<Login>(root))
    , m_registration(std::make_unique<Registration>(root))
    , m_passwords(std::make_unique<Passwords>(root))
    , m_settings(std::make_unique<AccountSettings>(root))
    , m_countries(std::make_unique<Countries>(root))
{
}

Account::~Account() = default;

void Account::wire()
{
    m_login->wire();
    m_registration->wire();
    m_passwords->wire();
    m_settings->wire();
    m_countries->wire();
}

void Account::Logout()
{
    m_login->Logout();
}

void Account::getCountryList()
{
    m_countries->getCountryList();
}

void Account::ShowSettings()
{
    m_settings->ShowSettings();
}

void Account::onMalformedAnswer()
{
    m_login->endJoining();
}

void Account::resetState()
{
    m_registration->resetState();
    m_countries->resetChoice();
    m_countries->hidePicker();
    m_root.genderSelection.clear();
}
