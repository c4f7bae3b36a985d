/*
 * Answers the account requests: log-in, password recovery and change, and profile completion. Each
 * handler checks its input step by step, returns an error answer at the first problem and changes
 * stored accounts only after the checks have passed. Log-ins and profile updates end in loggedIn,
 * which attaches a token to the user record. Password recovery spans two requests, joined by a
 * pending code: recoverPassword prepares the new hash and sends the code, and activateNewPassword
 * puts the hash into effect.
 */
#include "AccountApi.h"

#include "Answer.h"
#include "ApiCall.h"
#include "ApiRouter.h"
#include "PasswordHash.h"
#include "PhoneCodes.h"
#include "PhoneNumber.h"
#include "ProfileRules.h"
#include "Records.h"
#include "ServiceContext.h"
#include "SmsOutbox.h"
#include "UserStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The key under which pending password resets are kept; issuing, finding, checking and removing a
// code must all use the same one.
const QString reset = u"reset"_s;

// Used for an unknown account as well as for a wrong password, so the answer does not tell which
// of the two it was.
XmlElement wrongLogin()
{
    return Answer::make(u"INVALID_LOGIN"_s, u"Log In"_s,
                        u"The e-mail address, mobile number or password is not correct."_s);
}

} // namespace

void AccountApi::addRoutes(ApiRouter &router)
{
    const int checks = ApiRouter::Version;
    // The handlers capture this, so the object has to live as long as the router can call them.
    router.add(u"users/login.xml"_s, checks, [this](ApiCall &c) { return login(c); });
    router.add(u"users/facebook_login.xml"_s, checks, [this](ApiCall &c) { return facebookLogin(c); });
    router.add(u"users/recover_password.xml"_s, checks, [this](ApiCall &c) { return recoverPassword(c); });
    router.add(u"users/activate_new_password.xml"_s, checks, [this](ApiCall &c) { return activateNewPassword(c); });
    router.add(u"users/change_password.xml"_s, checks, [this](ApiCall &c) { return changePassword(c); });
    // The only route here with the Token flag. The handler still has to cope with a call that has
    // no user.
    router.add(u"users/update_profile.xml"_s, checks | ApiRouter::Token, [this](ApiCall &c) { return updateProfile(c); });
}

XmlElement AccountApi::loggedIn(ServiceContext &context, const UserAccount &account, const QString &caption,
                                const QString &message)
{
    XmlElement answer = Answer::success(caption, message);
    answer.append(Records::user(account, context.users.issueToken(account.id)));
    return answer;
}

XmlElement AccountApi::login(ApiCall &call)
{
    const QString identity = call.var(u"email"_s);
    // Read with raw, like the password fields of the other handlers, so a password is checked in
    // the same form in which it was set.
    const QString password = call.raw(u"password"_s);
    if (identity.isEmpty() || password.isEmpty())
        return Answer::invalid(u"Please enter your email or mobile and password to continue."_s);
    // An @ decides the kind of lookup. Everything else is treated as a phone number and brought
    // into international form first, the form recoverPassword also uses for its lookup.
    const auto account = identity.contains(u'@')
                             ? m_context.users.byEmail(identity)
                             : m_context.users.byPhone(PhoneNumber::international(identity, PhoneNumber::homeCallingCode()));
    // The null test has to come first, as the password check reads the account's id.
    if (!account || !m_context.users.checkPassword(account->id, password))
        return wrongLogin();
    return loggedIn(m_context, *account, u"Log In"_s, u"Welcome back, %1!"_s.arg(account->firstName));
}

XmlElement AccountApi::facebookLogin(ApiCall &call)
{
    const QString email = call.var(u"email"_s);
    if (!ProfileRules::looksLikeEmail(email))
        return Answer::invalid(u"The Facebook profile gave no usable e-mail address."_s);
    // Only accounts made through Facebook sign-up: an e-mail alone must not open a password account.
    const auto account = m_context.users.byEmail(email);
    if (!account || !account->isFacebook)
        return Answer::make(u"INVALID_LOGIN"_s, u"Facebook Login"_s,
                            u"No Facebook account is registered with this e-mail address. Please sign up."_s);
    return loggedIn(m_context, *account, u"Facebook Login"_s, u"Welcome back, %1!"_s.arg(account->firstName));
}

