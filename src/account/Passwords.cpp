/*
 * Recovers a forgotten password in two requests and changes a logged-in user's password in one.
 * The first recovery request carries the phone number and the new password together, the second
 * carries the code that activates it. Between the two the number is kept in the local store under
 * mobile_no, so the code form needs no number of its own. Submit methods read the boxes, let
 * FormChecks judge them and only then call the method that sends. Answers come back through the
 * callback given to send(), which also ties requestFinished to the name of the step.
 */
#include "Passwords.h"

#include "Account.h"
#include "AccountSettings.h"
#include "FormAccess.h"
#include "FormChecks.h"
#include "FormRequest.h"
#include "LabelledTextBox.h"
#include "Login.h"
#include "Registration.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"

#include <QPointer>

namespace {
const QString forgotTitle = QStringLiteral("Forgot Password");
const QString resetTitle = QStringLiteral("Password Reset");
const QString changeTitle = QStringLiteral("Change Password");
const QString recoveryForm = QStringLiteral("FormFieldForgotPwd");
const QString resetCodeForm = QStringLiteral("PasswordActivation");
const QString codeBox = QStringLiteral("activationCode");
}

Passwords::Passwords(const Ground &ground, Account &account, HomeFeed &home, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_home(home)
{
}

// Looks the form up anew on each call, so no pointer to an item of an earlier scene is kept. It
// covers the recovery screen only; the change form is held in m_changeForm. Callers such as
// showForm() test the result for null.
QQuickItem *Passwords::form(const QString &name) const
{
    return Elements::find(m_ground.scene.element(Screens::label(Screen::ForgotPassword)), name);
}

void Passwords::wire()
{
    QQuickItem *screen = m_ground.scene.element(Screens::label(Screen::ForgotPassword));
    Elements::onTap(screen, QStringLiteral("reg"), this, [this] { m_account.registration().StartSignUp(); });
    Elements::onTap(screen, QStringLiteral("norviLogo"), this, [this] { m_home.DoRefreshHomeView(); });
    Elements::onTap(screen, QStringLiteral("passwordActivationBtn"), this, [this] { loadForgotPasswordActivation(); });
    // The button and the chain of boxes end in the same submit method, so whichever way the user
    // sends the form, the same checks run first.
    Elements::onTap(form(recoveryForm), QStringLiteral("forgotSubmitBtn"), this, [this] { submitRecovery(); });
    FormAccess::chain(m_ground.overlays, form(recoveryForm),
                      {QStringLiteral("mobile"), QStringLiteral("NewPassword"), QStringLiteral("ConfirmPassword")}, this,
                      [this] { submitRecovery(); });
    Elements::onTap(form(resetCodeForm), QStringLiteral("verifyCodeBtn"), this, [this] { submitResetCode(); });
    FormAccess::chain(m_ground.overlays, form(resetCodeForm), {codeBox}, this, [this] { submitResetCode(); });
}

// The step name is captured by value because the answer arrives after the caller has returned. The
// path list also carries query values: ResetPassword() passes its five values through it.
void Passwords::send(const QString &step, Endpoint endpoint, const QStringList &path, const FormBody &body,
                 std::function<void(const ServiceAnswer &)> onAnswer)
{
    sendFormRequest(m_ground, this, endpoint, path, body, std::move(onAnswer),
                    [this, step](bool success) { emit requestFinished(step, success); });
}

// Shows one recovery form and hides the other. Only the form being shown is reset, so old text and
// marks are gone when it appears. With resetCodeForm, for example, FormFieldForgotPwd is hidden
// with its text untouched and PasswordActivation is shown empty. The name is recorded even if no
// item was found.
void Passwords::showForm(const QString &name)
{
    for (const QString &candidate : {recoveryForm, resetCodeForm}) {
        if (QQuickItem *item = form(candidate)) {
            item->setVisible(candidate == name);
            if (candidate == name)
                FormAccess::resetAll(item);
        }
    }
    m_shownForm = name;
}

// This button leads to the code form, so it is offered on the recovery form and taken away on the
// code form itself. Enabled follows visible to keep the two states from drifting apart.
void Passwords::setActivationButton(bool shown)
{
    QQuickItem *button = Elements::find(m_ground.scene.element(Screens::label(Screen::ForgotPassword)),
                                        QStringLiteral("passwordActivationBtn"));
    if (!button)
        return;
    button->setVisible(shown);
    button->setEnabled(shown);
}

// --- recovery -----------------------------------------------------------------------

void Passwords::showForgotPasswordScreen()
{
    m_ground.navigator.gotoScreen(Screen::ForgotPassword);
    loadForgotPasswordForm();
}

void Passwords::loadForgotPasswordForm()
{
    showForm(recoveryForm);
    setActivationButton(true);
}

void Passwords::loadForgotPasswordActivation()
{
    showForm(resetCodeForm);
    setActivationButton(false);
}

void Passwords::submitRecovery()
{
    QQuickItem *item = form(recoveryForm);
    const QString mobile = FormAccess::value(item, QStringLiteral("mobile"));
    const QString password = FormAccess::value(item, QStringLiteral("NewPassword"));
    const QString confirm = FormAccess::value(item, QStringLiteral("ConfirmPassword"));
    // An empty problem text means the input passed. On a refusal nothing has been stored or sent
    // yet, so the number of an earlier request is still in the store.
    if (const QString problem = FormChecks::recovery(mobile, password, confirm); !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, item, forgotTitle, problem);
        return;
    }
    ForgotPassword(password, mobile);
}

