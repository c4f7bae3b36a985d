#pragma once

#include <QObject>
#include <QString>

class Account;
class HomeFeed;
class Downloads;
class QQuickItem;
class ServiceAnswer;
struct Ground;

// The login modal, the login request, and logout.
class Login : public QObject
{
    Q_OBJECT
public:
    // It reloads the home view after a login and pauses the downloads at a
    // logout; the account that owns it says what else a logout asks for.
    Login(const Ground &ground, Account &account, HomeFeed &home, Downloads &downloads, QObject *parent = nullptr);
    // Connects the modal's controls; once per scene.
    void wire();

    QQuickItem *modal() const;
    // Checks the form and sends the login request.
    void Join();
    void onJoin(const ServiceAnswer &answer);
    // What a login answer does, from this form or from Facebook: a success
    // stores the user and closes the modal (refreshing the home view when a
    // refresh was asked for), an outdated client is offered the upgrade, any
    // other refusal is shown.
    void acceptLoginAnswer(const ServiceAnswer &answer);
    void onLoginError();
    // Pauses every download, clears the store and starts again as a guest.
    void Logout();
    // The service no longer takes the stored token: the logout above, then
    // one short alert that the user has to log in again (its dismissal opens
    // the login modal); that login goes back to the section that was shown.
    void endSession();

    // The section ("mybox", "settings") whose opening asked for this login:
    // a successful login goes on to it, as long as the navigator still shows
    // that section (the user went nowhere else meanwhile).
    void continueAfterLogin(const QString &section);
    // A sign-in made outside this modal that reloads the home view (a new
    // registration): goes on to that section once the home view is shown.
    void continueAfterSignUp() { continueToRequestedSection(true); }

    bool isJoining() const;
    // Shows the login button again if a login was waiting.
    void endJoining();

signals:
    // A login answer or its failure has been handled (tests wait for it).
    void joinFinished(bool loggedIn);

private:
    void setJoining(bool joining);
    void continueToRequestedSection(bool afterHomeRefresh);
    bool storeProfileFlag(const ServiceAnswer &answer);
    // The section on screen (a list, My Box, Settings), or empty for Home.
    QString sectionShown() const;

    const Ground &m_ground;
    Account &m_account;
    HomeFeed &m_home;
    Downloads &m_downloads;
    QString m_continueTo;
    int m_continueLook = 0;
};