XmlElement AccountApi::recoverPassword(ApiCall &call)
{
    const QString typed = call.var(u"mobile_no"_s);
    if (!PhoneNumber::looksValid(typed))
        return Answer::invalid(u"Please enter a valid mobile number."_s);
    const QString phone = PhoneNumber::international(typed, PhoneNumber::homeCallingCode());
    const auto account = m_context.users.byPhone(phone);
    if (!account)
        return Answer::make(u"INVALID_MOBILE"_s, u"Forgot Password"_s, u"No account uses this mobile number."_s);
    const QString password = call.raw(u"password"_s);
    // This request has no confirmation field, so the password is passed as its own confirmation
    // and only the remaining rules can fail.
    if (const QString problem = ProfileRules::newPassword(password, password); !problem.isEmpty())
        return Answer::invalid(problem);
    // Keeps the number in both forms, international and the digits as typed, so the second request
    // can find the entry by either. The hash is added afterwards because it is derived from the
    // salt stored here. The account itself is untouched until the code is confirmed.
    PendingCode pending{phone, PhoneNumber::digitsOnly(typed), QString(), false, PasswordHash::newSalt(), {}};
    pending.passwordHash = PasswordHash::derive(password, pending.passwordSalt);
    const QString code = m_context.phoneCodes.issue(reset, pending);
    m_context.sms.send(phone, u"Your Norvi password reset code is %1"_s.arg(code), code);
    return Answer::success(u"Password Reset"_s, u"A reset code has been sent to your phone."_s);
}

XmlElement AccountApi::activateNewPassword(ApiCall &call)
{
    const QString typed = call.var(u"mobile_no"_s);
    const QString code = call.var(u"reset_code"_s);
    if (typed.isEmpty() || code.isEmpty())
        return Answer::invalid(u"The reset code and the mobile number are required."_s);
    // Tries the digits as they were typed in the first request, then the international form, so a
    // number written differently the second time can still match.
    auto pending = m_context.phoneCodes.findTyped(reset, PhoneNumber::digitsOnly(typed));
    if (!pending)
        pending = m_context.phoneCodes.find(reset, PhoneNumber::international(typed, PhoneNumber::homeCallingCode()));
    if (!pending)
        return Answer::notFound(u"No password reset was requested for this number."_s);
    // Checked against the number stored with the request, not the one typed now, since the entry
    // may have been found by its typed digits.
    if (!m_context.phoneCodes.check(reset, pending->phone, code))
        return Answer::make(u"INVALID_CODE"_s, u"Password Reset"_s, u"The reset code is not correct."_s);
    // Looked up again because the account may have changed between the two requests.
    const auto account = m_context.users.byPhone(pending->phone);
    if (!account)
        return Answer::notFound(u"No account uses this mobile number."_s);
    // Stores the salt and hash prepared by recoverPassword, so the password is not needed in this
    // request. The pending entry is removed only after that, which ends the use of this code; a
    // wrong code returns earlier and does not reach the removal.
    m_context.users.setPasswordHash(account->id, pending->passwordSalt, pending->passwordHash);
    m_context.phoneCodes.remove(reset, pending->phone);
    return Answer::success(u"Password Reset"_s, u"Your new password is active. Please log in."_s);
}

XmlElement AccountApi::changePassword(ApiCall &call)
{
    // toInt() turns a missing or non-numeric id into 0, so those cases also go through the lookup
    // and share its error answer.
    const auto account = m_context.users.byId(call.var(u"user_id"_s).toInt());
    if (!account)
        return Answer::invalid(u"The user id is missing or unknown."_s);
    // This route asks for no token; knowing the current password is what permits the change.
    if (!m_context.users.checkPassword(account->id, call.raw(u"password"_s)))
        return Answer::make(u"INVALID_PASSWORD"_s, u"Change Password"_s, u"Your current password is not correct."_s);
    const QString newPassword = call.raw(u"new_password"_s);
    if (const QString problem = ProfileRules::newPassword(newPassword, newPassword); !problem.isEmpty())
        return Answer::invalid(problem);
    m_context.users.setPassword(account->id, newPassword);
    return Answer::success(u"Change Password"_s, u"Your password has been changed."_s);
}

XmlElement AccountApi::updateProfile(ApiCall &call)
{
    const auto account = m_context.users.byId(call.var(u"user_id"_s).toInt());
    if (!account)
        return Answer::invalid(u"The user id is missing or unknown."_s);
    // The request carries no token: without one only an account that still
    // needs its profile may be completed, so a user id alone cannot take over
    // a finished account.
    const bool allowed = call.user() ? call.user()->id == account->id : account->forceUpdate;
    if (!allowed)
        return Answer::make(u"NOT_ALLOWED"_s, u"Profile Update"_s, u"Please log in to change this profile."_s);
    const QString firstName = call.var(u"firstname"_s);
    const QString lastName = call.var(u"lastname"_s);
    const QString gender = call.var(u"gender"_s);
    const QString password = call.raw(u"password"_s);
    // All three checks run before the loop starts, and the first problem in the order names,
    // gender, password is the one reported. Here the form does send a confirmation, so the two
    // passwords are really compared.
    for (const QString &problem : {ProfileRules::names(firstName, lastName), ProfileRules::gender(gender),
                                   ProfileRules::newPassword(password, call.raw(u"password_control"_s))}) {
        if (!problem.isEmpty())
            return Answer::invalid(problem);
    }
    m_context.users.completeProfile(account->id, firstName, lastName, gender, password);
    // Reads the account again after the update, so the answer is built from the stored profile and
    // not from the state found at the start.
    return loggedIn(m_context, *m_context.users.byId(account->id), u"Profile Update"_s,
                    u"Your profile has been updated."_s);
}
