/*
 * Brings a running app straight to one account form by calling the app's own openers, with no
 * simulated input, then returns the item for the caller to search. Each branch opens first, looks
 * up second and returns at once. Nothing here waits or checks that the form shows; the window
 * tests check that on the returned item. What a call opens or stores stays in the app, and those
 * tests start a fresh app for every data row.
 */
#pragma once

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Passwords.h"
#include "account/Registration.h"
#include "app/AppRoot.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"

#include <QQuickItem>

// Opens one account form of a running app by a short name and returns the
// item that holds its boxes and buttons (null for a name it does not know):
// "login", "mobile", "biodata", "activation", "change", "recovery",
// "resetcode", "profile", "settings", "changepassword".
inline QQuickItem *openAccountForm(AppRoot &root, const QString &form)
{
    Account &account = root.account();
    if (form == QLatin1String("login")) {
        root.overlays().ShowLoginModal();
        return root.element(Box::loginModal);
    }
    if (form == QLatin1String("mobile")) {
        account.registration().loadMobileNumberForm();
        return account.registration().form(QStringLiteral("FormFieldMobileNo"));
    }
    if (form == QLatin1String("biodata")) {
        account.registration().loadBioDataForm();
        return account.registration().form(QStringLiteral("FormField"));
    }
    if (form == QLatin1String("activation")) {
        account.registration().toActivationPage();
        return account.registration().form(QStringLiteral("mobileActivation"));
    }
    // Names are compared whole, so "change" does not catch "changepassword". The number form is
    // loaded from the activation page, hence the two steps in this order.
    if (form == QLatin1String("change")) {
        account.registration().toActivationPage();
        account.registration().loadChangeMobileForm();
        return account.registration().form(QStringLiteral("changeMobile"));
    }
    if (form == QLatin1String("recovery")) {
        account.passwords().showForgotPasswordScreen();
        return account.passwords().form(QStringLiteral("FormFieldForgotPwd"));
    }
    // Reached through the recovery screen, as the second step of the same flow.
    if (form == QLatin1String("resetcode")) {
        account.passwords().showForgotPasswordScreen();
        account.passwords().loadForgotPasswordActivation();
        return account.passwords().form(QStringLiteral("PasswordActivation"));
    }
    // The store is filled before the page opens, so that the values are already there when it is
    // shown.
    if (form == QLatin1String("settings")) {
        root.store().setText(StoreKey::name, QStringLiteral("Ada Lovelace"));
        root.store().setText(StoreKey::balance, QStringLiteral("N5000.00"));
        root.store().setText(StoreKey::store, QStringLiteral("Norvi Nigeria"));
        account.ShowSettings();
        return account.settings().page();
    }
    if (form == QLatin1String("changepassword")) {
        account.passwords().ChangePassword();
        return account.passwords().changeForm();
    }
    if (form == QLatin1String("profile")) {
        root.overlays().ShowUpdateProfileModal();
        return account.settings().profileModal();
    }
    // The window tests treat null like a hidden form, so a mistyped name fails the test with that
    // name as its message.
    return nullptr;
}