void Passwords::ForgotPassword(const QString &newPassword, const QString &mobile)
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    // The number is stored and flushed before the request goes out, because ActivateNewPassword()
    // reads it from the store, perhaps much later. Registration uses the same mobile_no entry, so
    // a recovery replaces the number kept there.
    m_ground.store.setText(StoreKey::mobile_no, mobile);
    m_ground.store.flush();
    FormBody body = m_ground.session.commonVariables();
    if (m_ground.session.platformName() != QLatin1String("Desktop"))
        body.add(QStringLiteral("is_mobile"), "1");
    body.add(QStringLiteral("mobile_no"), mobile);
    body.add(QStringLiteral("password"), newPassword);
    send(QStringLiteral("recover"), Endpoint::RecoverPassword, {}, body, [this](const ServiceAnswer &answer) {
        // Only a success moves on to the code form; a refusal leaves the recovery form as typed.
        // The alert follows in both cases and carries the service's own message.
        if (answer.isSuccess())
            loadForgotPasswordActivation();
        m_ground.overlays.ShowAlert(resetTitle, answer.statusMessage());
    });
}

void Passwords::submitResetCode()
{
    // The result is optional: without a code that passes FormChecks::resetCode nothing is sent.
    if (const auto code = FormAccess::takeCode(m_ground.overlays, form(resetCodeForm), codeBox, resetTitle,
                                               FormChecks::resetCode))
        ActivateNewPassword(*code);
}

void Passwords::ActivateNewPassword(const QString &code)
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    const QString mobile = m_ground.store.text(StoreKey::mobile_no);
    // The code form can be opened by its button without a recovery request having been made, so
    // the stored number may be empty. The user is then led back to the recovery form instead of
    // sending a code that belongs to no number.
    if (mobile.isEmpty()) {
        loadForgotPasswordForm();
        m_ground.overlays.ShowAlert(resetTitle, QStringLiteral("Sorry no password reset request was detected. "
                                                               "Request for password reset to continue."));
        // No request is sent on this path, so send() cannot report the end of the step; the signal
        // is emitted here for those waiting on "activate".
        emit requestFinished(QStringLiteral("activate"), false);
        return;
    }
    FormBody body;
    addClientVariables(body, m_ground);
    body.add(QStringLiteral("reset_code"), code);
    body.add(QStringLiteral("mobile_no"), mobile);
    // The number is captured as it was sent, so the login form is filled with that one even if the
    // store changes before the answer.
    send(QStringLiteral("activate"), Endpoint::ActivateNewPassword, {}, body, [this, mobile](const ServiceAnswer &answer) {
        if (answer.isSuccess()) {
            m_ground.overlays.ShowLoginModal();
            // The number whose password was just renewed is the one to log in with.
            if (LabelledTextBox *email = FormAccess::box(m_account.login().modal(), QStringLiteral("Email")))
                email->setText(mobile);
        }
        m_ground.reactions.showRefusal(answer);
    });
}

// --- change -------------------------------------------------------------------------

void Passwords::ChangePassword()
{
    // Opens the change page and connects its controls each time it is called. The handlers take
    // the form as their context instead of this object, and they hold settings by reference, so
    // the settings object has to outlive the page.
    AccountSettings &settings = m_account.settings();
    m_changeForm = settings.showPageInList(QStringLiteral("Change Password"), QStringLiteral("Change to a New Password"),
                                           QStringLiteral("ChangePasswordForm.qml"));
    if (!m_changeForm)
        return;
    Elements::onTap(m_changeForm, QStringLiteral("ForgotbackButton"), m_changeForm, [&settings] { settings.ShowSettings(); });
    m_ground.navigator.setPageBack(m_changeForm, [&settings] { settings.ShowSettings(); });
    Elements::onTap(m_changeForm, QStringLiteral("submitButton"), m_changeForm, [this] { submitChange(); });
    FormAccess::chain(m_ground.overlays, m_changeForm,
                      {QStringLiteral("currentPassword"), QStringLiteral("newPassword"), QStringLiteral("confirmPassword")},
                      m_changeForm, [this] { submitChange(); });
}

void Passwords::submitChange()
{
    QQuickItem *item = m_changeForm;
    const QString current = FormAccess::value(item, QStringLiteral("currentPassword"));
    const QString password = FormAccess::value(item, QStringLiteral("newPassword"));
    const QString confirm = FormAccess::value(item, QStringLiteral("confirmPassword"));
    // The current password is only passed to the form check here; whether it is the right one is
    // for the service to answer.
    if (const QString problem = FormChecks::passwordChange(current, password, confirm); !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, item, changeTitle, problem);
        return;
    }
    ResetPassword(current, password);
}

// The service takes the current and the new password in the query of this
// request (each value encoded), not in the body.
void Passwords::ResetPassword(const QString &currentPassword, const QString &newPassword)
{
    FormBody body;
    addClientVariables(body, m_ground);
    // The values are placed by position and carry no names: current password, new password, user
    // id, platform, version. Swapping the first two would present the new password as the current
    // one.
    const QStringList query{currentPassword, newPassword, m_ground.store.text(StoreKey::uid), m_ground.session.platformName(),
                            m_ground.session.version()};
    send(QStringLiteral("change"), Endpoint::ChangePassword, query, body, [this](const ServiceAnswer &answer) {
        m_ground.overlays.ShowAlert(changeTitle, answer.statusMessage());
        // After a success the change page is opened again through ChangePassword(); after a
        // refusal the form stays, so the user can correct it.
        if (answer.isSuccess())
            ChangePassword();
    });
    m_ground.overlays.GetBusy(Texts::processing);
}
