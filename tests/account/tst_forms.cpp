/*
 * Puts the account forms through four kinds of test: the FormChecks functions called directly with
 * tables of input, the text box typed into with key events, forms refused or closed on screen, and
 * a rendered frame for a list of forms. QtTest runs init() and cleanup() around every test row, so
 * no typed text, alert or open form carries over from one row to the next. On-screen tests open a
 * form through root(), drive it through m_input, and then read the box, the alert or the overlay
 * state back. The FormChecks functions answer with a message, and an empty string means the input
 * was accepted.
 */
#include "AccountDriver.h"
#include "AccountForms.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/FormChecks.h"
#include "account/Login.h"
#include "account/Passwords.h"
#include "account/Registration.h"
#include "app/AppRoot.h"
#include "account/Countries.h"
#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "core/StoreKeys.h"

#include <QAccessible>

// The account forms' checks, the labelled text box under real key input, and
// a rendered frame of every form. No service is needed: nothing here may
// reach it.
class FormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppHarness> m_app;
    // Drives the application held by m_app, so it is built after it in init() and released before
    // it in cleanup().
    std::unique_ptr<AccountDriver> m_input;

    // Usable only between init() and cleanup(), since m_app is empty outside them.
    AppRoot &root() { return m_app->root(); }
    QQuickItem *loginModal() { return root().element(Box::loginModal); }
    LabelledTextBox *box(QQuickItem *scope, const QString &name) { return Elements::find<LabelledTextBox>(scope, name); }

    // Returns the window's picture for the pixel checks. A file is written only when the
    // environment variable names a directory, so an ordinary run leaves nothing behind; the form
    // "login" would be saved there as account-login.png.
    QImage grab(const QString &name)
    {
        QTest::qWait(1200);   // the boxes' fades end
        QImage frame = root().window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/account-") + name + QStringLiteral(".png"));
        return frame;
    }
    // The element lies wholly inside the window and the frame is drawn there.
    void verifyOnScreen(const QImage &frame, QQuickItem *item)
    {
        // A failed check leaves only this helper: the test is recorded as failed, but the calling
        // function goes on to its next statement. Checking for null here keeps the mapping below
        // from using a missing item.
        QVERIFY(item && item->isVisible());
        // The item's rectangle is in scene units and the frame's size is in pixels, so the
        // comparison relies on one pixel per unit.
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY2(QRectF(0, 0, frame.width(), frame.height()).contains(rect), qPrintable(item->objectName()));
        // Samples every second pixel in both directions and counts distinct colours: an item of
        // 100 by 40 gives 50 times 20, or 1000 samples. An area left blank has one colour, and a
        // flat fill with a plain border has two, so neither passes; more than three takes real
        // content such as smoothed text.
        QSet<QRgb> seen;
        // The upper bounds are exclusive. As the rectangle was just found to lie inside the frame,
        // no sample falls outside the picture.
        for (int y = int(rect.top()); y < int(rect.bottom()); y += 2)
            for (int x = int(rect.left()); x < int(rect.right()); x += 2)
                seen.insert(frame.pixel(x, y));
        QVERIFY2(seen.size() > 3, qPrintable(item->objectName()));
    }

    // Three countries, as a pre-registration would have left them.
    void storeCountries()
    {
        // Each row below brings its own countries element, and an XML document may have only one
        // root, so the list element wraps them all.
        QString list = QStringLiteral("<list>");
        // The columns are the country id, the calling code and the short name. formsRender()
        // counts three entries in the picker, so a row added or removed here changes that number
        // too.
        const char *const rows[][3] = {{"160", "234", "Nigeria"}, {"83", "233", "Ghana"}, {"226", "44", "United Kingdom"}};
        for (const auto &row : rows)
            list += QStringLiteral("<countries><Country><country_id>%1</country_id><calling_code>%2</calling_code>"
                                   "<short_name>%3</short_name></Country></countries>")
                        .arg(QLatin1String(row[0]), QLatin1String(row[1]), QLatin1String(row[2]));
        // Both tests that use the list store it before they load the form and open the picker;
        // keep that order.
        root().store().setXml(StoreKey::countries, list + QStringLiteral("</list>"));
    }

