/*
 * Takes a new user from pre-registration to a finished account. If the pre-registration answer
 * names the phone number, the bio-data form comes at once; otherwise the user enters a number,
 * confirms it with a code and then reaches that form. The number, its country and the code travel
 * between the steps in the local store, while headers_number holds a number learned from the
 * answer and decides which source the final join request uses. m_isChangeMobile tells which form a
 * picked country belongs to. Each form is shown by its load method, which resets it before filling
 * anything in.
 */
#include "Registration.h"

#include "Account.h"
#include "Countries.h"
#include "FormAccess.h"
#include "FormChecks.h"
#include "FormRequest.h"
#include "Login.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "core/GenderSelect.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "platform/Platform.h"

namespace {
const QString registrationTitle = QStringLiteral("Registration Status");
const QString verificationTitle = QStringLiteral("Mobile Verification");
const QString countryPrompt = QStringLiteral("Country of Residence");

// The forms, by the names the layouts give them.
const QString mobileNumberForm = QStringLiteral("FormFieldMobileNo");
const QString bioDataForm = QStringLiteral("FormField");
const QString activationForm = QStringLiteral("mobileActivation");
const QString changeNumberForm = QStringLiteral("changeMobile");

const QString mobileBox = QStringLiteral("mobile");
const QString codeBox = QStringLiteral("activationCode");
const QString countryBox = QStringLiteral("myCountry");
const QString methodSelector = QStringLiteral("method");

QQuickItem *screenItem(const Scene &scene, Screen screen)
{
    return scene.element(Screens::label(screen));
}
}

