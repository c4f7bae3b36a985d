#pragma once

#include <QObject>
#include <memory>

class Catalogue;
class Downloads;
class HomeFeed;
class Login;
class Registration;
class Passwords;
class AccountSettings;
class Countries;
class WalletFunding;
struct Ground;

// Account: login and logout, registration, password recovery and change,
// settings and profile, and the country list. Each has its own controller;
// this one holds them and keeps the operations other subsystems call.
class Account : public QObject
{
    Q_OBJECT
public:
    // Its pages and the picker lie in the catalogue's screens, the country
    // table in the downloads' database; logins reload the home view. Social,
    // built after it, and the app's start sequence hear it by its signals.
    Account(const Ground &ground, Catalogue &catalogue, Downloads &downloads, HomeFeed &home,
            QObject *parent = nullptr);
    ~Account() override;
    // Connects the account screens, forms and modals; once per scene.
    void wire();

    // Pauses every download, clears the local store and runs the start
    // sequence again, anonymously.
    void Logout();
    // The logout of a token the service refused, with a word to the user.
    void endSession();
    void getCountryList();
    void ShowSettings();
    // A dropped answer: the login button comes back (the login shows no
    // busy indicator of the overlay that would otherwise be removed).
    void onMalformedAnswer();
    // The in-memory account state back to its start values.
    void resetState();

    Login &login() { return *m_login; }
    Registration &registration() { return *m_registration; }
    Passwords &passwords() { return *m_passwords; }
    AccountSettings &settings() { return *m_settings; }
    Countries &countries() { return *m_countries; }
    WalletFunding &wallet() { return *m_wallet; }

signals:
    // Someone else may be logged in now, or nobody: after a login, a
    // sign-up, a user taken from an answer, or a logout. What a view shows
    // of the account's own (its box) is looked at again.
    void accountChanged();
    // A logout has cleared the store and the account state: the app runs its
    // start sequence again, anonymously (before accountChanged is told).
    void loggedOut();
    // The Facebook buttons of the login modal and of the registration screen.
    void facebookLoginTapped();
    void facebookSignUpTapped();

private:
    const Ground &m_ground;
    std::unique_ptr<Login> m_login;
    std::unique_ptr<Registration> m_registration;
    std::unique_ptr<Passwords> m_passwords;
    std::unique_ptr<AccountSettings> m_settings;
    std::unique_ptr<Countries> m_countries;
    std::unique_ptr<WalletFunding> m_wallet;
};
