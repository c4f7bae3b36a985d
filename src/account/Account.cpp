/*
 * Builds the six account controllers and passes calls from other subsystems on to the one that
 * does the work. Each controller also gets a reference to this object, which is how the country
 * picker, for instance, reaches the registration form. wire() ties the forms to the scene as their
 * screens are built, and resetState() puts forms and choices back for the next user.
 */
#include "Account.h"

#include "AccountSettings.h"
#include "Countries.h"
#include "FormAccess.h"
#include "Login.h"
#include "Passwords.h"
#include "Registration.h"
#include "WalletFunding.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/Screens.h"

// Each controller receives *this while the ones after it are not built yet, so its constructor may
// keep the reference but must not reach for a sibling through it.
Account::Account(const Ground &ground, Catalogue &catalogue, Downloads &downloads, HomeFeed &home, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_login(std::make_unique<Login>(ground, *this, home, downloads, this))
    , m_registration(std::make_unique<Registration>(ground, *this, home, this))
    , m_passwords(std::make_unique<Passwords>(ground, *this, home, this))
    , m_settings(std::make_unique<AccountSettings>(ground, *this, catalogue, home, this))
    , m_countries(std::make_unique<Countries>(ground, *this, catalogue, downloads, this))
    , m_wallet(std::make_unique<WalletFunding>(ground, *this, catalogue, home, this))
{
}

// Defined here because the header only forward-declares the controllers, and unique_ptr needs
// their complete types to delete them.
Account::~Account() = default;

void Account::wire()
{
    // Each form is wired when its screen or box is built.
    m_ground.scene.whenBuilt({Box::loginModal}, this, [this] { m_login->wire(); });
    m_ground.scene.whenBuilt({Screens::label(Screen::Registration), Screens::label(Screen::ActivateMobile)}, this,
                             [this] { m_registration->wire(); });
    m_ground.scene.whenBuilt({Screens::label(Screen::ForgotPassword)}, this, [this] { m_passwords->wire(); });
    m_ground.scene.whenBuilt({Box::UpdateProfileModal}, this, [this] { m_settings->wire(); });
    // Called at once, not from whenBuilt: Countries waits for its picker itself.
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
    m_ground.overlays.setGenderSelection({});
}
