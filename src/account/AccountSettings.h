#pragma once

#include <QObject>
#include <QString>

class AppRoot;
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
    // Shows the list screen with the title and caption and the one page made
    // from layout in its list; returns the page.
    QQuickItem *showPageInList(const QString &title, const QString &caption, const QString &layout);

    QQuickItem *profileModal() const;
    void updateUserProfile();
    void onProfileUpdateComplete(const ServiceAnswer &answer);

signals:
    void profileUpdateFinished(bool success);

private:
    void wirePage(QQuickItem *page);
    void askLogout();

    AppRoot &m_root;
    QQuickItem *m_page = nullptr;
};
