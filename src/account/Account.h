#pragma once

#include <QObject>

class AppRoot;

// Account: login and logout, registration, password recovery and change,
// settings and profile, and the country list.
class Account : public QObject
{
    Q_OBJECT
public:
    explicit Account(AppRoot &root);

    // Clears the local store and runs the start sequence again, anonymously.
    void Logout();
    void getCountryList();
    void ShowSettings();

private:
    AppRoot &m_root;
};
