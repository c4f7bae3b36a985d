#pragma once

#include "api/Endpoints.h"

#include <QObject>
#include <QString>

class Account;
class HomeFeed;
class FormBody;
class QQuickItem;
class ServiceAnswer;
struct Ground;

// Password recovery on the "Fgp" screen (the new password chosen at once and
// activated with a reset code sent to the phone) and the password change of
// a logged-in user from the settings page.
class Passwords : public QObject
{
    Q_OBJECT
public:
    // The logo on the recovery screen reloads the home view.
    Passwords(const Ground &ground, Account &account, HomeFeed &home, QObject *parent = nullptr);
    // Connects the "Fgp" screen's controls; once per scene.
    void wire();

    // The login modal's forgotten-password link.
    void showForgotPasswordScreen();
    void loadForgotPasswordForm();
    void loadForgotPasswordActivation();
    void submitRecovery();
    void ForgotPassword(const QString &newPassword, const QString &mobile);
    void submitResetCode();
    void ActivateNewPassword(const QString &code);

    // The change form in the settings screen's list.
    void ChangePassword();
    void submitChange();
    void ResetPassword(const QString &currentPassword, const QString &newPassword);
    QQuickItem *changeForm() const { return m_changeForm; }

    QQuickItem *form(const QString &name) const;
    QString shownForm() const { return m_shownForm; }

signals:
    void requestFinished(const QString &step, bool success);

private:
    void showForm(const QString &name);
    void setActivationButton(bool shown);
    void send(const QString &step, Endpoint endpoint, const QStringList &path, const FormBody &body,
              std::function<void(const ServiceAnswer &)> onAnswer);

    const Ground &m_ground;
    Account &m_account;
    HomeFeed &m_home;
    QString m_shownForm;
    QQuickItem *m_changeForm = nullptr;
};
