#pragma once

#include "SettingSwitch.h"

#include <QObject>
#include <QString>

class AppRoot;
class LocalStore;
class QQuickItem;
class ServiceAnswer;

// The settings page (name, balance, store, version; logout, password change,
// wallet funding on iOS) on the list screen, and the update-profile modal
// that a user whose account has no profile yet fills in.
class AccountSettings : public QObject
{
    Q_OBJECT
public:
    explicit AccountSettings(AppRoot &root);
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

    AppRoot &m_root;
    QQuickItem *m_page = nullptr;
    SettingSwitch m_wifiOnly;
};
