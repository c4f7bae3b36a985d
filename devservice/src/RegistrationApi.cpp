/*
 * Takes a new user from a typed mobile number to an account, with the progress between requests
 * held in phoneCodes under the verify purpose and keyed by international number. Submitting a
 * number issues a code, verifying marks the entry, and joining requires a marked entry or a
 * correct code before it creates the user and removes the entry. A number supplied by the network
 * takes a shorter path: pre-registration remembers it and join accepts it without a code. Refusals
 * are returned as ordinary XML answers whose status word tells the cases apart.
 */
#include "RegistrationApi.h"

#include "AccountApi.h"
#include "Answer.h"
#include "ApiCall.h"
#include "ApiRouter.h"
#include "Catalogue.h"
#include "NetworkIdentity.h"
#include "PhoneCodes.h"
#include "PhoneNumber.h"
#include "ProfileRules.h"
#include "SampleUsers.h"
#include "ServiceContext.h"
#include "SmsOutbox.h"
#include "UserStore.h"

#include <QDebug>

using namespace Qt::Literals::StringLiterals;

namespace {

// The purpose under which this class stores and looks up its codes. SampleUsers seeds its verified
// number under the same word, so changing one requires changing the other.
const QString verify = u"verify"_s;

XmlElement registrationRefusal(const QString &status, const QString &message)
{
    return Answer::make(status, u"Registration Status"_s, message);
}

XmlElement numberTaken()
{
    return registrationRefusal(u"MOBILE_EXISTS"_s, u"This mobile number is already registered. Please log in."_s);
}

// Writes into an element the caller already made, so the same three fields serve both the country
// list and the user_country element.
void addCountry(XmlElement &element, const Country &country)
{
    element.add(u"country_id"_s, country.id)
        .add(u"calling_code"_s, country.callingCode)
        .add(u"short_name"_s, country.shortName);
}

} // namespace

void RegistrationApi::addRoutes(ApiRouter &router)
{
    // Shared by the routes after pre-registration, which is registered with ApiRouter::Get
    // instead.
    const int checks = ApiRouter::Version;
    router.add(u"users/pre_register.xml"_s, ApiRouter::Get, [this](ApiCall &c) { return preRegister(c); });
    router.add(u"users/submit_mobile_no_new.xml"_s, checks, [this](ApiCall &c) { return submitNumber(c); });
    router.add(u"users/verify_mobile_no.xml"_s, checks, [this](ApiCall &c) { return verifyNumber(c); });
    router.add(u"users/resend_code_new/{phone}.xml"_s, checks, [this](ApiCall &c) { return resendCode(c); });
    router.add(u"users/change_mobile_no_new.xml"_s, checks, [this](ApiCall &c) { return changeNumber(c); });
    router.add(u"users/join_new.xml"_s, checks, [this](ApiCall &c) { return join(c); });
}

// The request header wins when it contains digits; otherwise the number configured in m_network is
// used. The result may be empty, which preRegister treats as no network number.
QString RegistrationApi::networkNumber(const ApiCall &call) const
{
    // A header-enriching proxy of the mobile network would add this header.
    const QString header = PhoneNumber::digitsOnly(QString::fromLatin1(call.header("x-msisdn")));
    return header.isEmpty() ? m_network.number() : header;
}

XmlElement RegistrationApi::preRegister(ApiCall &call)
{
    XmlElement answer = Answer::success(u"Registration"_s, QString());
    XmlElement &headers = answer.child(u"headers"_s);
    if (const QString number = networkNumber(call); !number.isEmpty()) {
        headers.add(u"HTTP_MSISDN"_s, number);
        // Remembering the number is what lets joinPhone accept it later through wasSupplied, so a
        // header-enriched join depends on this request having come first.
        m_network.remember(number);
    }
    for (const Country &country : m_context.catalogue.countries())
        addCountry(answer.child(u"countries"_s).child(u"Country"_s), country);
    addCountry(answer.child(u"user_country"_s), m_context.catalogue.homeCountry());
    return answer;
}

// Finds the entry for a number however the user wrote it. The digits are first matched against
// what was typed at submission, then converted with the home calling code and matched as an
// international number. The first lookup is needed for numbers from other countries, where the
// home calling code would build the wrong key.
std::optional<PendingCode> RegistrationApi::pendingFor(const QString &typed) const
{
    const QString digits = PhoneNumber::digitsOnly(typed);
    if (digits.isEmpty())
        return std::nullopt;
    if (auto pending = m_context.phoneCodes.findTyped(verify, digits))
        return pending;
    return m_context.phoneCodes.find(verify, PhoneNumber::international(digits, PhoneNumber::homeCallingCode()));
}

// Issues a code for the entry and delivers it. The call method adds a log line standing for the
// voice call; the message to the SMS outbox is sent for both methods.
void RegistrationApi::sendCode(const PendingCode &pending, const QString &method)
{
    const QString code = m_context.phoneCodes.issue(verify, pending);
    if (method == u"call"_s)
        qInfo().noquote() << "voice call to" << pending.phone << ": your Norvi code is" << code;
    m_context.sms.send(pending.phone, u"Your Norvi verification code is %1"_s.arg(code), code);
}