Registration::Registration(const Ground &ground, Account &account, HomeFeed &home, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_home(home)
{
}

// Two names belong to the activation screen; any other name is looked for on the registration
// screen. The lookup is repeated on each call, so the result fits the current scene and may be
// null.
QQuickItem *Registration::form(const QString &name) const
{
    const Screen screen = name == activationForm || name == changeNumberForm ? Screen::ActivateMobile
                                                                               : Screen::Registration;
    return Elements::find(screenItem(m_ground.scene, screen), name);
}

// Clearing headers_number matters most: while it is set, processBioData() sends that number and
// ignores the stored one. The confirmation method and the change flag are reset separately by
// resetConfirmation().
void Registration::resetState()
{
    headers_number.clear();
    new_mobile.clear();
}

void Registration::wire()
{
    QQuickItem *rg = screenItem(m_ground.scene, Screen::Registration);
    QQuickItem *acm = screenItem(m_ground.scene, Screen::ActivateMobile);
    Countries &countries = m_account.countries();

    Elements::onTap(rg, QStringLiteral("verifymobile"), this, [this] { toActivationPage(); });
    // This country box and the one on the change form open the same panel. showPickedCountry()
    // later decides by m_isChangeMobile which of the two forms receives the choice.
    Elements::onTap(form(mobileNumberForm), countryBox, this, [&countries] { countries.openPanel(); });
    Elements::onTap(form(mobileNumberForm), QStringLiteral("submitMobileBtn"), this, [this] { submitMobile(); });
    FormAccess::chain(m_ground.overlays, form(mobileNumberForm), {mobileBox}, this, [this] { submitMobile(); });
    Elements::onTap(form(bioDataForm), QStringLiteral("registerSubmitBtn"), this, [this] { processBioData(); });
    FormAccess::chain(m_ground.overlays, form(bioDataForm),
                      {QStringLiteral("firstName"), QStringLiteral("lastName"), QStringLiteral("password"),
                       QStringLiteral("confirmpassword")},
                      this, [this] { processBioData(); });
    // Facebook sign-up lives with the social extension; without one it is not offered.
    Elements::setVisible(rg, QStringLiteral("FacebookSignup"), false);
    // The tap is only passed on as a signal of the account, so this class needs to know nothing of
    // how the Facebook sign-up runs.
    Elements::onTap(rg, QStringLiteral("FacebookSignup"), this, [this] { emit m_account.facebookSignUpTapped(); });

    Elements::onTap(acm, QStringLiteral("reg"), this, [this] { StartSignUp(); });
    Elements::onTap(acm, QStringLiteral("norviLogo"), this, [this] { m_home.DoRefreshHomeView(); });
    Elements::onTap(acm, QStringLiteral("activatmobileBtn"), this, [this] { loadActivationForm(); });
    QQuickItem *activation = form(activationForm);
    Elements::onTap(activation, QStringLiteral("verifyCodeBtn"), this, [this] { verifyCode(); });
    Elements::onTap(activation, QStringLiteral("resendButton"), this, [this] { ResendActivationCode(); });
    Elements::onTap(activation, QStringLiteral("changeNumberBtn"), this, [this] { loadChangeMobileForm(); });
    FormAccess::chain(m_ground.overlays, activation, {codeBox}, this, [this] { verifyCode(); });
    QQuickItem *change = form(changeNumberForm);
    Elements::onTap(change, countryBox, this, [&countries] { countries.openPanel(); });
    Elements::onTap(change, QStringLiteral("updateMobileBtn"), this, [this] { updateMobile(); });
    FormAccess::chain(m_ground.overlays, change, {mobileBox}, this, [this] { updateMobile(); });
    QQuickItem *method = Elements::find(change, methodSelector);
    // The choice is kept twice and both must change together: the item's state is what the
    // selector shows, m_confirmationMethod is what changeMobileNumber() sends.
    Elements::onTap(method, QStringLiteral("callBtn"), this, [this, method] {
        method->setState(QStringLiteral("call"));
        m_confirmationMethod = QStringLiteral("call");
    });
    Elements::onTap(method, QStringLiteral("smsBtn"), this, [this, method] {
        method->setState(QStringLiteral("sms"));
        m_confirmationMethod = QStringLiteral("sms");
    });
}

// Works only on the two forms of the screen that owns the name. For changeNumberForm that is
// ActivateMobile: mobileActivation is hidden, changeMobile is shown and reset, and the
// registration screen's forms are left alone. Because of the reset, captions, prefixes and
// prefilled text have to be set after this call.
void Registration::showForm(const QString &name)
{
    const Screen screen = name == activationForm || name == changeNumberForm ? Screen::ActivateMobile
                                                                               : Screen::Registration;
    const QStringList forms = screen == Screen::ActivateMobile ? QStringList{activationForm, changeNumberForm}
                                                               : QStringList{mobileNumberForm, bioDataForm};
    for (const QString &candidate : forms) {
        QQuickItem *item = form(candidate);
        if (!item)
            continue;
        item->setVisible(candidate == name);
        if (candidate == name)
            FormAccess::resetAll(item);
    }
    m_shownForm = name;
}

void Registration::alert(const QString &message)
{
    m_ground.overlays.ShowAlert(registrationTitle, message);
}

// The step name is copied into the callback since the answer comes after the caller has returned.
// It is the name listeners of requestFinished see, such as "verify" or "join".
void Registration::send(const QString &step, Endpoint endpoint, const QStringList &path, const FormBody &body,
                 std::function<void(const ServiceAnswer &)> onAnswer)
{
    sendFormRequest(m_ground, this, endpoint, path, body, std::move(onAnswer),
                    [this, step](bool success) { emit requestFinished(step, success); });
}

// --- pre-registration ---------------------------------------------------------------

void Registration::StartSignUp()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    send(QStringLiteral("pre_register"), Endpoint::PreRegister, {}, FormBody(),
         [this](const ServiceAnswer &answer) { onPreRegister(answer); });
}

void Registration::onPreRegister(const ServiceAnswer &answer)
{
    const XmlNode headers = answer.node(QStringLiteral("headers"));
    // The number is replaced on every pre-registration, with an empty string if the headers node
    // has no children. A number from an earlier sign-up therefore cannot slip into this one.
    headers_number = headers.children().isEmpty() ? QString() : headers.text(QStringLiteral("HTTP_MSISDN"));
    Countries &countries = m_account.countries();
    countries.preselect(answer, !headers_number.isEmpty());
    m_ground.store.flush();
    m_ground.overlays.DoneBusy();
    m_ground.screen.setRefreshAfterLogin(true);
    m_ground.overlays.HideLoginModal();
    // A number known from the answer needs neither the number form nor a code. The user then never
    // picks a country, so the home country's id and calling code are set here for the join request
    // to read.
    if (!headers_number.isEmpty()) {
        countries.selectedCountryID = HomeCountry::id;
        countries.callingcode = HomeCountry::callingCode;
        loadBioDataForm();
        return;
    }
    loadMobileNumberForm();
}

