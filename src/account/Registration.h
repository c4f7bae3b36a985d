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

// Registration with mobile verification: pre-registration, the mobile-number
// form on the "Rg" screen (or the number the network supplied), the
// activation and change-number forms on the "AcM" screen, and the bio-data
// form whose join creates the account and logs the user in.
class Registration : public QObject
{
    Q_OBJECT
public:
    // It reloads the home view once the new account is logged in.
    Registration(const Ground &ground, Account &account, HomeFeed &home, QObject *parent = nullptr);
    // Connects the controls of both screens; once per scene.
    void wire();

    void StartSignUp();
    void onPreRegister(const ServiceAnswer &answer);

    // The "Rg" screen's forms.
    void loadMobileNumberForm();
    void submitMobile();
    void loadBioDataForm();
    // The bio-data form filled from a Facebook profile: the names preset and
    // read-only, the gender chosen, no password asked for.
    void loadFacebookBioDataForm(const QString &firstName, const QString &lastName, const QString &gender);
    void processBioData();

    // The "AcM" screen and its forms.
    void toActivationPage();
    void loadActivationForm();
    void loadChangeMobileForm();
    void verifyCode();
    void ActivateMobileNumber(const QString &code);
    void ResendActivationCode();
    void updateMobile();
    void changeMobileNumber(const QString &number);

    // A country picked from the list, shown by the form of the current screen.
    void showPickedCountry(const QString &name, const QString &callingCode, bool homeCountry);

    QQuickItem *form(const QString &name) const;
    // The form that shows on the screen's form area ("FormFieldMobileNo", ...).
    QString shownForm() const { return m_shownForm; }

    QString headers_number;
    QString new_mobile;
    void resetState();

    // How the activation code is to reach the user ("call", "sms", or
    // "unset" for the service's choice), and whether the "AcM" screen changes
    // the number rather than activating it.
    const QString &confirmationMethod() const { return m_confirmationMethod; }
    bool isChangeMobile() const { return m_isChangeMobile; }
    // Both back to their start values.
    void resetConfirmation();

signals:
    // A registration request's answer or failure has been handled.
    void requestFinished(const QString &step, bool success);

private:
    void showForm(const QString &name);
    void send(const QString &step, Endpoint endpoint, const QStringList &path, const FormBody &body,
              std::function<void(const ServiceAnswer &)> onAnswer);
    void onSubmitMobile(const ServiceAnswer &answer, const QString &mobile, const QString &countryId);
    void onJoin(const ServiceAnswer &answer);
    void storeNumber(const QString &mobile, const QString &countryId);
    void alert(const QString &message);

    const Ground &m_ground;
    Account &m_account;
    HomeFeed &m_home;
    QString m_shownForm;
    QString m_confirmationMethod = QStringLiteral("unset");
    bool m_isChangeMobile = false;
};