private slots:
    // Runs before every data row as well as every plain test, so each starts with a fresh
    // application.
    void init()
    {
        m_app = AppHarness::startedWithoutService();
        QQuickWindow *window = root().window();
        // The size matters to the tests: verifyOnScreen() wants items wholly inside the window,
        // and the date-of-birth test places a box at a height of 900.
        window->resize(768, 1024);
        window->show();
        window->requestActivate();
        // Key events go to the item with active focus, which needs an active window. Typing before
        // this point could be lost.
        QVERIFY(QTest::qWaitForWindowActive(window));
        m_input = std::make_unique<AccountDriver>(*m_app);
    }
    void cleanup()
    {
        m_input.reset();
        m_app.reset();
    }

    // --- the checks -------------------------------------------------------------------

    void loginChecks_data()
    {
        // The rows sit on both sides of each limit: a login of 3 characters is refused and one of
        // 4 accepted, a password of 5 refused and one of 6 accepted. The other field is valid in
        // those rows, so only the limit under test can decide.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("3-character login") << "abc" << "secret1" << false;
        QTest::newRow("4-character login") << "abcd" << "secret1" << true;
        QTest::newRow("5-character password") << "test@norvi.local" << "12345" << false;
        QTest::newRow("6-character password") << "test@norvi.local" << "123456" << true;
        QTest::newRow("nothing") << "" << "" << false;
    }
    void loginChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const QString problem = FormChecks::login(email, password);
        QCOMPARE(problem.isEmpty(), accepted);
        // Every refusal gives the same message, whichever field is at fault.
        if (!accepted)
            QCOMPARE(problem, QStringLiteral("Please enter your email or mobile and password to continue."));
    }

    // The rows fix the order of the checks as well as their limits. Where several rules are broken
    // at once, the expected message belongs to the check that must come first: missing names or
    // gender, then a missing password, then a mismatch, with the lengths behind them.
    void profileChecks_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        const QString all = QStringLiteral("All fields are required to continue.");
        const QString length = QStringLiteral(
            "Number of characters for First and Last Name respectively must exceed 2 and not more than 15");
        // Both ends of the allowed range in one row: "Ada" has 3 characters and the last name 15.
        // The two rows after it step just outside, with 2 and 16.
        QTest::newRow("names of 3 and 15") << "Ada" << "Abcdefghijklmno" << "F" << "secret" << "secret" << "";
        QTest::newRow("name of 2") << "Al" << "Smith" << "M" << "secret" << "secret" << length;
        QTest::newRow("name of 16") << "Ada" << "Abcdefghijklmnop" << "M" << "secret" << "secret" << length;
        // Everything else is wrong here too: the last name has 1 character and the passwords
        // differ. The empty first name still has to be what is reported.
        QTest::newRow("empty name before length") << "" << "X" << "M" << "1" << "2" << all;
        QTest::newRow("no gender before length") << "Al" << "Bo" << "" << "1" << "2" << all;
        QTest::newRow("no password") << "Ada" << "Lovelace" << "F" << "" << "secret" << "Password and confirm password field is required";
        // "abc" and "abd" are also shorter than 6 characters, so this row fails if the length is
        // checked before the match.
        QTest::newRow("mismatch before length") << "Ada" << "Lovelace" << "F" << "abc" << "abd"
                                                << "Password does not match the Confirm Password";
        // Both have 8 characters and differ only in the last one, so a comparison that stopped
        // early would let them through.
        QTest::newRow("long mismatch") << "Ada" << "Lovelace" << "F" << "secret12" << "secret13"
                                       << "Password does not match the Confirm Password";
        QTest::newRow("5-character password") << "Ada" << "Lovelace" << "F" << "12345" << "12345"
                                              << "The minimum number of characters as Password is 6";
    }
    void profileChecks()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, gender);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // The final true asks for the passwords to be checked; facebookProfileSkipsThePasswords()
        // passes false in the same place.
        QCOMPARE(FormChecks::profile({first, last, gender, password, confirm, true}), message);
    }
    void facebookProfileSkipsThePasswords()
    {
        // The same empty passwords with true would be refused, as the "no password" row of
        // profileChecks_data() shows for an empty first one.
        QCOMPARE(FormChecks::profile({"Ada", "Lovelace", "F", "", "", false}), QString());
    }

    // One table serves two forms. The column "first" holds the mobile number for a recovery and
    // the old password for a change.
    void passwordChecks_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        const QString mismatch = QStringLiteral("New Password does not match the Confirm Password");
        const QString tooShort = QStringLiteral("Minimum number of characters allowed as password is 6");
        QTest::newRow("recovery: no number") << "recovery" << "" << "secret" << "secret"
                                             << "Please enter your mobile no and the new password to continue.";
        QTest::newRow("recovery: mismatch before length") << "recovery" << "8000000001" << "abc" << "abd" << mismatch;
        QTest::newRow("recovery: 5 characters") << "recovery" << "8000000001" << "12345" << "12345" << tooShort;
        QTest::newRow("recovery: accepted") << "recovery" << "8000000001" << "123456" << "123456" << "";
        QTest::newRow("change: nothing typed") << "change" << "" << "" << "" << "All fields are required to continue.";
        QTest::newRow("change: mismatch") << "change" << "old" << "secret1" << "secret2" << mismatch;
        QTest::newRow("change: 5 characters") << "change" << "old" << "12345" << "12345" << tooShort;
        // The old password has only 5 characters and is accepted, so the minimum of 6 applies to
        // the new password alone. Characters such as & and = are no reason to refuse it either.
        QTest::newRow("change: accepted") << "change" << "a&b=c" << "123456" << "123456" << "";
    }
    void passwordChecks()
    {
        QFETCH(QString, form);
        QFETCH(QString, first);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // Any form name other than "recovery" is taken as a password change, so a misspelt row
        // would run the wrong check.
        const QString problem = form == QLatin1String("recovery") ? FormChecks::recovery(first, password, confirm)
                                                                  : FormChecks::passwordChange(first, password, confirm);
        QCOMPARE(problem, message);
    }

    // The two forms word only the empty case differently. A code that is too short gets the same
    // message in both, and 6 characters are enough for either.
    void codeChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("activation");
        QTest::addColumn<QString>("reset");
        const QString invalid = QStringLiteral("The code you entered is invalid. Please enter a valid code.");
        QTest::newRow("empty") << "" << "Enter your activation code to continue" << "Enter your reset code to continue";
        QTest::newRow("5 characters") << "12345" << invalid << invalid;
        QTest::newRow("6 characters") << "123456" << "" << "";
    }
    void codeChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, activation);
        QFETCH(QString, reset);
        QCOMPARE(FormChecks::activationCode(code), activation);
        QCOMPARE(FormChecks::resetCode(code), reset);
    }

    // --- the text box -------------------------------------------------------------------

    void labelShowsUntilTypingAndCountsAsEmpty()
    {
        root().overlays().ShowLoginModal();
        LabelledTextBox *email = box(loginModal(), QStringLiteral("Email"));
        // text() is what the box displays, its label included, while value() is what the user
        // entered. Code that reads a form has to use value(), or the label would pass for input.
        QCOMPARE(email->text(), QStringLiteral("Email or Mobile No"));
        QVERIFY(email->showingLabel());
        QCOMPARE(email->value(), QString());
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QStringLiteral("ab")));
        QCOMPARE(email->text(), QStringLiteral("ab"));
        // Focus elsewhere: typed text stays; an emptied box shows its label again.
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Password"), QString()));
        QCOMPARE(email->text(), QStringLiteral("ab"));
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QString()));
        // One Backspace for each character of "ab". The box is then empty but still has the focus;
        // the label is looked for once the focus has moved on to Password.
        QTest::keyClick(root().window(), Qt::Key_Backspace);
        QTest::keyClick(root().window(), Qt::Key_Backspace);
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Password"), QString()));
        QCOMPARE(email->text(), QStringLiteral("Email or Mobile No"));
        QVERIFY(email->showingLabel());
    }

    void passwordIsMaskedWhileTheLabelIsNot()
    {
        root().overlays().ShowLoginModal();
        LabelledTextBox *password = box(loginModal(), QStringLiteral("Password"));
        QQuickItem *caption = Elements::find(password, QStringLiteral("caption"));
        // The mode is read as a number from Qt Quick's TextInput: 0 is Normal and 2 is Password.
        // The label has to stay readable, so masking may begin only with typed text.
        QCOMPARE(caption->property("echoMode").toInt(), 0);
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Password"), QStringLiteral("secret123")));
        QCOMPARE(caption->property("echoMode").toInt(), 2);
        // Nine bullets for the nine characters of "secret123": the mask hides the text but keeps
        // its length, while value() still returns what was typed.
        QCOMPARE(caption->property("displayText").toString(), QString(9, QChar(0x2022)));
        QCOMPARE(password->value(), QStringLiteral("secret123"));
    }

    void typeRestrictsWhatCanBeTyped_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Without the letter, the hyphen and the space, 14 digits remain, 08031234567899, and the
        // first ten are kept. Refused characters do not use up the limit.
        QTest::newRow("mobile: digits only, 10") << "Rg" << "mobile" << "08a0-31 234567899" << "0803123456";
        // Dropping the x leaves 12 digits, 080312345678, of which the first 11 stay. This box
        // holds one digit more than the one in the row above.
        QTest::newRow("recovery mobile: 11 digits") << "Fgp" << "mobile" << "080x312345678" << "08031234567";
        QTest::newRow("name: anything") << "Rg" << "firstName" << "Ada-Lo 1" << "Ada-Lo 1";
    }
    void typeRestrictsWhatCanBeTyped()
    {
        QFETCH(QString, screen);
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Two rows share this screen name but need different forms on it, so the box name decides
        // which one is loaded.
        if (screen == QLatin1String("Rg")) {
            if (boxName == QLatin1String("mobile"))
                root().account().registration().loadMobileNumberForm();
            else
                root().account().registration().loadBioDataForm();
        } else {
            root().account().passwords().showForgotPasswordScreen();
        }
        QQuickItem *scope = root().element(screen);
        QVERIFY(m_input->typeInto(scope, boxName, typed));
        QCOMPARE(box(scope, boxName)->value(), kept);
    }

    // A date-of-birth box takes digits and hyphens, ten at the most.
    void dateOfBirthBoxTakesDigitsAndHyphens()
    {
        root().account().passwords().showForgotPasswordScreen();
        QQuickItem *screen = root().element(QStringLiteral("Fgp"));
        // The test makes this box itself and puts it on the screen, then sets its type, which
        // brings the input rule with it.
        auto *dob = qobject_cast<LabelledTextBox *>(root().catalogue().createItem(QStringLiteral("TextBox.qml"), screen));
        QVERIFY(dob);
        // typeInto() looks the box up by this name, so it has to be set before the typing.
        dob->setObjectName(QStringLiteral("dob"));
        dob->setType(QStringLiteral("dob"));
        dob->setLabel(QStringLiteral("Date of Birth"));
        dob->setPosition({40, 900});
        // The a and the x are refused, leaving 1990-01-1599; the limit of ten characters then cuts
        // it to 1990-01-15.
        QVERIFY(m_input->typeInto(screen, QStringLiteral("dob"), QStringLiteral("1990-0a1-15x99")));
        QCOMPARE(dob->value(), QStringLiteral("1990-01-15"));
    }

    void tabAndEnterMoveThroughTheFormAndEnterOnTheLastSubmits()
    {
        root().overlays().ShowLoginModal();
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QStringLiteral("abc")));
        QTest::keyClick(root().window(), Qt::Key_Tab);
        QVERIFY(box(loginModal(), QStringLiteral("Password"))->hasInputFocus());
        QTest::keyClick(root().window(), Qt::Key_Backtab);
        QVERIFY(box(loginModal(), QStringLiteral("Email"))->hasInputFocus());
        // Enter in a box that is not the last acts like Tab. The same key in the password box
        // below submits the form.
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(box(loginModal(), QStringLiteral("Password"))->hasInputFocus());
        m_input->typeText(QStringLiteral("secret123"));
        QTest::keyClick(root().window(), Qt::Key_Return);
        // A 3-character login is refused here, and nothing is sent.
        QVERIFY(m_input->alertShown());
        QCOMPARE(m_input->alertTitle(), QStringLiteral("Log In"));
        QCOMPARE(m_input->alertMessage(), QStringLiteral("Please enter your email or mobile and password to continue."));
        // Not joining means that the form's own check refused the input before a request began.
        // The alert must not repeat the typed password either.
        QVERIFY(!root().account().login().isJoining());
        QVERIFY(!m_input->alertMessage().contains(QStringLiteral("secret123")));
    }

    void presetValueIsShownReadOnlyWithoutTheLabel()
    {
        root().account().registration().loadBioDataForm();
        QQuickItem *form = root().account().registration().form(QStringLiteral("FormField"));
        LabelledTextBox *first = box(form, QStringLiteral("firstName"));
        // A value set this way locks the box as well as filling it.
        first->setTextValue(QStringLiteral("Chioma"));
        QCOMPARE(first->text(), QStringLiteral("Chioma"));
        QCOMPARE(first->value(), QStringLiteral("Chioma"));
        QVERIFY(!first->showingLabel());
        // typeInto() still succeeds, since the keys are sent; it is the box that ignores them.
        // Leaving it for the next box afterwards must not bring the label back.
        QVERIFY(m_input->typeInto(form, QStringLiteral("firstName"), QStringLiteral("xyz")));
        QCOMPARE(first->value(), QStringLiteral("Chioma"));
        QVERIFY(m_input->typeInto(form, QStringLiteral("lastName"), QString()));
        QCOMPARE(first->text(), QStringLiteral("Chioma"));
    }

    // Keys under an alert do not reach the form: Enter closes the alert (its
    // OK is the default button) and does not send the form again.
    void enterUnderAnAlertDoesNotSubmitAgain()
    {
        root().overlays().ShowLoginModal();
        // The spy has to exist before the first Enter, or an answer arriving during that key press
        // would go uncounted.
        QSignalSpy finished(&root().account().login(), &Login::joinFinished);
        // Four characters are the shortest login the form's check accepts, so this time a request
        // really goes out and fails for want of a service.
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QStringLiteral("abcd")));
        QTest::keyClick(root().window(), Qt::Key_Tab);
        m_input->typeText(QStringLiteral("secret123"));
        // The key event runs the event loop, and the dead address may refuse
        // the login inside it, before a wait for the answer would begin: the
        // answer is counted, not waited for.
        QTest::keyClick(root().window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QVERIFY(m_input->alertShown());
        // This Enter must do one thing only, close the alert. The login box stays open beneath it,
        // and no join is started.
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(!root().account().login().isJoining());
        QVERIFY(!m_input->alertShown());
        QVERIFY(root().overlays().isShown(Box::loginModal));
        // Without the alert Enter sends the form again; the second answer is
        // what shows it was sent, not the request still being under way.
        QCOMPARE(finished.count(), 1);
        QTest::keyClick(root().window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 15000);
    }

    // A refused form ties its problem to the fields it is about: a screen
    // reader focusing such a field hears the problem as its description (the
    // empty ones, or those the message names), the other fields none, and a
    // field's description goes once the user types in it.
    void aRefusedFieldCarriesItsErrorUntilTyped_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("typed");   // box, text, box, text...
        QTest::addColumn<QString>("submit");
        QTest::addColumn<QStringList>("concerned");
        // The alert's message speaks of both fields, but the email is filled in, so only the empty
        // password box may carry the description.
        QTest::newRow("login without a password") << Box::loginModal << QStringList{"Email", "abcd"} << "joinBtn"
                                                  << QStringList{"Password"};
        // The names and the gender are valid, so the check gets as far as comparing the passwords,
        // and both of those boxes are concerned.
        QTest::newRow("profile, passwords differ")
            << Box::UpdateProfileModal
            << QStringList{"firstName", "Chioma", "lastName", "Okafor", "password", "secret12", "confirmpassword", "secret13"}
            << "updateSubmitBtn" << QStringList{"password", "confirmpassword"};
    }
    void aRefusedFieldCarriesItsErrorUntilTyped()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, typed);
        QFETCH(QString, submit);
        QFETCH(QStringList, concerned);
        if (form == Box::loginModal)
            root().overlays().ShowLoginModal();
        else
            root().overlays().ShowUpdateProfileModal();
        QQuickItem *modal = root().element(form);
        QVERIFY(modal && modal->isVisible());
        // Takes the list two entries at a time, box name and then text.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            QVERIFY(m_input->typeInto(modal, typed[i], typed[i + 1]));
        // The gender is tapped, not typed, so it cannot be part of the list. Left out, the form
        // would be refused for a missing field before the passwords were compared.
        if (form == Box::UpdateProfileModal)
            QVERIFY(m_input->tap(Elements::find(modal, QStringLiteral("gender")), QStringLiteral("m")));
        QVERIFY(m_input->tap(modal, submit));
        QTRY_VERIFY(m_input->alertShown());
        const QString problem = m_input->alertMessage();
        QVERIFY(!problem.isEmpty());
        // What a screen reader hears of each field.
        const auto description = [&](LabelledTextBox *field) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(Elements::find(field, QStringLiteral("caption")));
            return node ? node->text(QAccessible::Description) : QStringLiteral("(no node)");
        };
        const QList<LabelledTextBox *> fields = Elements::findAll<LabelledTextBox>(modal);
        // Guards the loop below, which would pass without checking anything if no boxes were
        // found.
        QVERIFY(fields.size() >= 2);
        for (LabelledTextBox *field : fields)
            QVERIFY2(description(field) == (concerned.contains(field->objectName()) ? problem : QString()),
                     qPrintable(field->objectName() + QStringLiteral(": \"") + description(field) + QLatin1Char('"')));
        QVERIFY(m_input->dismissAlert());
        QTRY_VERIFY(!m_input->alertShown());
        // The problem stands while the alert is gone, until the user types.
        LabelledTextBox *first = box(modal, concerned.first());
        QCOMPARE(description(first), problem);
        // A single character is enough to clear the description; the new text need not be valid.
        QVERIFY(m_input->typeInto(modal, concerned.first(), QStringLiteral("x")));
        QCOMPARE(description(first), QString());
    }

    void deletedBoxIsEmptyWithoutItsLabelButStillMasks()
    {
        root().overlays().ShowLoginModal();
        LabelledTextBox *password = box(loginModal(), QStringLiteral("Password"));
        // Deleting differs from emptying the box by hand: the label does not come back by itself,
        // and only reset() restores it.
        password->Delete();
        QCOMPARE(password->text(), QString());
        QVERIFY(!password->showingLabel());
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Password"), QStringLiteral("abc")));
        // Moves the focus away, so that the masking is checked on a box that has been left.
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QString()));
        QCOMPARE(Elements::find(password, QStringLiteral("caption"))->property("echoMode").toInt(), 2);
        password->reset();
        QVERIFY(password->showingLabel());
    }

    // --- what the user sees ---------------------------------------------------------------

    void formsRender_data()
    {
        // "form" serves both to choose what is opened and to name the saved picture; "button" is
        // the object name of the control that must be visible in it.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::newRow("login") << "login" << "joinBtn";
        QTest::newRow("mobile number") << "mobile" << "submitMobileBtn";
        QTest::newRow("bio-data") << "biodata" << "registerSubmitBtn";
        QTest::newRow("activation") << "activation" << "verifyCodeBtn";
        QTest::newRow("change number") << "change" << "updateMobileBtn";
        QTest::newRow("recovery") << "recovery" << "forgotSubmitBtn";
        QTest::newRow("reset code") << "resetcode" << "verifyCodeBtn";
        QTest::newRow("profile") << "profile" << "updateSubmitBtn";
        QTest::newRow("settings") << "settings" << "Settings_257";
        QTest::newRow("change password") << "changepassword" << "submitButton";
        QTest::newRow("country picker") << "picker" << "closePicker";
    }
    void formsRender()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QQuickItem *scope = nullptr;
        if (form == QLatin1String("picker")) {
            // The picker is the one form opened here by hand, as it needs stored countries and the
            // mobile number form first.
            storeCountries();
            root().account().registration().loadMobileNumberForm();
            root().account().countries().openPanel();
            scope = root().account().countries().picker();
            QCOMPARE(Elements::find(scope, QStringLiteral("Container"))->childItems().size(), 3);
        } else {
            scope = openAccountForm(root(), form);
        }
        QVERIFY(scope && scope->isVisible());
        if (form == QLatin1String("settings"))
            QCOMPARE(Elements::text(scope, QStringLiteral("wBalance")), QStringLiteral("N5,000.00"));
        // One frame serves all the checks below, so nothing may change on the screen between them.
        const QImage frame = grab(form);
        verifyOnScreen(frame, Elements::find(scope, button));
        for (LabelledTextBox *textBox : Elements::findAll<LabelledTextBox>(scope)) {
            verifyOnScreen(frame, textBox);
            // A box showing neither its label nor a value would look blank to the user, even if
            // its frame were drawn correctly.
            QVERIFY2(textBox->showingLabel() || !textBox->textValue().isEmpty(), qPrintable(textBox->objectName()));
        }
        // Nothing placeholder-named is on show.
        for (QQuickItem *item : Elements::findAll<QQuickItem>(root().rootItem()))
            if (item->isVisible() && item->property("caption").toString() == item->objectName())
                QVERIFY2(item->objectName().isEmpty() || item->metaObject()->className() != QByteArray("PlaceholderBox_QMLTYPE"),
                         qPrintable(item->objectName()));
    }

    void escapeClosesThePickerThenTheLoginModal()
    {
        storeCountries();
        Countries &countries = root().account().countries();
        root().account().registration().loadMobileNumberForm();
        countries.openPanel();
        QVERIFY(countries.isPickerOpen());
        QTest::keyClick(root().window(), Qt::Key_Escape);
        QVERIFY(!countries.isPickerOpen());
        // One Escape closes only the picker; the registration screen under it must not be left as
        // well.
        QCOMPARE(root().navigation().current(), Screen::Registration);

        QVERIFY(m_input->tap(root().element(QStringLiteral("Rg")), QStringLiteral("goToLoginBtn")));
        QVERIFY(root().overlays().isShown(Box::loginModal));
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), QStringLiteral("ab")));
        QTest::keyClick(root().window(), Qt::Key_Escape);
        QVERIFY(!root().overlays().isShown(Box::loginModal));
        QVERIFY(!root().overlays().isOverlayShown());
        // Typing now reaches no hidden box.
        QVERIFY(!box(loginModal(), QStringLiteral("Email"))->hasInputFocus());
        // The box keeps its "ab" while hidden, so a value of "abzz" would show that keys still
        // reached it.
        m_input->typeText(QStringLiteral("zz"));
        QCOMPARE(box(loginModal(), QStringLiteral("Email"))->value(), QStringLiteral("ab"));
        // Nothing invisible is left to swallow taps: the screen's button works.
        QVERIFY(m_input->tap(root().element(QStringLiteral("Rg")), QStringLiteral("myCountry")));
        QVERIFY(countries.isPickerOpen());
    }

    void modalsCloseWithTheirControl_data()
    {
        QTest::addColumn<QString>("modal");
        QTest::newRow("login") << Box::loginModal;
        QTest::newRow("update profile") << Box::UpdateProfileModal;
    }
    void modalsCloseWithTheirControl()
    {
        QFETCH(QString, modal);
        if (modal == Box::loginModal)
            root().overlays().ShowLoginModal();
        else
            root().overlays().ShowUpdateProfileModal();
        QVERIFY(root().overlays().isShown(modal));
        // Both boxes have a control of this name, so it is looked up inside the modal under test.
        QVERIFY(m_input->tap(root().element(modal), QStringLiteral("closeFormBtn")));
        QVERIFY(!root().overlays().isShown(modal));
        // The overlay is checked apart from the modal, since one left behind could go on covering
        // the screen.
        QVERIFY(!root().overlays().isOverlayShown());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it for the test to link.
QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