// --- the mobile-number form -----------------------------------------------------------

void Registration::loadMobileNumberForm()
{
    m_ground.navigator.gotoScreen(Screen::Registration);
    Countries &countries = m_account.countries();
    // The picker is prepared before the guess is read and the form shown. showForm() resets the
    // boxes, so the caption and prefix written below would be lost if they came before it.
    countries.buildPicker();
    Elements::setVisible(screenItem(m_ground.scene, Screen::Registration), QStringLiteral("FacebookSignup"), false);
    showForm(mobileNumberForm);
    QQuickItem *item = form(mobileNumberForm);
    // An empty guess gives the prompt as caption and an empty prefix; otherwise the guessed
    // country's name and calling code are shown together, so the two boxes agree.
    const QString guess = countries.guessedName();
    Elements::setText(Elements::find(item, countryBox), QStringLiteral("caption"), guess.isEmpty() ? countryPrompt : guess);
    if (LabelledTextBox *mobile = FormAccess::box(item, mobileBox))
        mobile->setProperty("prefix", guess.isEmpty() ? QString() : countries.guessedCallingCode());
}

void Registration::submitMobile()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    const QString mobile = FormAccess::value(form(mobileNumberForm), mobileBox);
    Countries &countries = m_account.countries();
    // The number is judged together with the chosen calling code and country id, so the same
    // digits may pass for one country and fail for another.
    if (const QString problem = FormChecks::mobileNumber(mobile, countries.callingcode, countries.selectedCountryID);
        !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, form(mobileNumberForm), registrationTitle, problem);
        return;
    }
    // Number and country are captured as sent. If the user picks another country while the request
    // runs, the answer still stores the pair that the service has seen.
    const QString countryId = countries.selectedCountryID;
    FormBody body;
    body.add(QStringLiteral("country2"), countryId);
    body.add(QStringLiteral("phone"), mobile);
    addClientVariables(body, m_ground);
    send(QStringLiteral("submit_mobile"), Endpoint::SubmitMobile, {}, body,
         [this, mobile, countryId](const ServiceAnswer &answer) { onSubmitMobile(answer, mobile, countryId); });
}

// Both values are written together because processBioData() later sends them as a pair. The code
// check and the resend read the number from here as well.
void Registration::storeNumber(const QString &mobile, const QString &countryId)
{
    m_ground.store.setText(StoreKey::mobile_no, mobile);
    m_ground.store.setText(StoreKey::user_selected_country, countryId);
    m_ground.store.flush();
}

void Registration::onSubmitMobile(const ServiceAnswer &answer, const QString &mobile, const QString &countryId)
{
    // A success means that a code is still to be entered, so the activation page follows. Verified
    // skips that page and goes straight to the bio-data form. In any other case nothing is stored
    // and the number form stays. The message is shown in all three cases.
    if (answer.isSuccess()) {
        storeNumber(mobile, countryId);
        toActivationPage();
    } else if (answer.status() == StatusWord::Verified) {
        storeNumber(mobile, countryId);
        loadBioDataForm();
    }
    alert(answer.statusMessage());
}

// --- the activation screen -------------------------------------------------------------

void Registration::toActivationPage()
{
    // Reached after a number was accepted and also straight from the "verifymobile" control, where
    // the stored number may come from an earlier attempt.
    m_ground.navigator.gotoScreen(Screen::ActivateMobile);
    m_account.countries().buildPicker();
    loadActivationForm();
}

