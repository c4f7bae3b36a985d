#include "Login.h"

#include "Account.h"
#include "FormAccess.h"
#include "FormChecks.h"
#include "FormRequest.h"
#include "Passwords.h"
#include "Registration.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "core/LocalStore.h"
#include "downloads/Downloads.h"
#include "core/Ground.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "platform/Platform.h"

#include <memory>
#include <utility>

namespace {
const QString loginTitle = QStringLiteral("Log In");
const QString emailBox = QStringLiteral("Email");
const QString passwordBox = QStringLiteral("Password");
}

Login::Login(const Ground &ground, Account &account, HomeFeed &home, Downloads &downloads, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_home(home)
    , m_downloads(downloads)
{
}

QQuickItem *Login::modal() const
{
    return m_ground.scene.element(Box::loginModal);
}

void Login::wire()
{
    QQuickItem *form = modal();
    Elements::onTap(form, QStringLiteral("closeFormBtn"), this, [this] { m_ground.overlays.closeBox(Box::loginModal); });
    Elements::onTap(form, QStringLiteral("joinBtn"), this, [this] { Join(); });
    Elements::onTap(form, QStringLiteral("reg"), this, [this] { m_account.registration().StartSignUp(); });
    Elements::onTap(form, QStringLiteral("forgotpwrdBtn"), this, [this] {
        m_ground.overlays.HideLoginModal();
        m_account.passwords().showForgotPasswordScreen();
    });
    Elements::onTap(form, QStringLiteral("verifyMobileBtn"), this, [this] {
        m_ground.overlays.HideLoginModal();
        m_account.registration().toActivationPage();
    });
    // Facebook login lives with the social extension; without one the button is not offered.
    SocialExtension *social = m_ground.platform.social.get();
    Elements::setVisible(form, QStringLiteral("FacebookLogin"), social && social->hasFacebookLogin());
    Elements::onTap(form, QStringLiteral("FacebookLogin"), this, [this] { emit m_account.facebookLoginTapped(); });
    FormAccess::chain(m_ground.overlays, form, {emailBox, passwordBox}, this, [this] { Join(); });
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
        FormAccess::refuse(m_ground.overlays, form, loginTitle, problem);
        return;
    }
    FormBody body;
    body.add(QStringLiteral("email"), email);
    body.add(QStringLiteral("password"), password);
    addClientVariables(body, m_ground);
    body.add(QStringLiteral("imei"), m_ground.platform.identity->imei());
    setJoining(true);
    m_ground.service.send(Endpoint::Login, {}, body, this,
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
        m_ground.session.storeUserRecord(answer);
        const bool refresh = m_ground.screen.refreshAfterLogin();
        // Every login reads what the account owns, so that its box fills on
        // this phone too; only a login after a recovery or a registration
        // goes back to the home page for it.
        if (refresh)
            m_home.DoRefreshHomeView();
        else
            m_home.refreshAccountPurchases();
        m_ground.overlays.HideLoginModal();
        // The flag is stored first: the section gone on to (Settings) shows it.
        const bool mustCompleteProfile = storeProfileFlag(answer);
        continueToRequestedSection(refresh);
        if (mustCompleteProfile)
            m_ground.overlays.ShowUpdateProfileModal();
    } else if (answer.status() == StatusWord::UpgradeRequired) {
        m_ground.reactions.showUpgradePrompt(answer);
    } else {
        // The form's own title, never the service's status word.
        m_ground.overlays.ShowAlert(loginTitle, answer.statusMessage());
    }
}

void Login::continueAfterLogin(const QString &section)
{
    m_continueTo = section;
    m_continueLook = m_ground.navigator.navigatorLook();
}

// Without this the user who opened Settings or My Box would stay on the page
// below, under a title bar and a menu mark that name the section. A login
// that reloads the home view (one made after a password recovery or a
// registration) goes on once that view is shown, or it would cover the section.
void Login::continueToRequestedSection(bool afterHomeRefresh)
{
    const QString section = std::exchange(m_continueTo, QString());
    if (section.isEmpty() || m_ground.navigator.navigatorLook() != m_continueLook)
        return;
    if (!afterHomeRefresh) {
        m_ground.navigator.DoNavigateTo(section);
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    // Any section or product shown meanwhile clears refreshAfterLogin: the
    // user went somewhere else, and stays there.
    *once = connect(&m_home, &HomeFeed::handled, this, [this, section, once] {
        disconnect(*once);
        if (m_ground.session.isLoggedIn() && m_ground.screen.refreshAfterLogin())
            m_ground.navigator.DoNavigateTo(section);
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
    m_ground.store.setBoolean(StoreKey::force_update, true);
    m_ground.store.flush();
    return true;
}

void Login::onLoginError()
{
    setJoining(false);
    m_ground.overlays.ShowAlert(loginTitle, Texts::offlineMessage);
    emit joinFinished(false);
}

void Login::Logout()
{
    // Each running download stops with its progress kept, before anything
    // of the account goes.
    m_downloads.box().clear();
    m_downloads.ShowDownloadMovieContainer();
    m_ground.store.clear();
    m_ground.store.flush();
    m_account.resetState();
    m_continueTo.clear();
    qCInfo(lcAccount) << "logged out";
    emit m_account.loggedOut();
    emit m_account.accountChanged();
}

void Login::endSession()
{
    const bool hadSession = m_ground.session.isLoggedIn();
    const QString shown = sectionShown();
    Logout();
    // A second refused request of the same session finds it ended already.
    if (!hadSession)
        return;
    m_ground.overlays.ShowAlert(QStringLiteral("Session Ended"),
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
    if (m_downloads.isDownloadBoxOpen())
        return QStringLiteral("mybox");
    const int look = m_ground.navigator.navigatorLook();
    if (look == Screens::lookOfSection(QStringLiteral("settings")))
        return QStringLiteral("settings");
    // A list section, or a details page opened from one: its list.
    return look == Screens::lookOfList(QString()) ? QString() : m_ground.screen.module();
}
