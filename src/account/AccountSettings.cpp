#include "AccountSettings.h"

#include "Account.h"
#include "FormAccess.h"
#include "FormChecks.h"
#include "FormRequest.h"
#include "Passwords.h"
#include "WalletFunding.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "core/GenderSelect.h"
#include "core/LocalStore.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "widgets/ScrollUI.h"
#include "core/Ground.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/Session.h"
#include "platform/Platform.h"

namespace {
const QString profileTitle = QStringLiteral("Profile Update");
constexpr qreal listTop = 84;
// The room a page in the list keeps at its right.
constexpr qreal pageRightMargin = 10;

// The name the settings page heads the account with. An account made
// without a profile (by a first purchase) has no name until the profile is
// completed: it goes by its mobile number meanwhile, or asks for the profile.
QString shownAccountName(const LocalStore &store)
{
    // Trimmed first, so a name of blanks only counts as none: with the phone "2348000000001"
    // stored, the page is headed by that number.
    if (const QString name = store.text(StoreKey::name).trimmed(); !name.isEmpty())
        return name;
    if (const QString phone = store.text(StoreKey::phone).trimmed(); !phone.isEmpty())
        return phone;
    return store.boolean(StoreKey::force_update) ? QStringLiteral("Complete your profile") : QStringLiteral("Your account");
}
}