void Registration::loadActivationForm()
{
    // Leaves the change mode, so a country picked from now on goes to the number form again. The
    // button hidden below leads to this very form and is of use only on the change form.
    m_isChangeMobile = false;
    if (QQuickItem *back = Elements::find(screenItem(m_ground.scene, Screen::ActivateMobile), QStringLiteral("activatmobileBtn"))) {
        back->setVisible(false);
        back->setEnabled(false);
    }
    m_account.countries().hidePicker();
    showForm(activationForm);
}

void Registration::verifyCode()
{
    // Nothing is sent unless takeCode() yields a code that passes FormChecks::activationCode.
    if (const auto code = FormAccess::takeCode(m_ground.overlays, form(activationForm), codeBox, verificationTitle,
                                               FormChecks::activationCode))
        ActivateMobileNumber(*code);
}

void Registration::ActivateMobileNumber(const QString &code)
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    // The code is stored before it is verified because the join request sends it once more from
    // the store. A refused code stays there until the next attempt overwrites it; onJoin() removes
    // it after a successful registration.
    m_ground.store.setText(StoreKey::verification_code, code);
    m_ground.store.flush();
    FormBody body;
    body.add(QStringLiteral("verification_code"), code);
    body.add(QStringLiteral("phone"), m_ground.store.text(StoreKey::mobile_no));
    addClientVariables(body, m_ground);
    send(QStringLiteral("verify"), Endpoint::VerifyMobile, {}, body, [this](const ServiceAnswer &answer) {
        // The form is changed before the message is handled. A refusal leaves the code form in
        // place, so the user can try again or ask for another code.
        if (answer.isSuccess())
            loadBioDataForm();
        m_ground.reactions.showRefusal(answer);
    });
}

void Registration::ResendActivationCode()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    FormBody body;
    addClientVariables(body, m_ground);
    // The number goes into the request's path list, unlike in the verify request, where it is a
    // body field. It is the stored number, so a changed one is used only after the service has
    // accepted the change.
    send(QStringLiteral("resend"), Endpoint::ResendCode, {m_ground.store.text(StoreKey::mobile_no)}, body,
         [this](const ServiceAnswer &answer) { m_ground.reactions.showRefusal(answer); });
}

void Registration::loadChangeMobileForm()
{
    // The form is reset first and filled afterwards. With m_isChangeMobile set,
    // showPickedCountry() writes to this form and may bring up the method selector, which starts
    // hidden because no country has been picked here yet.
    showForm(changeNumberForm);
    m_isChangeMobile = true;
    QQuickItem *item = form(changeNumberForm);
    Elements::setText(Elements::find(item, countryBox), QStringLiteral("caption"), countryPrompt);
    if (LabelledTextBox *mobile = FormAccess::box(item, mobileBox))
        mobile->setProperty("prefix", QString());
    // A new form shows no method chosen, so none is sent unseen.
    if (QQuickItem *method = Elements::find(item, methodSelector)) {
        method->setVisible(false);
        method->setState(QStringLiteral("none"));
    }
    // The word "unset" is a marker for this class and is never sent: changeMobileNumber() leaves
    // the confirmation_method field out when it finds it.
    m_confirmationMethod = QStringLiteral("unset");
    if (QQuickItem *back = Elements::find(screenItem(m_ground.scene, Screen::ActivateMobile), QStringLiteral("activatmobileBtn"))) {
        back->setVisible(true);
        back->setEnabled(true);
    }
}

void Registration::updateMobile()
{
    const QString number = FormAccess::value(form(changeNumberForm), mobileBox);
    // The check gets only the number, without calling code or country, unlike the one in
    // submitMobile().
    if (const QString problem = FormChecks::changedNumber(number); !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, form(changeNumberForm), verificationTitle, problem);
        return;
    }
    changeMobileNumber(number);
}

