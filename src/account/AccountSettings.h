#pragma once

#include "SettingSwitch.h"

#include <QObject>
#include <QString>

class Account;
class Catalogue;
class HomeFeed;
class LocalStore;
class QQuickItem;
class ServiceAnswer;
struct Ground;

// The settings page (name, balance, store, version; logout, password change,
// wallet funding on iOS) on the list screen, and the update-profile modal
// that a user whose account has no profile yet fills in.
class AccountSettings : public QObject
{
    Q_OBJECT
public:
    // Its pages lie in the catalogue's list screen; a profile update reloads
    // the home view.
    AccountSettings(const Ground &ground, Account &account, Catalogue &catalogue, HomeFeed &home, QObject *parent = nullptr);
    // Connects the update-profile modal; once per scene.
    void wire();

    void ShowSettings();
    QQuickItem *page() const { return m_page; }
    // The page's "Download on Wi-Fi only" switch, bound by the app.
    SettingSwitch &wifiOnlySwitch() { return m_wifiOnly; }
    // Shows the list screen with the title and caption and the one page made
    // from layout in its list; returns the page.
    QQuickItem *showPageInList(const QString &title, const QString &caption, const QString &layout);

    QQuickItem *profileModal() const;
    void updateUserProfile();
    void onProfileUpdateComplete(const ServiceAnswer &answer);

signals:
    void profileUpdateFinished(bool success);

public:
    // The account has no login name (no e-mail address, no mobile number):
    // once logged out it can never be logged in to again.
    static bool hasNoLoginName(const LocalStore &store);
    // The account has no password to change yet.
    static bool hasNoPasswordYet(const LocalStore &store);
    // What Confirm Logout asks: for an account without a login name, first
    // what the logout loses.
    static QString logoutQuestion(const LocalStore &store);

private:
    void wirePage(QQuickItem *page);
    void askLogout();

    const Ground &m_ground;
    Account &m_account;
    Catalogue &m_catalogue;
    HomeFeed &m_home;
    QQuickItem *m_page = nullptr;
    SettingSwitch m_wifiOnly;
};
