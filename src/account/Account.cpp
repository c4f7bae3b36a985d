#include "Account.h"

#include "AccountSettings.h"
#include "Countries.h"
#include "FormAccess.h"
#include "Login.h"
#include "Passwords.h"
#include "Registration.h"
#include "WalletFunding.h"
#include "app/AppRoot.h"
#include "app/Navigation.h"
#include "core/Overlays.h"

Account::Account(AppRoot &root)
    : QObject(&root)
    , m_root(root)
    , m_login(std::make_unique<Login>(root))
    , m_registration(std::make_unique<Registration>(root))
    , m_passwords(std::make_unique<Passwords>(root))
    , m_settings(std::make_unique<AccountSettings>(root))
    , m_countries(std::make_unique<Countries>(root))
    , m_wallet(std::make_unique<WalletFunding>(root))
{
}

Account::~Account() = default;

void Account::wire()
{
    // Each form is wired when its screen or box is built.
    m_root.whenBuilt({Box::loginModal}, this, [this] { m_login->wire(); });
    m_root.whenBuilt({Screens::label(Screen::Registration), Screens::label(Screen::ActivateMobile)}, this,
                     [this] { m_registration->wire(); });
    m_root.whenBuilt({Screens::label(Screen::ForgotPassword)}, this, [this] { m_passwords->wire(); });
    m_root.whenBuilt({Box::UpdateProfileModal}, this, [this] { m_settings->wire(); });
    m_countries->wire();
    m_wallet->wire();
}

void Account::Logout()
{
    m_login->Logout();
}

void Account::endSession()
{
    m_login->endSession();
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
    // The next user finds the forms as a fresh start shows them.
    FormAccess::resetAll(m_login->modal());
    FormAccess::resetAll(m_settings->profileModal());
    m_root.overlays().setGenderSelection({});
}