XmlElement RegistrationApi::submitNumber(ApiCall &call)
{
    const Country *country = m_context.catalogue.country(call.var(u"country2"_s));
    if (!country)
        return registrationRefusal(u"INVALID_REQUEST"_s, u"Please choose your country of residence."_s);
    const QString typed = call.var(u"phone"_s);
    if (!PhoneNumber::looksValid(typed))
        return registrationRefusal(u"INVALID_REQUEST"_s, u"Please enter a valid mobile number."_s);
    // Accounts and pending codes are both looked up by the international form, so the conversion
    // has to precede the two checks below.
    const QString phone = PhoneNumber::international(typed, country->callingCode);
    if (m_context.users.byPhone(phone))
        return numberTaken();
    // A verified number keeps its entry and gets no new code; issuing one here would replace a
    // finished verification with an unverified one.
    if (const auto pending = m_context.phoneCodes.find(verify, phone); pending && pending->verified)
        return Answer::make(u"VERIFIED"_s, u"Registration Status"_s,
                            u"Your mobile number is already verified. Please complete your registration."_s);
    // The entry stores both the international number and the digits as typed, which is what
    // pendingFor searches first. The false marks it as not yet verified.
    sendCode({phone, PhoneNumber::digitsOnly(typed), country->id, false, {}, {}}, u"sms"_s);
    return Answer::success(u"Registration Status"_s, u"A verification code has been sent to +%1."_s.arg(phone));
}

XmlElement RegistrationApi::verifyNumber(ApiCall &call)
{
    const QString code = call.var(u"verification_code"_s);
    if (code.isEmpty())
        return Answer::invalid(u"Enter your activation code to continue"_s);
    const auto pending = pendingFor(call.var(u"phone"_s));
    if (!pending)
        return Answer::notFound(u"No verification is waiting for this mobile number."_s);
    // The check uses the phone from the entry, not the typed text, because the stored key is the
    // international form.
    if (!m_context.phoneCodes.check(verify, pending->phone, code))
        return Answer::make(u"INVALID_CODE"_s, u"Mobile Verification"_s,
                            u"The code you entered is invalid. Please enter a valid code."_s);
    // The entry stays in place, now marked, since join looks it up again to see that the number
    // was verified.
    m_context.phoneCodes.markVerified(verify, pending->phone);
    return Answer::success(u"Mobile Verification"_s, u"Your mobile number has been verified."_s);
}

XmlElement RegistrationApi::resendCode(ApiCall &call)
{
    const auto pending = pendingFor(call.capture(0));
    if (!pending)
        return Answer::notFound(u"No verification is waiting for this mobile number."_s);
    if (pending->verified)
        return Answer::make(u"VERIFIED"_s, u"Mobile Verification"_s, u"Your mobile number is already verified."_s);
    // The existing entry is passed on, so the new code keeps the number, typed digits and country
    // of the original submission.
    sendCode(*pending, u"sms"_s);
    return Answer::success(u"Mobile Verification"_s, u"A new code has been sent to +%1."_s.arg(pending->phone));
}

XmlElement RegistrationApi::changeNumber(ApiCall &call)
{
    const QString method = call.var(u"confirmation_method"_s);
    if (call.has(u"confirmation_method"_s) && method != u"call"_s && method != u"sms"_s)
        return Answer::invalid(u"The confirmation method is call or sms."_s);
    const QString callingCode = PhoneNumber::digitsOnly(call.var(u"calling_code"_s));
    const QString typed = call.var(u"new_mobile"_s);
    // The calling code must have one to four digits after other characters are stripped, so +234
    // passes as 234 and an empty or five-digit code is refused.
    if (callingCode.isEmpty() || callingCode.size() > 4 || !PhoneNumber::looksValid(typed))
        return Answer::invalid(u"Please enter a valid mobile number"_s);
    const auto old = pendingFor(call.var(u"old_mobile"_s));
    if (!old)
        return Answer::notFound(u"No verification is waiting for the old mobile number."_s);
    const QString phone = PhoneNumber::international(typed, callingCode);
    if (m_context.users.byPhone(phone))
        return numberTaken();
    // The request carries a calling code but no country id, so the id is looked up. If several
    // countries share the code the last in the catalogue wins, and if none has it the id stays
    // empty.
    QString countryId;
    for (const Country &country : m_context.catalogue.countries()) {
        if (country.callingCode == callingCode)
            countryId = country.id;
    }
    // The old entry is dropped after the last refusal, so a rejected change leaves the earlier
    // verification usable.
    m_context.phoneCodes.remove(verify, old->phone);
    sendCode({phone, PhoneNumber::digitsOnly(typed), countryId, false, {}, {}}, method.isEmpty() ? u"sms"_s : method);
    return Answer::success(u"Mobile Verification"_s,
                           u"Your number is now +%1. A new code has been sent to it."_s.arg(phone));
}

