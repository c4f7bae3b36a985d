#include "Login.h"

#include "social/Sharing.h"
#include "social/Social.h"

#include "Account.h"
#include "FormAccess.h"
#include "FormChecks.h"
#include "FormRequest.h"
#include "Passwords.h"
#include "Registration.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "app/AppRoot.h"
#include "core/Logging.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "core/LocalStore.h"
#include "downloads/Downloads.h"

#include <memory>
#include <utility>

namespace {
const QString loginTitle = QStringLiteral("Log In");
const QString emailBox = QStringLiteral("Email");
const QString passwordBox = QStringLiteral("Password");
}

Login::Login(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

QQuickItem *Login::modal() const
{
    return m_root.element(Box::loginModal);
}

void Login::wire()
{
    QQuickItem *form = modal();
    Elements::onTap(form, QStringLiteral("closeFormBtn"), this, [this] { m_root.overlays().closeBox(Box::loginModal); });
    Elements::onTap(form, QStringLiteral("joinBtn"), this, [this] { Join(); });
    Elements::onTap(form, QStringLiteral("reg"), this, [this] { m_root.account().registration().StartSignUp(); });
    Elements::onTap(form, QStringLiteral("forgotpwrdBtn"), this, [this] {
        m_root.overlays().HideLoginModal();
        m_root.account().passwords().showForgotPasswordScreen();
    });
    Elements::onTap(form, QStringLiteral("verifyMobileBtn"), this, [this] {
        m_root.overlays().HideLoginModal();
        m_root.account().registration().toActivationPage();
    });
    // Facebook login lives with the social extension; without one the button is not offered.
    SocialExtension *social = m_root.platform().social.get();
    Elements::setVisible(form, QStringLiteral("FacebookLogin"), social && social->hasFacebookLogin());
    Elements::onTap(form, QStringLiteral("FacebookLogin"), this, [this] { m_root.social().sharing().StartFacebookLogin(); });
    FormAccess::chain(m_root.overlays(), form, {emailBox, passwordBox}, this, [this] { Join(); });
}

bool Login::isJoining() const
{
    return Elements::isVisible(modal(), QStringLiteral("joinBusy"));
}

void Login::endJoining()
{
    if (!isJoining())
        return;
    setJoining(false);
    emit joinFinished(false);
}

void Login::setJoining(bool joining)
{
    Elements::setVisible(modal(), QStringLiteral("joinBtn"), !joining);
    Elements::setVisible(modal(), QStringLiteral("joinBusy"), joining);
}

void Login::Join()
{
    if (isJoining())
        return;
    QQuickItem *form = modal();
    const QString email = FormAccess::value(form, emailBox);
    const QString password = FormAccess::value(form, passwordBox);
    if (const QString problem = FormChecks::login(email, password); !problem.isEmpty()) {
        FormAccess::refuse(m_root.overlays(), form, loginTitle, problem);
        return;
    }
    FormBody body;
    body.add(QStringLiteral("email"), email);
    body.add(QStringLiteral("password"), password);
    addClientVariables(body, m_root);
    body.add(QStringLiteral("imei"), m_root.platform().identity->imei());
    setJoining(true);
    m_root.service().send(Endpoint::Login, {}, body, this,
                          [this](const ServiceAnswer &answer) { onJoin(answer); },
                          [this] { onLoginError(); });
}

void Login::onJoin(const ServiceAnswer &answer)
{
    setJoining(false);
    const bool success = answer.isSuccess();
    if (success) {
        QQuickItem *form = modal();
        FormAccess::box(form, emailBox)->Delete();
        FormAccess::box(form, passwordBox)->Delete();
    }
    acceptLoginAnswer(answer);
    emit joinFinished(success);
}

void Login::acceptLoginAnswer(const ServiceAnswer &answer)
{
    if (answer.isSuccess()) {
        m_root.session().storeUserRecord(answer);
        const bool refresh = m_root.screenState().refreshAfterLogin();
        // Every login reads what the account owns, so that its box fills on
        // this phone too; only a login after a recovery or a registration
        // goes back to the home page for it.
        if (refresh)
            m_root.home().DoRefreshHomeView();
        else
            m_root.home().refreshAccountPurchases();
        m_root.overlays().HideLoginModal();
        // The flag is stored first: the section gone on to (Settings) shows it.
        const bool mustCompleteProfile = storeProfileFlag(answer);
        continueToRequestedSection(refresh);
        if (mustCompleteProfile)
            m_root.overlays().ShowUpdateProfileModal();
    } else if (answer.status() == StatusWord::UpgradeRequired) {
        m_root.reactions().showUpgradePrompt(answer);
    } else {
        // The form's own title, never the service's status word.
        m_root.overlays().ShowAlert(loginTitle, answer.statusMessage());
    }
}

void Login::continueAfterLogin(const QString &section)
{
    m_continueTo = section;
    m_continueLook = m_root.navigation().navigatorLook();
}

// Without this the user who opened Settings or My Box would stay on the page
// below, under a title bar and a menu mark that name the section. A login
// that reloads the home view (one made after a password recovery or a
// registration) goes on once that view is shown, or it would cover the section.
void Login::continueToRequestedSection(bool afterHomeRefresh)
{
    const QString section = std::exchange(m_continueTo, QString());
    if (section.isEmpty() || m_root.navigation().navigatorLook() != m_continueLook)
        return;
    if (!afterHomeRefresh) {
        m_root.navigation().DoNavigateTo(section);
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    // Any section or product shown meanwhile clears refreshAfterLogin: the
    // user went somewhere else, and stays there.
    *once = connect(&m_root.home(), &HomeFeed::handled, this, [this, section, once] {
        disconnect(*once);
        if (m_root.session().isLoggedIn() && m_root.screenState().refreshAfterLogin())
            m_root.navigation().DoNavigateTo(section);
    });
}

// An account made without a profile (by a first purchase) carries the flag in
// every user record, the login's too: the user completes the profile now,
// and every home answer asks again until it is done.
bool Login::storeProfileFlag(const ServiceAnswer &answer)
{
    const QString flag = QStringLiteral("user/User/force_update");
    if (!answer.has(flag) || answer.text(flag).trimmed() == QLatin1String("0"))
        return false;
    m_root.store().setBoolean(StoreKey::force_update, true);
    m_root.store().flush();
    return true;
}

void Login::onLoginError()
{
    setJoining(false);
    m_root.overlays().ShowAlert(loginTitle, Texts::offlineMessage);
    emit joinFinished(false);
}

void Login::Logout()
{
    // Each running download stops with its progress kept, before anything
    // of the account goes.
    Downloads &downloads = m_root.downloads();
    downloads.box().clear();
    downloads.ShowDownloadMovieContainer();
    m_root.store().clear();
    m_root.store().flush();
    m_root.account().resetState();
    m_continueTo.clear();
    qCInfo(lcAccount) << "logged out";
    m_root.runStartSequence();
    emit m_root.account().accountChanged();
}

void Login::endSession()
{
    const bool hadSession = m_root.session().isLoggedIn();
    const QString shown = sectionShown();
    Logout();
    // A second refused request of the same session finds it ended already.
    if (!hadSession)
        return;
    m_root.overlays().ShowAlert(QStringLiteral("Session Ended"),
                                QStringLiteral("Your session has ended. Please log in again."));
    // The logout starts again on Home; the login the alert leads to goes back
    // to where the user was, as long as Home is still what is shown then.
    if (!shown.isEmpty()) {
        m_continueTo = shown;
        m_continueLook = Screens::lookOfList(QString());
    }
}

QString Login::sectionShown() const
{
    if (m_root.downloads().isDownloadBoxOpen())
        return QStringLiteral("mybox");
    const int look = m_root.navigation().navigatorLook();
    if (look == Screens::lookOfSection(QStringLiteral("settings")))
        return QStringLiteral("settings");
    // A list section, or a details page opened from one: its list.
    return look == Screens::lookOfList(QString()) ? QString() : m_root.screenState().module();
}