void Registration::changeMobileNumber(const QString &number)
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    Countries &countries = m_account.countries();
    FormBody body;
    addClientVariables(body, m_ground);
    body.add(QStringLiteral("calling_code"), countries.callingcode);
    // The service gets the old number from the store and the new one from the form, so the store
    // must not be overwritten before the answer.
    body.add(QStringLiteral("old_mobile"), m_ground.store.text(StoreKey::mobile_no));
    body.add(QStringLiteral("new_mobile"), number);
    if (m_confirmationMethod != QLatin1String("unset"))
        body.add(QStringLiteral("confirmation_method"), m_confirmationMethod);
    // The new number waits in this member until the service accepts it. After a refusal mobile_no
    // still holds the old number, and verifying or resending goes on with that one.
    new_mobile = number;
    send(QStringLiteral("change_mobile"), Endpoint::ChangeMobile, {}, body, [this](const ServiceAnswer &answer) {
        if (answer.isSuccess()) {
            storeNumber(new_mobile, m_account.countries().selectedCountryID);
            loadActivationForm();
        }
        m_ground.reactions.showRefusal(answer);
    });
}

// Puts the picked country into whichever form is in use. On the number form the caption and prefix
// are all that changes. On the change form the home country also hides the method selector and
// drops an earlier choice: after "call" and then the home country, no confirmation_method is sent.
// Another country shows the selector and keeps the choice.
void Registration::showPickedCountry(const QString &name, const QString &callingCode, bool homeCountry)
{
    QQuickItem *item = form(m_isChangeMobile ? changeNumberForm : mobileNumberForm);
    Elements::setText(Elements::find(item, countryBox), QStringLiteral("caption"), name);
    if (LabelledTextBox *mobile = FormAccess::box(item, mobileBox))
        mobile->setProperty("prefix", callingCode);
    if (!m_isChangeMobile)
        return;
    // The home network confirms by SMS only; elsewhere the user chooses.
    if (homeCountry)
        m_confirmationMethod = QStringLiteral("unset");
    Elements::setVisible(item, methodSelector, !homeCountry);
}

// --- the bio-data form -----------------------------------------------------------------

void Registration::loadBioDataForm()
{
    // The form is reached from several answers and from the Facebook path, so it ends the busy
    // state itself and sets the refresh flag again instead of relying on the caller.
    m_ground.overlays.DoneBusy();
    m_ground.screen.setRefreshAfterLogin(true);
    m_ground.navigator.gotoScreen(Screen::Registration);
    m_account.countries().buildPicker();
    // The platform may have no social extension, in which case the pointer is null. The button
    // needs both the extension and its Facebook login.
    SocialExtension *social = m_ground.platform.social.get();
    Elements::setVisible(screenItem(m_ground.scene, Screen::Registration), QStringLiteral("FacebookSignup"),
                         social && social->hasFacebookLogin());
    showForm(bioDataForm);
    // A new form has nobody's gender chosen yet.
    if (auto *gender = Elements::find<GenderSelect>(form(bioDataForm), QStringLiteral("gender")))
        gender->reset();
    // The gender is held in two places, the selector on the form and the overlays.
    // processBioData() reads only the overlays, so resetting the selector alone would send the
    // choice of an earlier form.
    m_ground.overlays.setGenderSelection({});
}

void Registration::loadFacebookBioDataForm(const QString &firstName, const QString &lastName, const QString &gender)
{
    // This has to come first, as it empties the boxes and the gender; the names filled in before
    // it would be lost.
    loadBioDataForm();
    QQuickItem *item = form(bioDataForm);
    if (LabelledTextBox *box = FormAccess::box(item, QStringLiteral("firstName")))
        box->setTextValue(firstName);
    if (LabelledTextBox *box = FormAccess::box(item, QStringLiteral("lastName")))
        box->setTextValue(lastName);
    // A Facebook sign-up has no password of its own here. Hiding the boxes goes with
    // processBioData(), which skips both of them when the session is a Facebook one; the session
    // flag, not the visibility, decides what is checked.
    for (const QString &name : {QStringLiteral("password"), QStringLiteral("confirmpassword")})
        Elements::setVisible(item, name, false);
    if (auto *select = Elements::find<GenderSelect>(item, QStringLiteral("gender")))
        select->choose(gender);
    m_ground.overlays.setGenderSelection(gender);
}