// Returns no value when the number is accepted, with the result in *phone. On a refusal *phone may
// already be written, so the caller must use it only when nothing is returned.
std::optional<XmlElement> RegistrationApi::joinPhone(ApiCall &call, QString *phone)
{
    // The network path joins calling code and number without further conversion: country 234 and
    // phone 8000000001 give 2348000000001. That text must match a number remembered at
    // pre-registration.
    if (call.var(u"header_enrichment"_s) == u"1"_s) {
        *phone = PhoneNumber::digitsOnly(call.var(u"country"_s)) + PhoneNumber::digitsOnly(call.var(u"phone"_s));
        // Only a number the network itself reported at pre-registration needs no code.
        if (!m_network.wasSupplied(*phone))
            return registrationRefusal(u"UNVERIFIED_MOBILE"_s, u"The network did not confirm this mobile number."_s);
        return std::nullopt;
    }
    const Country *country = m_context.catalogue.country(call.var(u"country2"_s));
    if (!country || !PhoneNumber::looksValid(call.var(u"phone"_s)))
        return registrationRefusal(u"INVALID_REQUEST"_s, u"Your mobile number and country are required."_s);
    *phone = PhoneNumber::international(call.var(u"phone"_s), country->callingCode);
    const auto pending = m_context.phoneCodes.find(verify, *phone);
    const QString code = call.var(u"verification_code"_s);
    // A number verified earlier passes without looking at the code. Otherwise a non-empty code
    // sent with the join itself is checked, so the separate verification request can be skipped.
    const bool verified = pending && (pending->verified
                                      || (!code.isEmpty() && m_context.phoneCodes.check(verify, *phone, code)));
    if (!verified)
        return registrationRefusal(u"UNVERIFIED_MOBILE"_s, u"Please verify your mobile number first."_s);
    return std::nullopt;
}

// Collects a text from each profile rule, where an empty string means the rule is met. Empty
// entries are removed and the first remaining problem becomes the refusal, so names and gender are
// reported before e-mail or password. Facebook users need an unused e-mail address instead of a
// password.
std::optional<XmlElement> RegistrationApi::joinCredentials(ApiCall &call)
{
    QStringList problems{ProfileRules::names(call.var(u"firstname"_s), call.var(u"lastname"_s)),
                         ProfileRules::gender(call.var(u"gender"_s))};
    if (call.var(u"is_facebook"_s) == u"1"_s) {
        const QString email = call.var(u"email"_s);
        if (!ProfileRules::looksLikeEmail(email))
            problems.append(u"A valid e-mail address is required."_s);
        else if (m_context.users.byEmail(email))
            problems.append(u"This e-mail address is already registered. Please log in."_s);
    } else {
        // Passwords are read with raw here and again in join, so the text that was checked is the
        // text that gets stored for the account.
        problems.append(ProfileRules::newPassword(call.raw(u"password"_s), call.raw(u"password_control"_s)));
    }
    problems.removeAll(QString());
    if (!problems.isEmpty())
        return registrationRefusal(u"INVALID_REQUEST"_s, problems.first());
    return std::nullopt;
}

XmlElement RegistrationApi::join(ApiCall &call)
{
    // The profile is checked before the phone, so a form with a bad name is refused without its
    // verification code being tried.
    if (auto refusal = joinCredentials(call))
        return std::move(*refusal);
    QString phone;
    if (auto refusal = joinPhone(call, &phone))
        return std::move(*refusal);
    // joinPhone does not look at accounts, and one may have been made since the number was
    // submitted, so this is tested again before creation.
    if (m_context.users.byPhone(phone))
        return numberTaken();
    const bool facebook = call.var(u"is_facebook"_s) == u"1"_s;
    UserStore::NewUser user;
    // The e-mail is stored just for Facebook accounts and the password just for the others,
    // matching what joinCredentials checked in each case.
    user.email = facebook ? call.var(u"email"_s) : QString();
    user.phone = phone;
    user.firstName = call.var(u"firstname"_s);
    user.lastName = call.var(u"lastname"_s);
    user.gender = call.var(u"gender"_s);
    user.password = facebook ? QString() : call.raw(u"password"_s);
    user.isFacebook = facebook;
    user.balance = SampleUsers::welcomeBalance();
    const int id = m_context.users.create(user);
    if (id == 0)
        return registrationRefusal(u"ERROR"_s, u"The account could not be created."_s);
    // Removed after creation has succeeded; on the failure above the verified entry remains and
    // the user can try to join again.
    m_context.phoneCodes.remove(verify, phone);
    return AccountApi::loggedIn(m_context, *m_context.users.byId(id), u"Registration Status"_s,
                                u"Welcome to Norvi, %1!"_s.arg(user.firstName));
}