AccountSettings::AccountSettings(const Ground &ground, Account &account, Catalogue &catalogue, HomeFeed &home, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_catalogue(catalogue)
    , m_home(home)
{
}

QQuickItem *AccountSettings::profileModal() const
{
    return m_ground.scene.element(Box::UpdateProfileModal);
}

void AccountSettings::wire()
{
    QQuickItem *modal = profileModal();
    Elements::onTap(modal, QStringLiteral("updateSubmitBtn"), this, [this] { updateUserProfile(); });
    // The profile stays incomplete: the next home answer opens the modal again.
    Elements::onTap(modal, QStringLiteral("closeFormBtn"), this,
                    [this] { m_ground.overlays.closeBox(Box::UpdateProfileModal); });
    FormAccess::chain(m_ground.overlays, modal,
                      {QStringLiteral("firstName"), QStringLiteral("lastName"), QStringLiteral("password"),
                       QStringLiteral("confirmpassword")},
                      this, [this] { updateUserProfile(); });
}

// --- the settings page --------------------------------------------------------------

QQuickItem *AccountSettings::showPageInList(const QString &title, const QString &caption, const QString &layout)
{
    m_ground.navigator.gotoScreen(Screen::Thumbs);
    QQuickItem *screen = m_ground.scene.element(Screens::label(Screen::Thumbs));
    m_catalogue.music().hideTabBar();
    Elements::setVisible(screen, QStringLiteral("norviSearch"), false);
    Elements::setText(screen, QStringLiteral("Title"), title);
    Elements::setText(screen, QStringLiteral("Caption"), caption);

    ScrollUI *list = m_catalogue.grid(Screen::Thumbs);
    if (!list || !list->container())
        return nullptr;
    // Under the title, across the content: a list or the music tabs shown
    // before may have left the grid beside a header's column.
    list->setPosition(QPointF(Catalogue::gridX, listTop));
    m_catalogue.emptyGrid(list->container());
    QQuickItem *page = m_catalogue.createItem(layout, list->container());
    // No wider than the content area leaves it.
    if (page)
        page->setWidth(std::min(page->width(), m_catalogue.gridWidth() - pageRightMargin));
    // The list scrolls as far down as the page reaches: a window shortened
    // by the on-screen keyboard still shows the page's last row or button.
    QQuickItem *content = list->container();
    Elements::fitToChildren(content);
    if (page)
        connect(page, &QQuickItem::heightChanged, content, [content] { Elements::fitToChildren(content); });
    m_catalogue.renderGrid(list);
    return page;
}

void AccountSettings::ShowSettings()
{
    const bool iOS = m_ground.session.platformName() == QLatin1String("iOS");
    m_page = showPageInList(QStringLiteral("Account Settings"), QStringLiteral("Set up your account preferences."),
                            QStringLiteral("SettingsPage.qml"));
    if (!m_page)
        return;
    m_page->setObjectName(iOS ? QStringLiteral("SettingsiOS") : QStringLiteral("Settings"));
    const LocalStore &store = m_ground.store;
    Elements::setText(m_page, QStringLiteral("version"), QStringLiteral("Version: ") + m_ground.session.version());
    Elements::setText(m_page, QStringLiteral("aName"), shownAccountName(store));
    Elements::setText(m_page, QStringLiteral("wBalance"), Texts::groupedAmount(store.text(StoreKey::balance)));
    Elements::setText(m_page, QStringLiteral("Store"), store.text(StoreKey::store));
    // An account whose profile form was closed unfilled can still reach it.
    Elements::setVisible(m_page, QStringLiteral("completeProfileBtn"), store.boolean(StoreKey::force_update));
    // An account a purchase made has no password until its profile is done.
    Elements::setVisible(m_page, QStringLiteral("changePasswordBtn_259"), !hasNoPasswordYet(store));
    m_wifiOnly.attach(m_page, QStringLiteral("wifiOnlyRow"));
    Elements::setVisible(m_page, QStringLiteral("fundWalletButton_262"), iOS && m_ground.platform.store && m_ground.platform.store->isSupported());
    wirePage(m_page);
}

void AccountSettings::wirePage(QQuickItem *page)
{
    Elements::onTap(page, QStringLiteral("Settings_257"), page, [this] { askLogout(); });
    Elements::onTap(page, QStringLiteral("completeProfileBtn"), page,
                    [this] { m_ground.overlays.ShowUpdateProfileModal(); });
    Elements::onTap(page, QStringLiteral("changePasswordBtn_259"), page,
                    [this] { m_account.passwords().ChangePassword(); });
    Elements::onTap(page, QStringLiteral("fundWalletButton_262"), page,
                    [this] { m_account.wallet().getiOSProducts(); });
}

// Both flags are needed: a purchase-made account that has completed its profile has set a password
// there, and may change it like any other.
bool AccountSettings::hasNoPasswordYet(const LocalStore &store)
{
    return store.boolean(StoreKey::made_by_purchase) && store.boolean(StoreKey::force_update);
}

// An account a visitor's purchase made has no e-mail address, and a mobile
// number only where the network supplied one: without it nobody can log in
// to the account again once this phone has left it.
bool AccountSettings::hasNoLoginName(const LocalStore &store)
{
    // Unlike hasNoPasswordYet this ignores force_update. With made_by_purchase true, force_update
    // false and an empty phone, the account has a password but still no name to log in with.
    return store.boolean(StoreKey::made_by_purchase) && store.text(StoreKey::phone).trimmed().isEmpty();
}

QString AccountSettings::logoutQuestion(const LocalStore &store)
{
    const QString question = QStringLiteral("Are you sure you want to log out of this account?");
    if (!hasNoLoginName(store))
        return question;
    return QStringLiteral("This account has no e-mail address or mobile number to log in with. Once you log out, "
                          "nobody can log in to it again: the movies it paid for and its wallet balance can no "
                          "longer be reached. Stay logged in to keep them.<br><br>")
           + question;
}

void AccountSettings::askLogout()
{
    const LocalStore &store = m_ground.store;
    // No key confirms a logout.
    m_ground.overlays.ShowPrompt(QStringLiteral("Confirm Logout"), logoutQuestion(store),
                                 [this] { m_account.Logout(); }, Overlays::DefaultButton::None);
}

// --- the update-profile modal ---------------------------------------------------------

void AccountSettings::updateUserProfile()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    QQuickItem *modal = profileModal();
    FormChecks::Profile profile;
    profile.firstName = FormAccess::value(modal, QStringLiteral("firstName"));
    profile.lastName = FormAccess::value(modal, QStringLiteral("lastName"));
    profile.gender = m_ground.overlays.genderSelection();
    profile.password = FormAccess::value(modal, QStringLiteral("password"));
    profile.confirmPassword = FormAccess::value(modal, QStringLiteral("confirmpassword"));
    if (const QString problem = FormChecks::profile(profile); !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, modal, profileTitle, problem);
        return;
    }
    m_ground.overlays.GetBusy(Texts::processing);
    FormBody body;
    body.add(QStringLiteral("password"), profile.password);
    body.add(QStringLiteral("password_control"), profile.password);
    body.add(QStringLiteral("password_required"), "1");
    body.add(QStringLiteral("firstname"), profile.firstName);
    body.add(QStringLiteral("lastname"), profile.lastName);
    body.add(QStringLiteral("gender"), profile.gender);
    body.add(QStringLiteral("user_id"), m_ground.store.text(StoreKey::uid));
    addClientVariables(body, m_ground);
    sendFormRequest(m_ground, this, Endpoint::UpdateProfile, {}, body,
                    [this](const ServiceAnswer &answer) { onProfileUpdateComplete(answer); },
                    [this](bool success) { emit profileUpdateFinished(success); });
}

void AccountSettings::onProfileUpdateComplete(const ServiceAnswer &answer)
{
    if (!answer.isSuccess()) {
        m_ground.overlays.ShowAlert(profileTitle, answer.statusMessage());
        return;
    }
    m_ground.store.setBoolean(StoreKey::force_update, false);
    m_ground.session.storeUserRecord(answer);
    m_ground.overlays.HideUpdateProfileModal();
    FormAccess::resetAll(profileModal());
    m_home.DoRefreshHomeView();
    m_ground.overlays.ShowAlert(profileTitle, answer.statusMessage());
    m_ground.navigator.gotoScreen(Screen::View);
}