void Registration::processBioData()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    QQuickItem *item = form(bioDataForm);
    FormChecks::Profile profile;
    profile.firstName = FormAccess::value(item, QStringLiteral("firstName"));
    profile.lastName = FormAccess::value(item, QStringLiteral("lastName"));
    profile.gender = m_ground.overlays.genderSelection();
    // This one flag steers both the check and the body: with passwords the two boxes are read and
    // judged, without them the body carries is_facebook and the stored e-mail address instead.
    profile.checkPasswords = !m_ground.session.isFacebook();
    if (profile.checkPasswords) {
        profile.password = FormAccess::value(item, QStringLiteral("password"));
        profile.confirmPassword = FormAccess::value(item, QStringLiteral("confirmpassword"));
    }
    if (const QString problem = FormChecks::profile(profile); !problem.isEmpty()) {
        FormAccess::refuse(m_ground.overlays, item, registrationTitle, problem);
        return;
    }
    FormBody body;
    if (profile.checkPasswords) {
        body.add(QStringLiteral("password"), profile.password);
        // The control field repeats the first password. The text of the confirmation box is used
        // only by the check above and is not sent.
        body.add(QStringLiteral("password_control"), profile.password);
    } else {
        body.add(QStringLiteral("is_facebook"), "1");
        body.add(QStringLiteral("email"), m_ground.store.text(StoreKey::user_email));
    }
    // The busy text changes only after the checks have passed and the request is about to be sent.
    m_ground.overlays.GetBusy(Texts::processing);
    body.add(QStringLiteral("firstname"), profile.firstName);
    body.add(QStringLiteral("lastname"), profile.lastName);
    body.add(QStringLiteral("gender"), profile.gender);
    addClientVariables(body, m_ground);
    Countries &countries = m_account.countries();
    // A number from the pre-registration answer wins over a stored one and is marked with
    // header_enrichment. No verification code goes with it, as that path has no code form.
    if (!headers_number.isEmpty()) {
        body.add(QStringLiteral("header_enrichment"), "1");
        body.add(QStringLiteral("country"), countries.callingcode);
        // The first three characters are cut off: "1234567890" is sent as "4567890". A text of
        // three characters or fewer gives an empty phone field.
        body.add(QStringLiteral("phone"), headers_number.mid(3));
        body.add(QStringLiteral("country2"), countries.selectedCountryID);
    } else {
        // The stored pair is used here, not the picker's current choice, so the country matches
        // the number that was submitted. A number answered as Verified never passed the code form,
        // so the code is added only if one is stored.
        const LocalStore &store = m_ground.store;
        body.add(QStringLiteral("phone"), store.text(StoreKey::mobile_no));
        body.add(QStringLiteral("country2"), store.text(StoreKey::user_selected_country));
        if (store.contains(StoreKey::verification_code))
            body.add(QStringLiteral("verification_code"), store.text(StoreKey::verification_code));
    }
    send(QStringLiteral("join"), Endpoint::Join, {}, body, [this](const ServiceAnswer &answer) { onJoin(answer); });
}

void Registration::onJoin(const ServiceAnswer &answer)
{
    // A refusal changes nothing: the form keeps its input and the stored number and code remain
    // for another try.
    if (!answer.isSuccess()) {
        alert(answer.statusMessage());
        return;
    }
    // The SMS code has done its work; it leaves the store with the account
    // record's write.
    m_ground.store.remove(StoreKey::verification_code);
    // The user record is stored before the home view reloads, so that the reload can already run
    // for the new user. The follow-up to the section asked for comes last, after the navigator has
    // been sent to the home view, since a later screen change could take the user away from it.
    m_ground.session.storeUserRecord(answer);
    m_home.DoRefreshHomeView();
    alert(answer.statusMessage());
    m_ground.navigator.gotoScreen(Screen::View);
    m_account.login().continueAfterSignUp();
}

// Puts back the two values that loadChangeMobileForm() and the selector change. Without it a later
// pick could land on the change form, or an old "call" or "sms" choice could be sent.
void Registration::resetConfirmation()
{
    m_confirmationMethod = QStringLiteral("unset");
    m_isChangeMobile = false;
}
