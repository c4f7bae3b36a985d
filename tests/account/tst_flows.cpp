/*
 * Runs a development service and the real application window together and checks sign-in, sign-up,
 * passwords, profile, wallet funding and the country list from the user's side. Before a test,
 * init() resets the service and builds a harness; the test may then seed files, service controls
 * or a different platform before startApp() opens the window and attaches the recorders. Helpers
 * type and tap through AccountDriver, and waitFor() pairs an action with its answer by counting
 * what the recorders hold. Assertions then read the screens, the key-value store (in memory and on
 * disk) and the service's own control pages. cleanup() drops the driver and recorders first.
 */
#include "ServiceSuite.h"
#include "AccountDriver.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Countries.h"
#include "app/AfterHomeStep.h"
#include "api/ServiceAnswer.h"
#include "account/FormAccess.h"
#include "account/Login.h"
#include "account/Passwords.h"
#include "account/Registration.h"
#include "account/WalletFunding.h"
#include "home/HomeFeed.h"
#include "app/AppRoot.h"
#include "catalogue/Catalogue.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/StoreKeys.h"
#include "platform/SocialExtension.h"
#include "platform/SystemBrowser.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadTile.h"

#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>

#include <algorithm>
#include <map>

// Every account flow against the development service over loopback, driven
// through the window with real taps and key events.
class FlowsTest : public ServiceSuite
{
    Q_OBJECT

    std::unique_ptr<AccountDriver> m_input;

    // Every registration and password answer since the app started. Taps and
    // key events run the event loop, so a quick answer can come inside the
    // action that asked for it, before any wait begins: a spy made after the
    // action would miss it. Each wait takes the next answer of its step that
    // no earlier wait took.
    struct StepAnswers
    {
        // Held by pointer because a QSignalSpy can be neither copied nor moved, while the record
        // must first exist empty in the map and get its spy afterwards.
        std::unique_ptr<QSignalSpy> spy;
        // How many answers of each step the waits have used up, by step name. A step not yet
        // waited for has no entry and reads as 0.
        QHash<QString, int> taken;
    };
    // Keyed by the controller's address, so an entry means something only while that app runs. The
    // unique_ptr makes the value move-only, which std::map accepts.
    std::map<const QObject *, StepAnswers> m_stepAnswers;

    // True when the whole item lies inside the window, not just part of it. In a window 768 wide,
    // an item 100 wide at x = 700 ends at 800 and fails, though most of it can be seen. A null
    // item gives false, so the result of a lookup can be passed straight in.
    bool ScreenCheckInWindow(QQuickItem *item)
    {
        if (!item || !item->isVisible())
            return false;
        // Mapped to scene coordinates because an item's own x and y are relative to its parent;
        // the mapping also takes in scrolling and scaling of the items above it.
        const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(QPointF(0, 0), root().window()->size()).contains(shown);
    }
    // These look things up through root() again on each call instead of keeping pointers, since a
    // test may swap m_app or stop and start it in the middle.
    Account &account() { return root().account(); }
    QQuickItem *screen(Screen s) { return root().element(Screens::label(s)); }
    QQuickItem *loginModal() { return root().element(Box::loginModal); }

    // Brings the app up to the point where taps and keys work. Tests call it themselves, after
    // seeding files or service controls, because what they seed has to be there before the first
    // requests go out. The Qt Test macros return from the function they stand in, which is why
    // helpers that use them return void.
    void startApp()
    {
        AppRoot &app = m_app->start();
        QVERIFY(m_app->waitForHome());
        QQuickWindow *window = app.window();
        // A fixed size, set before the window shows, so that the checks on what fits in the window
        // and the saved frames are made against the same layout from run to run.
        window->resize(768, 1024);
        window->show();
        window->requestActivate();
        // Key events go to the item with active focus, and an inactive window gives none. Typing
        // before this point would be lost.
        QVERIFY(QTest::qWaitForWindowActive(window));
        m_input = std::make_unique<AccountDriver>(*m_app);
        // Attached before the test's first action, so that no answer the test causes can come
        // before its recorder. Controllers not listed here make waitFor() return false.
        recordStepAnswers(account().registration());
        recordStepAnswers(account().passwords());
    }
    // A template because the two controllers each declare their own requestFinished signal, with
    // no shared type through which both could be connected.
    template <typename Controller>
    void recordStepAnswers(Controller &controller)
    {
        // operator[] makes the entry on first use. The counts in taken refer to this very spy: a
        // new spy starts at zero calls, so the two must be dropped together, as cleanup() does.
        m_stepAnswers[&controller].spy = std::make_unique<QSignalSpy>(&controller, &Controller::requestFinished);
    }
    // Draws the window and checks that an image came out on every run; the picture is written only
    // when NORVI_SCREENSHOT_DIR names a directory. That directory must already exist, since
    // QImage::save creates none. A name "x" becomes "account-x.png".
    void keepFrame(const QString &name)
    {
        const QImage frame = root().window()->grabWindow();
        QVERIFY(!frame.isNull());
        if (const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR"); !dir.isEmpty())
            frame.save(dir + QStringLiteral("/account-") + name + QStringLiteral(".png"));
    }
    // On the recovery screen: the test user's number and a new password by
    // keys, then the code the service sent; ends on the login box.
    void recoverTheTestUserByKeys(const QString &password)
    {
        Passwords &passwords = account().passwords();
        // Precondition: the caller has already opened the recovery screen, by whatever route its
        // test is about.
        QCOMPARE(root().navigation().current(), Screen::ForgotPassword);
        QQuickItem *recovery = passwords.form(QStringLiteral("FormFieldForgotPwd"));
        // Just the first box is addressed by name. The two passwords follow the Tab key, so this
        // also checks the form's focus order: number, new password, repeated password, and Return
        // to send.
        QVERIFY(m_input->typeInto(recovery, QStringLiteral("mobile"), QStringLiteral("08000000001")));
        QTest::keyClick(root().window(), Qt::Key_Tab);
        m_input->typeText(password);
        QTest::keyClick(root().window(), Qt::Key_Tab);
        m_input->typeText(password);
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(passwords, QStringLiteral("recover")));
        // The alert is dismissed here because the next step types and taps in the form beneath it.
        // A second alert with the same title comes after the activation, hence the second call at
        // the end.
        expectAlert(QStringLiteral("Password Reset"));
        QQuickItem *resetForm = passwords.form(QStringLiteral("PasswordActivation"));
        QVERIFY(resetForm->isVisible());
        // The number was typed in its national form, but the service files codes under the
        // international one: the leading 0 gives way to the country code 234.
        QVERIFY(m_input->typeInto(resetForm, QStringLiteral("activationCode"), codeFor(QStringLiteral("2348000000001"))));
        QVERIFY(m_input->tap(resetForm, QStringLiteral("verifyCodeBtn")));
        QVERIFY(waitFor(passwords, QStringLiteral("activate")));
        // Checked before the alert is dismissed: the login box must already be open beneath it,
        // not opened by the dismissal.
        QVERIFY(root().overlays().isShown(Box::loginModal));
        expectAlert(QStringLiteral("Password Reset"));
    }
    // After a recovery the login box holds the number used: only the
    // password is typed.
    void logInWithThePrefilledNumber(const QString &password)
    {
        QVERIFY(root().overlays().isShown(Box::loginModal));
        // Proves that the recovery carried the number over, in the form it was typed. Without this
        // check a login with an empty first box would fail later and say less about why.
        QCOMPARE(FormAccess::value(loginModal(), QStringLiteral("Email")), QStringLiteral("08000000001"));
        // Made before Return is pressed, because the answer may be handled inside that key event.
        // The wait below looks at the count, so an answer already in the spy ends it at once.
        QSignalSpy finished(&account().login(), &Login::joinFinished);
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Password"), password));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);
        QVERIFY(root().session().isLoggedIn());
    }
    // The update-profile modal filled by taps and keys, sent with Return and
    // accepted.
    void submitProfileByKeys(const QString &firstName, const QString &lastName)
    {
        // Expects the modal to be open with empty boxes. It checks that the update was accepted
        // but leaves the alert standing, so that callers can compare its text.
        QQuickItem *modal = account().settings().profileModal();
        QVERIFY(m_input->typeInto(modal, QStringLiteral("firstName"), firstName));
        QVERIFY(m_input->typeInto(modal, QStringLiteral("lastName"), lastName));
        QVERIFY(m_input->tap(modal, QStringLiteral("f")));
        QVERIFY(m_input->typeInto(modal, QStringLiteral("password"), QStringLiteral("sixsix")));
        QVERIFY(m_input->typeInto(modal, QStringLiteral("confirmpassword"), QStringLiteral("sixsix")));
        QSignalSpy done(&account().settings(), &AccountSettings::profileUpdateFinished);
        QTest::keyClick(root().window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 15000);
        // The first emission's first argument is the outcome. Waiting for the signal alone would
        // also pass for a refused update.
        QCOMPARE(done.first().first().toBool(), true);
    }
    // The bio-data form filled by taps and keys and sent with Return.
    void joinByKeys(QQuickItem *bioData, const QString &firstName, const QString &lastName)
    {
        // Fills a form that is already visible and returns once the join's answer is handled. It
        // does not check whether the join succeeded; callers look at the session for that.
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("firstName"), firstName));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("lastName"), lastName));
        QVERIFY(m_input->tap(bioData, QStringLiteral("m")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("password"), QStringLiteral("network1")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("confirmpassword"), QStringLiteral("network1")));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(account().registration(), QStringLiteral("join")));
    }
    // The last code the service sent to a number.
    QString codeFor(const QString &internationalNumber)
    {
        // Asks the service itself, in place of a phone receiving the message. Any status other
        // than 200 gives an empty string, so tests that depend on a code check it for emptiness
        // first. The body is trimmed so that no line end gets typed into the code box.
        const DevService::Reply reply = m_service->get(QStringLiteral("_control/codes?phone=") + internationalNumber);
        return reply.httpStatus == 200 ? QString::fromUtf8(reply.body).trimmed() : QString();
    }
    // Waits for one registration or password request to be handled: the
    // next answer of that step, though it came before the wait began.
    bool waitFor(const QObject &controller, const QString &step)
    {
        // find() and not operator[], which would add an entry with a null spy for a controller
        // nobody recorded and then crash on it below.
        const auto answers = m_stepAnswers.find(&controller);
        if (answers == m_stepAnswers.end())
            return false;
        StepAnswers &record = answers->second;
        // Counts afresh on each call by walking all recorded emissions and comparing their first
        // argument, the step name. Answers of other steps from the same controller therefore
        // neither satisfy nor disturb this wait.
        const auto arrived = [&] {
            return std::count_if(record.spy->cbegin(), record.spy->cend(),
                                 [&](const QList<QVariant> &call) { return call.at(0).toString() == step; });
        };
        // Example with two resends in one test: the first wait needs 1 > 0 and leaves taken at 1,
        // so the second needs 2 > 1 and cannot be satisfied by the first answer. The condition is
        // tried before any waiting, so an answer that is already there costs no time.
        if (!QTest::qWaitFor([&] { return arrived() > record.taken.value(step); }, 15000))
            return false;
        // Goes up by one and is not set to the number arrived: if two answers came early, two
        // waits can each claim one. A wait that timed out has returned above and claims nothing.
        ++record.taken[step];
        return true;
    }
    // Waits for an alert, compares it and closes it, so that the next call sees a new alert and
    // not this one. An empty message means the text is not compared. Tests that need the alert to
    // stay open read its title and message directly.
    void expectAlert(const QString &title, const QString &message = {})
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_input->alertShown(), 15000);
        QCOMPARE(m_input->alertTitle(), title);
        if (!message.isEmpty())
            QCOMPARE(m_input->alertMessage(), message);
        QVERIFY(m_input->dismissAlert());
    }
    // Types the login with the keyboard: Tab to the password, Enter sends it.
    // Key events run the event loop, so an answer can come inside one of
    // them: the spies below count answers rather than wait for the next.
    void logInByKeyboard(const QString &email, const QString &password)
    {
        QSignalSpy finished(&account().login(), &Login::joinFinished);
        // A box that is already open is used as it stands. Several tests get it by opening a
        // section as a guest, and where the login leads afterwards is what they check.
        if (!root().overlays().isShown(Box::loginModal))
            root().overlays().ShowLoginModal();
        QVERIFY(m_input->typeInto(loginModal(), QStringLiteral("Email"), email));
        QTest::keyClick(root().window(), Qt::Key_Tab);
        m_input->typeText(password);
        QTest::keyClick(root().window(), Qt::Key_Return);
        // Returns on any outcome, since the tests of refused, outdated and broken logins use it
        // too. Whoever expects a session must check isLoggedIn() afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);
    }

    // Starts a registration and gives its mobile-number form once it shows.
    QQuickItem *openNumberForm()
    {
        // Starts from the sign-up call itself, so the login box plays no part. It gives null when
        // the answer or the form fails to come, and callers verify the pointer before typing into
        // it. The service must not be supplying a number, or the bio-data form comes up instead.
        Registration &registration = account().registration();
        registration.StartSignUp();
        QQuickItem *form = registration.form(QStringLiteral("FormFieldMobileNo"));
        // Two waits in this order: the form shows some time after the answer is handled, and the
        // && skips the second wait when no answer came.
        const bool shown = waitFor(registration, QStringLiteral("pre_register"))
                           && QTest::qWaitFor([form] { return form->isVisible(); }, 5000);
        return shown ? form : nullptr;
    }
    // A valid name, gender and password in a bio-data or profile form.
    void fillProfile(QQuickItem *form)
    {
        // Sets the boxes directly, for tests about the request and not about typing. The field
        // names are shared by the bio-data form and the profile modal, so one helper serves both.
        // The first entry spells out std::pair because the type of the list is deduced from it;
        // the others are bare braces.
        for (const auto &[name, text] : {std::pair{"firstName", "Ada"}, {"lastName", "Lovelace"},
                                         {"password", "secret1"}, {"confirmpassword", "secret1"}})
            FormAccess::box(form, QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        // The gender is kept with the overlays and not in a text box of the form, so it has to be
        // set separately.
        root().overlays().setGenderSelection(QStringLiteral("F"));
    }

private slots:
    // Qt Test calls this before each test function and each data row. The tests reuse the same
    // accounts and numbers, and some change a password or complete a profile, so the service goes
    // back to its starting state first. The harness is built but not started, which leaves room
    // for seeding.
    void init()
    {
        m_service->control(QStringLiteral("reset"));
        m_app = std::make_unique<AppHarness>(m_service->base());
    }
    void cleanup()
    {
        // The driver was built on *m_app and the spies watch controllers inside it, so both go
        // before the base class does its own cleanup. This slot takes the place of the base's,
        // which is why that one is called by name.
        m_input.reset();
        m_stepAnswers.clear();
        ServiceSuite::cleanup();
    }

    // --- login and logout -------------------------------------------------------------

    void loginByKeyboardWhileDownloadsRunThenLogoutPausesThem()
    {
        {
            // Seeds the download table before the app starts. The inner block ends this
            // connection's life before the app opens the same database.
            Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
            QVERIFY(db.DatabaseConnection());
            db.CreateDownloadMoviesTable();
            // Three unfinished films with no bytes loaded, marked for automatic download. Each has
            // its own file name, since the progress of each is later compared with the size of its
            // own file. They must still be running at logout, where isComplete is expected to be
            // 0.
            for (int n = 1; n <= 3; ++n)
                db.insertMovie({{"movie_product_id", QString::number(n)}, {"title", QStringLiteral("Movie %1").arg(n)},
                                {"fileName", QStringLiteral("movie-%1.mp4").arg(n)},
                                {"downloadUrl", m_service->base() + QStringLiteral("media/gen-4000000000.bin")},
                                {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                                {"purchaseType", "Buy"}, {"purchase_id", "1"}, {"automatic_download", 1},
                                {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}});
        }
        startApp();
        const QList<DownloadTile *> tiles = root().downloads().box().tiles(DownloadsBox::List::Movies);
        QCOMPARE(tiles.size(), 3);
        // Waits until all three downloads have received something. Logging in earlier could leave
        // one at zero bytes, and the later check that its stored progress is above zero would say
        // nothing about pausing.
        QVERIFY(QTest::qWaitFor([&] {
            for (DownloadTile *tile : tiles)
                if (tile->engine().totalBytesLoaded == 0)
                    return false;
            return true;
        }, 30000));

        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        QVERIFY(!root().overlays().isShown(Box::loginModal));
        // Checks that a name was stored without tying the test to its text; the balance beneath is
        // compared exactly.
        QCOMPARE(root().store().text(StoreKey::name).isEmpty(), false);
        QCOMPARE(root().store().text(StoreKey::balance), QStringLiteral("N5000.00"));
        // Both boxes are emptied for good.
        for (const char *name : {"Email", "Password"})
            QCOMPARE(Elements::find<LabelledTextBox>(loginModal(), QString::fromLatin1(name))->text(), QString());

        // The settings page shows the wallet; its logout row asks first.
        root().navigation().DoNavigateTo(QStringLiteral("settings"));
        QQuickItem *page = account().settings().page();
        QVERIFY(page);
        // The page formats the amount for reading: the store holds N5000.00 and the page shows
        // N5,000.00. The comparison with the store above and this one are therefore meant to
        // differ.
        QCOMPARE(Elements::text(page, QStringLiteral("wBalance")), QStringLiteral("N5,000.00"));
        QCOMPARE(Elements::text(page, QStringLiteral("Store")), QStringLiteral("Norvi Nigeria"));
        QCOMPARE(Elements::text(page, QStringLiteral("version")), QStringLiteral("Version: 1.1.58"));
        QVERIFY(m_input->tap(page, QStringLiteral("Settings_257")));
        QQuickItem *prompt = root().element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Logout"));
        // Made before the tap, as the restart is expected to run inside it. The count is then
        // compared without waiting, so a restart that finished later, or ran twice, would fail.
        QSignalSpy restarted(&root(), &AppRoot::startSequenceFinished);
        QVERIFY(m_input->tap(prompt, QStringLiteral("confirm")));
        QCOMPARE(restarted.size(), 1);
        // Until the restarted home request answers, the store holds nothing.
        QCOMPARE(root().store().keys(), QStringList());

        // Each download stopped with its progress on disk and in its row.
        for (const Database::Row &row : root().downloads().database().listMovies()) {
            // Ties three things together for each row: bytes were received, the film is not marked
            // complete, and the number in the row equals the size of the file on disk. If they
            // disagreed, a resumed download would continue from the wrong place.
            const qint64 stored = row.value("totalBytesLoaded").toLongLong();
            QVERIFY(stored > 0);
            QCOMPARE(row.value("isComplete").toInt(), 0);
            QCOMPARE(QFileInfo(m_app->dataDir() + QLatin1Char('/') + row.value("fileName").toString()).size(), stored);
        }
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(!root().store().contains(StoreKey::token));
        QVERIFY(!root().store().contains(StoreKey::balance));
        // A second LocalStore on the same file reads what was really written. The app's own store
        // would show the token gone even if the removal had never reached the disk.
        LocalStore onDisk(m_app->dataDir() + QStringLiteral("/norvi.store"));
        QVERIFY(!onDisk.contains(StoreKey::token));
        // The guest's side of the logout: settings now asks for a login where, earlier in this
        // test, it opened the page.
        root().navigation().DoNavigateTo(QStringLiteral("settings"));
        QVERIFY(root().overlays().isShown(Box::loginModal));
    }

    void loginAsAnotherUserAfterLogout()
    {
        startApp();
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        // Copied before the logout, which empties the store, so that the second user's id can be
        // compared with it.
        const QString firstUid = root().store().text(StoreKey::uid);
        // Called directly, without the settings row and its prompt, which the test before this one
        // covers.
        account().Logout();
        QVERIFY(m_app->waitForHome());
        // The next user finds the boxes with their labels again.
        QVERIFY(Elements::find<LabelledTextBox>(loginModal(), QStringLiteral("Email"))->showingLabel());
        logInByKeyboard(QStringLiteral("8000000002"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        QVERIFY(root().store().text(StoreKey::uid) != firstUid);
        // The two accounts have different balances, N5000.00 and N50.00, so a value left over from
        // the first user would show here.
        QCOMPARE(root().store().text(StoreKey::balance), QStringLiteral("N50.00"));
    }

    void loginOverAListKeepsItAndFromAnAccountScreenReloadsHome()
    {
        startApp();
        // Made before the navigation that loads the list, so a quick answer is counted too.
        QSignalSpy listed(&root().catalogue(), &Catalogue::listShown);
        root().navigation().DoNavigateTo(QStringLiteral("movies"));
        QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 15000);
        // As a guest, My Box brings up the login box over the list. The login must then leave the
        // Movies screen in place and ask for no refresh.
        root().navigation().DoNavigateTo(QStringLiteral("mybox"));
        QVERIFY(root().overlays().isShown(Box::loginModal));
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QVERIFY(!root().screenState().refreshAfterLogin());

        account().Logout();
        QVERIFY(m_app->waitForHome());
        // The second half starts from an account screen, which makes no sense once the user is
        // logged in; there the login has to lead away from it.
        account().registration().toActivationPage();
        QVERIFY(m_input->tap(screen(Screen::ActivateMobile), QStringLiteral("goToLoginBtn")));
        // Made after waitForHome(), so the home feed of the restart is not counted and the wait
        // below is met only by a load that the login caused.
        QSignalSpy home(&root().home(), &HomeFeed::handled);
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        QTRY_VERIFY_WITH_TIMEOUT(!home.isEmpty(), 15000);
        QVERIFY(root().navigation().current() != Screen::ActivateMobile);
    }

    // A guest who opens Settings or My Box from the home's menu and logs in
    // (password or Facebook) goes on to what was opened, under a title bar
    // and a menu mark that name it. An account still to be completed is
    // asked for its profile at once.
    void loginFromASectionGoesOnToIt_data()
    {
        // askedForProfile is the expected result and the other columns are input. The row names
        // end up in the saved picture names, so renaming a row renames its file.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("facebook");
        QTest::addColumn<bool>("askedForProfile");
        QTest::newRow("settings, password") << "settingsBtn" << "test@norvi.local" << false << false;
        QTest::newRow("my box, password") << "myBtn" << "test@norvi.local" << false << false;
        QTest::newRow("settings, facebook") << "settingsBtn" << "fb@norvi.local" << true << false;
        QTest::newRow("settings, account to complete") << "settingsBtn" << "incomplete@norvi.local" << false << true;
    }
    void loginFromASectionGoesOnToIt()
    {
        QFETCH(QString, button);
        QFETCH(QString, email);
        QFETCH(bool, facebook);
        QFETCH(bool, askedForProfile);
        startApp();
        QCOMPARE(root().navigation().current(), Screen::View);
        QQuickItem *homeMenu = Elements::find(screen(Screen::View), QStringLiteral("NavButtons"));
        QVERIFY(m_input->tap(homeMenu, button));
        // The box is waited for and not checked at once, and it must be open before
        // logInByKeyboard(), which would otherwise open one itself and hide a failure of the menu.
        QTRY_VERIFY(root().overlays().isShown(Box::loginModal));
        if (facebook) {
            // The harness supplies the test extension, so the cast is valid here. The test plays
            // the network's part by emitting its signals in their natural order: logged in first,
            // then the profile that carries the e-mail.
            auto &social = static_cast<TestSocialExtension &>(*root().platform().social);
            QVERIFY(m_input->tap(loginModal(), QStringLiteral("FacebookLogin")));
            emit social.facebookLoggedIn();
            emit social.meProfile({{QStringLiteral("email"), email}, {QStringLiteral("first_name"), QStringLiteral("Face")},
                                   {QStringLiteral("last_name"), QStringLiteral("Book")}});
            QTRY_VERIFY_WITH_TIMEOUT(root().session().isLoggedIn(), 15000);
        } else {
            logInByKeyboard(email, QStringLiteral("secret123"));
            QVERIFY(root().session().isLoggedIn());
        }
        QVERIFY(!root().overlays().isShown(Box::loginModal));
        if (button == QLatin1String("myBtn")) {
            // My Box is an overlay and not a screen, so its row checks the box itself and that it
            // fits in the window. The settings rows check the screen, its title and its menu.
            QTRY_VERIFY(root().downloads().isDownloadBoxOpen());
            QVERIFY(ScreenCheckInWindow(root().element(Box::DownloadBox)));
        } else {
            QTRY_COMPARE(root().navigation().current(), Screen::Thumbs);
            QQuickItem *page = Elements::find(screen(Screen::Thumbs), QStringLiteral("Settings"));
            QVERIFY(page && page->isVisible());
            QCOMPARE(Elements::text(screen(Screen::Thumbs), QStringLiteral("Title")), QStringLiteral("Account Settings"));
            QQuickItem *menu = Elements::find(screen(Screen::Thumbs), QStringLiteral("NavButtons"));
            // The menu mark is the name of the button, so the value tapped on the home's menu is
            // also the one expected here.
            QCOMPARE(menu->property("currentButton").toString(), button);
        }
        // Compared in all rows, not just for the incomplete account: the modal must stay away, and
        // the stored flag must be false, when nothing is left to fill in.
        QCOMPARE(root().overlays().isShown(Box::UpdateProfileModal), askedForProfile);
        QCOMPARE(root().store().boolean(StoreKey::force_update), askedForProfile);
        if (askedForProfile)
            QVERIFY(ScreenCheckInWindow(root().element(Box::UpdateProfileModal)));
        const QImage frame = root().window()->grabWindow();
        QVERIFY(!frame.isNull());
        // Saved only on request, with the spaces of the row name replaced: the row "my box,
        // password" gives "login-continues-my_box,_password.png".
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/login-continues-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png"));
    }

    // A token the service no longer takes ends the session with one word to
    // the user; the app starts again as a guest, and the alert leads to the
    // login form.
    void refusedTokenEndsTheSessionWithAWord()
    {
        {
            // A login from an earlier run whose token the service has dropped.
            LocalStore store(m_app->dataDir() + QStringLiteral("/norvi.store"));
            // Written to the file the app will read and flushed inside its own block, so the app
            // starts out believing it is logged in.
            store.setText(StoreKey::token, QStringLiteral("not-a-token"));
            store.setText(StoreKey::name, QStringLiteral("Chidi Okoro"));
            store.flush();
        }
        startApp();
        // No tap is made: the app has to find out by itself, from the answers to its start-up
        // requests, that the token no longer counts.
        QTRY_VERIFY_WITH_TIMEOUT(!root().session().isLoggedIn(), 15000);
        QVERIFY(m_app->waitForHome());
        QTRY_VERIFY_WITH_TIMEOUT(m_input->alertShown(), 15000);
        QCOMPARE(m_input->alertTitle(), QStringLiteral("Session Ended"));
        QCOMPARE(m_input->alertMessage(), QStringLiteral("Your session has ended. Please log in again."));
        // The alert's button must lie fully inside the window, since dismissing the alert is the
        // way on to the login box.
        QVERIFY(ScreenCheckInWindow(Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"))));
        // Started again as a guest: the store holds no login any more.
        QVERIFY(root().store().text(StoreKey::token).isEmpty());
        QVERIFY(m_input->dismissAlert());
        QTRY_VERIFY(root().overlays().isShown(Box::loginModal));
    }

    // The session ends under the Movies list; the login the alert leads to
    // (by mobile number) goes back to Movies, not to the Home the restart
    // showed.
    void aLoginAfterTheSessionEndedGoesBackToTheList()
    {
        startApp();
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        QSignalSpy listed(&root().catalogue(), &Catalogue::listShown);
        // Opened by tapping the home's menu, the way a user would reach Movies; the module name
        // checked below is what the return is measured against later.
        QVERIFY(m_input->tap(Elements::find(screen(Screen::View), QStringLiteral("NavButtons")), QStringLiteral("boxBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 15000);
        QCOMPARE(root().screenState().module(), QStringLiteral("movies"));

        // From here on the list request is answered with the status INVALID_TOKEN, although the
        // token is still good. The fault stays until it is cleared, which must happen before the
        // second login asks for the list again.
        m_service->setFault(QStringLiteral("api/zarnel/index"), QStringLiteral("status"), QStringLiteral("INVALID_TOKEN"));
        QVERIFY(m_input->tap(Elements::find(screen(Screen::Thumbs), QStringLiteral("NavButtons")), QStringLiteral("boxBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(m_input->alertShown(), 15000);
        QCOMPARE(m_input->alertTitle(), QStringLiteral("Session Ended"));
        m_service->clearFaults();
        QVERIFY(m_app->waitForHome());
        // The restart really did go to the home screen. Without this, the final check for the
        // Movies list could pass because the app had never left it.
        QCOMPARE(root().navigation().current(), Screen::View);
        QVERIFY(m_input->dismissAlert());
        QTRY_VERIFY(root().overlays().isShown(Box::loginModal));

        // Emptied because the spy still holds the first Movies list; otherwise the wait after the
        // login would end at once without a new one.
        listed.clear();
        logInByKeyboard(QStringLiteral("08000000001"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 15000);
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QCOMPARE(root().screenState().module(), QStringLiteral("movies"));
        QQuickItem *menu = Elements::find(screen(Screen::Thumbs), QStringLiteral("NavButtons"));
        QCOMPARE(menu->property("currentButton").toString(), QStringLiteral("boxBtn"));
        keepFrame(QStringLiteral("login-after-session-end"));
    }

    // The form's own title, never the service's status word (INVALID_LOGIN).
    void refusedLoginShowsAPlainTitleAndKeepsTheModal()
    {
        startApp();
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("wrongpass"));
        // logInByKeyboard() returns after any answer, so the refusal is checked here. The alert is
        // read without waiting and is left open, which means it must already be up when the login
        // reports that it has finished.
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(root().overlays().isShown(Box::loginModal));
        QCOMPARE(m_input->alertTitle(), QStringLiteral("Log In"));
        // The message must not repeat the password that was typed.
        QVERIFY(!m_input->alertMessage().contains(QStringLiteral("wrongpass")));
        QVERIFY(Elements::isVisible(loginModal(), QStringLiteral("joinBtn")));
    }

    void outdatedAppIsSentToTheUpdatePage()
    {
        startApp();
        // The name and password sent below are right. The status is overridden by the service, so
        // it alone can be the reason for the refusal.
        m_service->setFault(QStringLiteral("api/users/login.xml"), QStringLiteral("status"),
                            QStringLiteral("UPGRADE REQUIRED"));
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        QQuickItem *prompt = root().element(Box::promptBoxUpdate);
        QVERIFY(root().overlays().isShown(Box::promptBoxUpdate));
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Update Required"));
        QVERIFY(m_input->tap(prompt, QStringLiteral("confirm")));
        // The harness's browser records what it is asked to open, so one entry means that one tap
        // opened one page.
        QCOMPARE(m_app->browser().opened.size(), 1);
        QVERIFY(!root().session().isLoggedIn());
    }

    void unreachableOrBrokenLoginKeepsTheForm_data()
    {
        // The two columns go unchanged into setFault(): the kind of failure and its value. A
        // malformed answer needs no value.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("connection failure") << "http-status" << "503";
        QTest::newRow("malformed answer") << "malformed" << "";
    }
    void unreachableOrBrokenLoginKeepsTheForm()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        startApp();
        m_service->setFault(QStringLiteral("api/users/login.xml"), kind, value);
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        m_service->clearFaults();
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(Elements::isVisible(loginModal(), QStringLiteral("joinBtn")));
        // The button and the busy mark are checked separately: the form can be used again only if
        // the first is back and the second is gone.
        QVERIFY(!Elements::isVisible(loginModal(), QStringLiteral("joinBusy")));
        QCOMPARE(Elements::find<LabelledTextBox>(loginModal(), QStringLiteral("Email"))->value(),
                 QStringLiteral("test@norvi.local"));
        // The alert is checked for the connection failure alone. For a malformed answer the test
        // asks just that the form stays usable and keeps the e-mail.
        if (kind == QLatin1String("http-status")) {
            QCOMPARE(m_input->alertTitle(), QStringLiteral("Log In"));
            QVERIFY(m_input->alertMessage().startsWith(QStringLiteral("Failed to connect")));
        }
    }

    // --- registration --------------------------------------------------------------------

    void registrationWithResendChangeOfNumberAndCode()
    {
        // One long pass from the login box to a finished account. Its parts depend on one another:
        // the number stored by one step is the one the next step resends to, changes or verifies,
        // so a step cannot be moved or taken out on its own.
        startApp();
        Registration &registration = account().registration();
        root().overlays().ShowLoginModal();
        QVERIFY(m_input->tap(loginModal(), QStringLiteral("reg")));
        QVERIFY(waitFor(registration, QStringLiteral("pre_register")));
        QTRY_COMPARE_WITH_TIMEOUT(root().navigation().current(), Screen::Registration, 5000);
        QVERIFY(!root().overlays().isShown(Box::loginModal));
        QQuickItem *numberForm = registration.form(QStringLiteral("FormFieldMobileNo"));
        // The service's guess shows as bare digits; a pick from the list adds "+".
        QCOMPARE(Elements::text(Elements::find(numberForm, QStringLiteral("myCountry")), QStringLiteral("caption")),
                 QStringLiteral("Nigeria"));
        QCOMPARE(Elements::find(numberForm, QStringLiteral("mobile"))->property("prefix").toString(), QStringLiteral("234"));
        QVERIFY(m_input->tap(numberForm, QStringLiteral("myCountry")));
        QVERIFY(account().countries().isPickerOpen());
        QQuickItem *rows = Elements::find(account().countries().picker(), QStringLiteral("Container"));
        // Twelve countries, the same count that countryTableIsFilledOnce() expects to be stored.
        // The first row is the home country, which the prefix +234 and the id 160 below confirm.
        QCOMPARE(rows->childItems().size(), 12);
        QVERIFY(m_input->tap(rows->childItems().first(), QStringLiteral("caption")));
        QVERIFY(!account().countries().isPickerOpen());
        QCOMPARE(Elements::find(numberForm, QStringLiteral("mobile"))->property("prefix").toString(), QStringLiteral("+234"));
        QCOMPARE(account().countries().selectedCountryID, QStringLiteral("160"));

        QVERIFY(m_input->typeInto(numberForm, QStringLiteral("mobile"), QStringLiteral("8031234567")));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(registration, QStringLiteral("submit_mobile")));
        QCOMPARE(root().navigation().current(), Screen::ActivateMobile);
        // The activation screen is already current while the alert stands over it. The alert has
        // to be closed before the form beneath can be tapped.
        expectAlert(QStringLiteral("Registration Status"));
        // The store keeps the number as it was typed, without a prefix. The service files the code
        // under 234 followed by the same digits.
        QCOMPARE(root().store().text(StoreKey::mobile_no), QStringLiteral("8031234567"));
        const QString firstCode = codeFor(QStringLiteral("2348031234567"));
        QVERIFY(!firstCode.isEmpty());

        QQuickItem *activation = registration.form(QStringLiteral("mobileActivation"));
        QVERIFY(m_input->tap(activation, QStringLiteral("resendButton")));
        // Takes the first resend answer. A second resend comes later in this test and needs an
        // answer of its own.
        QVERIFY(waitFor(registration, QStringLiteral("resend")));
        expectAlert(QStringLiteral("Mobile Verification"));

        // A new number: the home country hides the call/SMS choice.
        QVERIFY(m_input->tap(activation, QStringLiteral("changeNumberBtn")));
        QQuickItem *change = registration.form(QStringLiteral("changeMobile"));
        QVERIFY(change->isVisible());
        QVERIFY(Elements::isVisible(screen(Screen::ActivateMobile), QStringLiteral("activatmobileBtn")));
        QVERIFY(m_input->tap(change, QStringLiteral("myCountry")));
        // This container is looked up once and used for all three openings of the picker below.
        // Index 0 is the home country; 1 and 2 are just two foreign ones.
        QQuickItem *acmRows = Elements::find(account().countries().picker(), QStringLiteral("Container"));
        QVERIFY(m_input->tap(acmRows->childItems().at(1), QStringLiteral("caption")));
        QVERIFY(Elements::isVisible(change, QStringLiteral("method")));
        QVERIFY(m_input->tap(Elements::find(change, QStringLiteral("method")), QStringLiteral("smsBtn")));
        QCOMPARE(root().account().registration().confirmationMethod(), QStringLiteral("sms"));
        // Another foreign country keeps the choice; the home country drops it.
        QVERIFY(m_input->tap(change, QStringLiteral("myCountry")));
        QVERIFY(m_input->tap(acmRows->childItems().at(2), QStringLiteral("caption")));
        QVERIFY(Elements::isVisible(change, QStringLiteral("method")));
        QCOMPARE(root().account().registration().confirmationMethod(), QStringLiteral("sms"));
        QVERIFY(m_input->tap(change, QStringLiteral("myCountry")));
        QVERIFY(m_input->tap(acmRows->childItems().first(), QStringLiteral("caption")));
        QVERIFY(!Elements::isVisible(change, QStringLiteral("method")));
        // Hiding the choice is not enough: the "sms" picked earlier must be cleared too, or it
        // would travel with a number for which the user was never offered a choice.
        QCOMPARE(root().account().registration().confirmationMethod(), QStringLiteral("unset"));
        QVERIFY(m_input->typeInto(change, QStringLiteral("mobile"), QStringLiteral("8039876543")));
        QVERIFY(m_input->tap(change, QStringLiteral("updateMobileBtn")));
        QVERIFY(waitFor(registration, QStringLiteral("change_mobile")));
        expectAlert(QStringLiteral("Mobile Verification"));
        QVERIFY(activation->isVisible());
        QCOMPARE(root().store().text(StoreKey::mobile_no), QStringLiteral("8039876543"));

        // The resend now goes to the new number.
        const QString changedCode = codeFor(QStringLiteral("2348039876543"));
        QVERIFY(!changedCode.isEmpty());
        QVERIFY(m_input->tap(activation, QStringLiteral("resendButton")));
        // The second resend: waitFor() has already counted the first, so this passes only once a
        // new answer arrives.
        QVERIFY(waitFor(registration, QStringLiteral("resend")));
        expectAlert(QStringLiteral("Mobile Verification"));
        // Read after the resend, because the service gives the last code it sent and the earlier
        // one may have been replaced.
        const QString code = codeFor(QStringLiteral("2348039876543"));

        // A short code is refused here; the real one opens the bio-data form.
        QVERIFY(m_input->typeInto(activation, QStringLiteral("activationCode"), code.left(5)));
        QVERIFY(m_input->tap(activation, QStringLiteral("verifyCodeBtn")));
        expectAlert(QStringLiteral("Mobile Verification"),
                    QStringLiteral("The code you entered is invalid. Please enter a valid code."));
        // Supplies the missing sixth digit, index 5, as a key event to the window. The empty
        // typeInto() that follows adds no text and leaves the code box as the target for Return.
        QTest::keyClick(root().window(), code.at(5).toLatin1());
        QVERIFY(m_input->typeInto(activation, QStringLiteral("activationCode"), QString()));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(registration, QStringLiteral("verify")));
        expectAlert(QStringLiteral("Mobile Verification"));
        // The stored value is compared with the whole code, which also proves that the five digits
        // and the sixth were joined in the right order.
        QCOMPARE(root().store().text(StoreKey::verification_code), code);
        QCOMPARE(root().navigation().current(), Screen::Registration);
        QQuickItem *bioData = registration.form(QStringLiteral("FormField"));
        QVERIFY(bioData->isVisible());

        // Names too short first, then the join.
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("firstName"), QStringLiteral("Ad")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("lastName"), QStringLiteral("Lovelace")));
        QVERIFY(m_input->tap(bioData, QStringLiteral("f")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("password"), QStringLiteral("engine42")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("confirmpassword"), QStringLiteral("engine42")));
        QVERIFY(m_input->tap(bioData, QStringLiteral("registerSubmitBtn")));
        expectAlert(QStringLiteral("Registration Status"), QStringLiteral(
            "Number of characters for First and Last Name respectively must exceed 2 and not more than 15"));
        // typeInto() adds to what the box holds, so "Ad" and "a" make "Ada", three letters and
        // just long enough. The welcome message below confirms it.
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("firstName"), QStringLiteral("a")));
        QVERIFY(m_input->tap(bioData, QStringLiteral("registerSubmitBtn")));
        QVERIFY(waitFor(registration, QStringLiteral("join")));
        // expectAlert() is not used because it needs a title; here the greeting with the first
        // name is what matters.
        QTRY_VERIFY_WITH_TIMEOUT(m_input->alertShown(), 15000);
        QCOMPARE(m_input->alertMessage(), QStringLiteral("Welcome to Norvi, Ada!"));
        QVERIFY(root().session().isLoggedIn());
        QCOMPARE(root().navigation().current(), Screen::View);
        // Once the account is made, the phone is stored in its international form, and it is the
        // changed number, not the one first entered.
        QCOMPARE(root().store().text(StoreKey::phone), QStringLiteral("2348039876543"));
        // The SMS code leaves the store, on disk too, once the account is made.
        QVERIFY(!root().store().contains(StoreKey::verification_code));
        QVERIFY(!LocalStore(root().store().filePath()).contains(StoreKey::verification_code));
    }

    // A Facebook sign-up's join, sent from the Facebook bio-data form with a
    // tap, carries the Facebook marker and the profile's e-mail and no
    // password variables: the account it makes is found by that e-mail.
    void facebookSignUpJoinsWithTheEmailAndNoPassword()
    {
        // Makes the service report a number for this connection before sign-up starts, which leads
        // directly to the bio-data form. The test can then do without codes.
        m_service->control(QStringLiteral("msisdn"), {{"number", "2348035550001"}});
        startApp();
        Registration &registration = account().registration();
        registration.StartSignUp();
        QVERIFY(waitFor(registration, QStringLiteral("pre_register")));
        QQuickItem *bioData = registration.form(QStringLiteral("FormField"));
        QTRY_VERIFY_WITH_TIMEOUT(bioData->isVisible(), 5000);
        QVERIFY(m_input->tap(screen(Screen::Registration), QStringLiteral("FacebookSignup")));
        auto &social = static_cast<TestSocialExtension &>(*root().platform().social);
        emit social.facebookLoggedIn();
        // One login must ask for the profile exactly once. The profile emitted below is the reply
        // to that request.
        QCOMPARE(social.profileRequests, 1);
        const QString email = QStringLiteral("new.face@norvi.local");
        emit social.meProfile({{QStringLiteral("email"), email}, {QStringLiteral("first_name"), QStringLiteral("Ngozi")},
                               {QStringLiteral("last_name"), QStringLiteral("Eze")},
                               {QStringLiteral("gender"), QStringLiteral("female")}});
        // Both conditions are needed: the form was visible before Facebook was tapped, so its
        // visibility alone would not show that the profile has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(bioData->isVisible() && !root().overlays().isShown(Box::Busy), 5000);
        QVERIFY(!Elements::find(bioData, QStringLiteral("password"))->isVisible());
        QVERIFY(m_input->tap(bioData, QStringLiteral("registerSubmitBtn")));
        QVERIFY(waitFor(registration, QStringLiteral("join")));
        QVERIFY(root().session().isLoggedIn());

        // The service lists the names of the variables it received for this path, one on each
        // line. The values are not listed, so the e-mail itself is proved by the login further
        // down.
        const DevService::Reply sent = m_service->get(QStringLiteral("_control/variables?path=api/users/join_new.xml"));
        QCOMPARE(sent.httpStatus, 200);
        const QStringList names = QString::fromUtf8(sent.body).split(QLatin1Char('\n'));
        QVERIFY2(names.contains(QStringLiteral("is_facebook")), sent.body.constData());
        QVERIFY2(names.contains(QStringLiteral("email")), sent.body.constData());
        // A substring match, so the repeated password is caught along with the password itself.
        // The failing name is printed.
        for (const QString &name : names)
            QVERIFY2(!name.contains(QStringLiteral("password")), qPrintable(name));
        // The e-mail sent is the profile's: the new account logs in with it.
        const DevService::Reply login = m_service->post(
            QStringLiteral("api/users/facebook_login.xml"),
            {{"email", email}, {"version", "1.1.58"}, {"platform", "Android"}, {"imei", "358240051111110"}});
        // Parsing can yield nothing, so the optional is verified before it is read.
        const std::optional<ServiceAnswer> answer = ServiceAnswer::parse(login.body);
        QVERIFY(answer);
        QCOMPARE(answer->status(), QStringLiteral("SUCCESS"));
    }

    void numberSuppliedByTheNetworkSkipsEntryAndVerification()
    {
        m_service->control(QStringLiteral("msisdn"), {{"number", "2348035550000"}});
        startApp();
        Registration &registration = account().registration();
        registration.StartSignUp();
        QVERIFY(waitFor(registration, QStringLiteral("pre_register")));
        // The number from the service is kept in the controller, and it is what lets the form for
        // entering one be skipped.
        QCOMPARE(registration.headers_number, QStringLiteral("2348035550000"));
        QQuickItem *bioData = registration.form(QStringLiteral("FormField"));
        QTRY_VERIFY_WITH_TIMEOUT(bioData->isVisible(), 5000);
        joinByKeys(bioData, QStringLiteral("Chidi"), QStringLiteral("Okafor"));
        QVERIFY(root().session().isLoggedIn());
        QCOMPARE(root().store().text(StoreKey::phone), QStringLiteral("2348035550000"));

        // A later answer without a number leads to the number form again.
        m_service->control(QStringLiteral("msisdn"), {{"number", ""}});
        // The same controller signs up again, with the earlier number still in it. It must be
        // emptied by the new answer; otherwise the number form would be skipped once more with a
        // number that no longer applies.
        registration.StartSignUp();
        QVERIFY(waitFor(registration, QStringLiteral("pre_register")));
        QVERIFY(registration.headers_number.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(registration.form(QStringLiteral("FormFieldMobileNo"))->isVisible(), 5000);
    }

    void verifiedNumberGoesStraightToTheBioDataForm()
    {
        startApp();
        Registration &registration = account().registration();
        QQuickItem *numberForm = openNumberForm();
        QVERIFY(numberForm);
        // The service already holds this number as verified, so the answer leads past the
        // activation screen: the current screen stays Registration and the bio-data form shows.
        QVERIFY(m_input->typeInto(numberForm, QStringLiteral("mobile"), QStringLiteral("8000000009")));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(registration, QStringLiteral("submit_mobile")));
        QCOMPARE(root().navigation().current(), Screen::Registration);
        QVERIFY(registration.form(QStringLiteral("FormField"))->isVisible());
        expectAlert(QStringLiteral("Registration Status"));
        // No country was picked in this test. The id 160, the home country's, must therefore come
        // from the country the form was opened with.
        QCOMPARE(root().store().text(StoreKey::user_selected_country), QStringLiteral("160"));
    }

    // The code goes into the store before its answer, so a code whose check
    // never got through still goes with the join, which accepts it.
    void aStoredCodeTravelsWithTheJoin()
    {
        startApp();
        Registration &registration = account().registration();
        QQuickItem *numberForm = openNumberForm();
        QVERIFY(numberForm);
        QVERIFY(m_input->typeInto(numberForm, QStringLiteral("mobile"), QStringLiteral("8037770000")));
        QVERIFY(m_input->tap(numberForm, QStringLiteral("submitMobileBtn")));
        QVERIFY(waitFor(registration, QStringLiteral("submit_mobile")));
        expectAlert(QStringLiteral("Registration Status"));
        const QString code = codeFor(QStringLiteral("2348037770000"));
        // Affects the check of the code alone. The join has a path of its own and is answered
        // normally.
        m_service->setFault(QStringLiteral("api/users/verify_mobile_no.xml"), QStringLiteral("http-status"),
                            QStringLiteral("503"));
        QQuickItem *activation = registration.form(QStringLiteral("mobileActivation"));
        QVERIFY(m_input->typeInto(activation, QStringLiteral("activationCode"), code));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(registration, QStringLiteral("verify")));
        expectAlert(QStringLiteral("You're offline."));
        QVERIFY(activation->isVisible());
        // The point of the test: the code is in the store even though its check failed, and from
        // there the join can take it.
        QCOMPARE(root().store().text(StoreKey::verification_code), code);
        m_service->clearFaults();

        // Opened directly, because after a failed check the app rightly stays on the activation
        // form, which was verified just above.
        registration.loadBioDataForm();
        QQuickItem *bioData = registration.form(QStringLiteral("FormField"));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("firstName"), QStringLiteral("Emeka")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("lastName"), QStringLiteral("Obi")));
        QVERIFY(m_input->tap(bioData, QStringLiteral("m")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("password"), QStringLiteral("stored1")));
        QVERIFY(m_input->typeInto(bioData, QStringLiteral("confirmpassword"), QStringLiteral("stored1")));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(registration, QStringLiteral("join")));
        QVERIFY(root().session().isLoggedIn());
        // Read from disk through a fresh LocalStore: once the account exists, the code must be
        // gone from the file too.
        QVERIFY(!LocalStore(root().store().filePath()).contains(StoreKey::verification_code));
    }

    void offlineNumberSubmissionKeepsTheForm()
    {
        startApp();
        Registration &registration = account().registration();
        QQuickItem *numberForm = openNumberForm();
        QVERIFY(numberForm);
        // Set after openNumberForm(), and for the submit path alone, so the sign-up's first
        // request has already been answered normally.
        m_service->setFault(QStringLiteral("api/users/submit_mobile_no_new.xml"), QStringLiteral("http-status"),
                            QStringLiteral("502"));
        QVERIFY(m_input->typeInto(numberForm, QStringLiteral("mobile"), QStringLiteral("8031112222")));
        QVERIFY(m_input->tap(numberForm, QStringLiteral("submitMobileBtn")));
        QVERIFY(waitFor(registration, QStringLiteral("submit_mobile")));
        expectAlert(QStringLiteral("You're offline."));
        QVERIFY(!root().overlays().isShown(Box::Busy));
        QCOMPARE(root().navigation().current(), Screen::Registration);
        // The number typed is still in the box, so the user can send it again without retyping.
        QCOMPARE(FormAccess::value(numberForm, QStringLiteral("mobile")), QStringLiteral("8031112222"));
    }

    // Every account request: a lost connection shows the offline alert, a
    // broken answer is dropped; either way the busy indicator goes.
    void everyStepSurvivesFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        const char *const paths[] = {
            "users/pre_register.xml", "users/resend_code_new/", "users/change_mobile_no_new.xml",
            "users/join_new.xml", "users/recover_password.xml", "users/activate_new_password.xml",
            "users/change_password.xml", "users/update_profile.xml",
        };
        // Eight paths with two kinds of failure each give sixteen rows, named after the path, such
        // as "users/join_new.xml offline". A new path here also needs a branch in the test below,
        // or it falls into the last one and updates the profile.
        for (const char *path : paths) {
            QTest::addRow("%s offline", path) << QString::fromLatin1(path) << "http-status";
            QTest::addRow("%s malformed", path) << QString::fromLatin1(path) << "malformed";
        }
    }
    void everyStepSurvivesFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        startApp();
        m_service->setFault(QStringLiteral("api/") + path, kind, kind == QLatin1String("http-status") ? "503" : "");
        // The steps are called directly, without the screens that would normally come before them,
        // so the number and the user id are put into the store by hand. No token is set, and the
        // session stays that of a guest.
        root().store().setText(StoreKey::mobile_no, QStringLiteral("8000000001"));
        root().store().setText(StoreKey::uid, QStringLiteral("1"));
        // Three spies because the steps belong to three objects. waitFor() would not do: it needs
        // a step name and does not record the settings object.
        QSignalSpy registrationDone(&account().registration(), &Registration::requestFinished);
        QSignalSpy passwordsDone(&account().passwords(), &Passwords::requestFinished);
        QSignalSpy profileDone(&account().settings(), &AccountSettings::profileUpdateFinished);
        if (path.startsWith(QLatin1String("users/pre_register"))) {
            account().registration().StartSignUp();
        } else if (path.startsWith(QLatin1String("users/resend"))) {
            account().registration().ResendActivationCode();
        } else if (path.startsWith(QLatin1String("users/change_mobile"))) {
            account().registration().changeMobileNumber(QStringLiteral("8031234567"));
        } else if (path.startsWith(QLatin1String("users/join"))) {
            // The form is filled with valid values so that nothing is refused on the way and the
            // request really goes out.
            account().registration().loadBioDataForm();
            fillProfile(account().registration().form(QStringLiteral("FormField")));
            account().registration().processBioData();
        } else if (path.startsWith(QLatin1String("users/recover"))) {
            account().passwords().ForgotPassword(QStringLiteral("secret1"), QStringLiteral("8000000001"));
        } else if (path.startsWith(QLatin1String("users/activate"))) {
            account().passwords().ActivateNewPassword(QStringLiteral("123456"));
        } else if (path.startsWith(QLatin1String("users/change_password"))) {
            account().passwords().ResetPassword(QStringLiteral("secret123"), QStringLiteral("secret1"));
        } else {
            root().overlays().ShowUpdateProfileModal();
            fillProfile(account().settings().profileModal());
            account().settings().updateUserProfile();
        }
        // Checked straight after the call, before the event loop runs again: the busy indicator
        // must come with the request, not with its answer.
        QVERIFY(root().overlays().isShown(Box::Busy));
        if (kind == QLatin1String("http-status")) {
            // The sum must be exactly 1: one request, one end, whichever object it belongs to. A
            // malformed answer is not required to report an end, so for that kind just the
            // disappearance of the busy indicator is checked.
            QTRY_VERIFY_WITH_TIMEOUT(registrationDone.size() + passwordsDone.size() + profileDone.size() == 1, 15000);
            QVERIFY(m_input->alertShown());
            QCOMPARE(m_input->alertTitle(), QStringLiteral("You're offline."));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QVERIFY(!root().session().isLoggedIn());
    }

    // Refusals show the service's own words under the form's title, and the
    // form stays.
    void refusalsShowTheServicesWords_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // An empty title, as in the second row, means that the title is not compared; the message
        // always is.
        QTest::newRow("number taken") << "submit" << "Registration Status"
                                      << "This mobile number is already registered. Please log in.";
        QTest::newRow("no code waiting") << "verify" << "" << "No verification is waiting for this mobile number.";
        QTest::newRow("unknown number") << "recover" << "Password Reset" << "No account uses this mobile number.";
        QTest::newRow("wrong current password") << "change" << "Change Password" << "Your current password is not correct.";
        QTest::newRow("finished profile") << "profile" << "Profile Update" << "Please log in to change this profile.";
    }
    void refusalsShowTheServicesWords()
    {
        QFETCH(QString, step);
        QFETCH(QString, title);
        QFETCH(QString, message);
        startApp();
        Registration &registration = account().registration();
        Passwords &passwords = account().passwords();
        // A user id with no token: enough to name an account in a request, not enough to be logged
        // in.
        root().store().setText(StoreKey::uid, QStringLiteral("1"));
        QSignalSpy registrationDone(&registration, &Registration::requestFinished);
        QSignalSpy passwordsDone(&passwords, &Passwords::requestFinished);
        QSignalSpy profileDone(&account().settings(), &AccountSettings::profileUpdateFinished);
        if (step == QLatin1String("submit")) {
            registration.StartSignUp();
            QVERIFY(waitFor(registration, QStringLiteral("pre_register")));
            // The form exists once the pre-register answer is handled, so this row waits for that
            // before it sets the number.
            FormAccess::box(registration.form(QStringLiteral("FormFieldMobileNo")), QStringLiteral("mobile"))
                ->setText(QStringLiteral("8000000001"));
            registration.submitMobile();
        } else if (step == QLatin1String("verify")) {
            root().store().setText(StoreKey::mobile_no, QStringLiteral("8035550101"));
            registration.toActivationPage();
            registration.ActivateMobileNumber(QStringLiteral("123456"));
        } else if (step == QLatin1String("recover")) {
            passwords.showForgotPasswordScreen();
            passwords.ForgotPassword(QStringLiteral("secret1"), QStringLiteral("8099999999"));
        } else if (step == QLatin1String("change")) {
            passwords.ChangePassword();
            passwords.ResetPassword(QStringLiteral("wrongpass"), QStringLiteral("secret1"));
        } else {
            root().overlays().ShowUpdateProfileModal();
            fillProfile(account().settings().profileModal());
            account().settings().updateUserProfile();
        }
        // Needs both an end reported and an alert. In the first row the pre-register answer has
        // already filled the count, so there it is the alert that shows the refusal has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(registrationDone.size() + passwordsDone.size() + profileDone.size() > 0
                                     && m_input->alertShown(), 15000);
        if (!title.isEmpty())
            QCOMPARE(m_input->alertTitle(), title);
        QCOMPARE(m_input->alertMessage(), message);
        QVERIFY(!root().session().isLoggedIn());
        if (step == QLatin1String("submit")) {
            QCOMPARE(root().navigation().current(), Screen::Registration);
            // What the store keeps after a refusal differs by step: a refused sign-up number is
            // not stored, while a refused code and the number of a refused recovery are.
            QVERIFY(!root().store().contains(StoreKey::mobile_no));
        } else if (step == QLatin1String("verify")) {
            QVERIFY(registration.form(QStringLiteral("mobileActivation"))->isVisible());
            QCOMPARE(root().store().text(StoreKey::verification_code), QStringLiteral("123456"));
        } else if (step == QLatin1String("recover")) {
            QVERIFY(passwords.form(QStringLiteral("FormFieldForgotPwd"))->isVisible());
            QCOMPARE(root().store().text(StoreKey::mobile_no), QStringLiteral("8099999999"));
        } else if (step == QLatin1String("profile")) {
            QVERIFY(root().overlays().isShown(Box::UpdateProfileModal));
            // The profile form must also keep what was filled in, not just stay open.
            QCOMPARE(FormAccess::value(account().settings().profileModal(), QStringLiteral("firstName")),
                     QStringLiteral("Ada"));
        }
    }

    // --- passwords ------------------------------------------------------------------------

    void recoveryThenLoginThenChange()
    {
        startApp();
        Passwords &passwords = account().passwords();
        root().overlays().ShowLoginModal();
        QVERIFY(m_input->tap(loginModal(), QStringLiteral("forgotpwrdBtn")));
        QCOMPARE(root().navigation().current(), Screen::ForgotPassword);
        recoverTheTestUserByKeys(QStringLiteral("fresh123"));

        // The login from this screen reloads the home feed.
        logInWithThePrefilledNumber(QStringLiteral("fresh123"));
        // Leaving the recovery screen through a login loads the home again; the test waits for
        // that so its arrival cannot disturb the settings page opened next.
        QVERIFY(m_app->waitForHome());

        // Change it from the settings page; "&" and "=" reach the service intact.
        root().navigation().DoNavigateTo(QStringLiteral("settings"));
        QVERIFY(m_input->tap(account().settings().page(), QStringLiteral("changePasswordBtn_259")));
        QQuickItem *change = passwords.changeForm();
        QVERIFY(change);
        QVERIFY(m_input->typeInto(change, QStringLiteral("currentPassword"), QStringLiteral("fresh123")));
        QVERIFY(m_input->typeInto(change, QStringLiteral("newPassword"), QStringLiteral("a&b=c1")));
        QVERIFY(m_input->typeInto(change, QStringLiteral("confirmPassword"), QStringLiteral("a&b=c1")));
        QTest::keyClick(root().window(), Qt::Key_Return);
        QVERIFY(waitFor(passwords, QStringLiteral("change")));
        expectAlert(QStringLiteral("Change Password"), QStringLiteral("Your password has been changed."));
        // After a successful change the form is emptied, so the old password does not stay in its
        // box.
        QCOMPARE(FormAccess::value(passwords.changeForm(), QStringLiteral("currentPassword")), QString());
        // Logs in at the service directly, past the app. If "&" or "=" had split the form data on
        // the way, the service would have stored a different password and this login would be
        // refused.
        const auto login = ServiceAnswer::parse(m_service->post(QStringLiteral("api/users/login.xml?api=1.1"),
            {{"email", "test@norvi.local"}, {"password", "a&b=c1"}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
        QVERIFY(login && login->isSuccess());
        QVERIFY(m_input->tap(passwords.changeForm(), QStringLiteral("ForgotbackButton")));
        QCOMPARE(Elements::text(screen(Screen::Thumbs), QStringLiteral("Title")), QStringLiteral("Account Settings"));
    }

    // A guest who opens Settings, then recovers the password (or creates an
    // account) from the login box, ends on Settings once logged in, not on
    // Home; after the recovery the login box already holds the number.
    void signInAfterARecoveryOrARegistrationGoesOnToSettings_data()
    {
        // Both rows end on the same page by different routes. The flag chooses the route and, at
        // the end, the name expected on the page.
        QTest::addColumn<bool>("registration");
        QTest::newRow("password recovery") << false;
        QTest::newRow("new registration") << true;
    }
    void signInAfterARecoveryOrARegistrationGoesOnToSettings()
    {
        QFETCH(bool, registration);
        // Done before the app starts. With a number supplied by the service, the sign-up goes
        // straight to the bio-data form and needs no code.
        if (registration)
            m_service->control(QStringLiteral("msisdn"), {{"number", "2348035551111"}});
        startApp();
        QVERIFY(m_input->tap(Elements::find(screen(Screen::View), QStringLiteral("NavButtons")), QStringLiteral("settingsBtn")));
        QTRY_VERIFY(root().overlays().isShown(Box::loginModal));
        // Made after the first home feed, so that it counts just the reload that follows the new
        // session.
        QSignalSpy home(&root().home(), &HomeFeed::handled);
        if (registration) {
            Registration &signUp = account().registration();
            QVERIFY(m_input->tap(loginModal(), QStringLiteral("reg")));
            QVERIFY(waitFor(signUp, QStringLiteral("pre_register")));
            QQuickItem *bioData = signUp.form(QStringLiteral("FormField"));
            QTRY_VERIFY_WITH_TIMEOUT(bioData->isVisible(), 5000);
            joinByKeys(bioData, QStringLiteral("Emeka"), QStringLiteral("Nwosu"));
            QVERIFY(root().session().isLoggedIn());
            // The home comes first and the section after it: the app passes through the reloaded
            // home before it goes on to Settings. The alert is closed in between.
            QTRY_VERIFY_WITH_TIMEOUT(!home.isEmpty(), 15000);
            expectAlert(QStringLiteral("Registration Status"));
        } else {
            QVERIFY(m_input->tap(loginModal(), QStringLiteral("forgotpwrdBtn")));
            recoverTheTestUserByKeys(QStringLiteral("fresh123"));
            keepFrame(QStringLiteral("login-after-recovery"));
            logInWithThePrefilledNumber(QStringLiteral("fresh123"));
            QTRY_VERIFY_WITH_TIMEOUT(!home.isEmpty(), 15000);
        }
        // Waited for, because moving on to the section may still be under way when the home feed
        // reports that it was handled.
        QTRY_COMPARE(root().navigation().current(), Screen::Thumbs);
        QQuickItem *page = Elements::find(screen(Screen::Thumbs), QStringLiteral("Settings"));
        QVERIFY(page && page->isVisible());
        QCOMPARE(Elements::text(screen(Screen::Thumbs), QStringLiteral("Title")), QStringLiteral("Account Settings"));
        // The name tells whose page it is: the person just registered, or the existing user whose
        // password was recovered.
        QCOMPARE(Elements::text(page, QStringLiteral("aName")), registration ? QStringLiteral("Emeka Nwosu") : QStringLiteral("Test User"));
        keepFrame(registration ? QStringLiteral("settings-after-registration") : QStringLiteral("settings-after-recovery"));
    }

    void resetCodeWithoutARecoveryAsksForOne()
    {
        startApp();
        Passwords &passwords = account().passwords();
        passwords.showForgotPasswordScreen();
        // Jumps to the code form with no recovery requested, a state the usual route through the
        // screens does not produce.
        passwords.loadForgotPasswordActivation();
        QQuickItem *resetForm = passwords.form(QStringLiteral("PasswordActivation"));
        QVERIFY(m_input->typeInto(resetForm, QStringLiteral("activationCode"), QStringLiteral("123456")));
        QVERIFY(m_input->tap(resetForm, QStringLiteral("verifyCodeBtn")));
        expectAlert(QStringLiteral("Password Reset"), QStringLiteral(
            "Sorry no password reset request was detected. Request for password reset to continue."));
        // The refusal leads back to the form where a recovery starts, so the user can do what the
        // message asks.
        QVERIFY(passwords.form(QStringLiteral("FormFieldForgotPwd"))->isVisible());
    }

    // --- profile ---------------------------------------------------------------------------

    void profileUpdateCompletesTheAccount()
    {
        startApp();
        logInByKeyboard(QStringLiteral("incomplete@norvi.local"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        root().overlays().ShowUpdateProfileModal();
        // The last name has 15 letters, the longest that the name rule quoted in the registration
        // test allows.
        submitProfileByKeys(QStringLiteral("Ngozi"), QStringLiteral("Abcdefghijklmno"));
        QVERIFY(!root().overlays().isShown(Box::UpdateProfileModal));
        // The flag is what asks for the profile at login, so it has to be cleared along with
        // closing the modal.
        QVERIFY(!root().store().boolean(StoreKey::force_update));
        expectAlert(QStringLiteral("Profile Update"), QStringLiteral("Your profile has been updated."));
        QCOMPARE(root().navigation().current(), Screen::View);
    }

    // An account to complete whose profile form was closed with × finds the
    // way back to it on the settings page until the profile is done.
    void settingsLeadBackToAProfileLeftUnfilled()
    {
        startApp();
        QVERIFY(m_input->tap(Elements::find(screen(Screen::View), QStringLiteral("NavButtons")), QStringLiteral("settingsBtn")));
        QTRY_VERIFY(root().overlays().isShown(Box::loginModal));
        logInByKeyboard(QStringLiteral("incomplete@norvi.local"), QStringLiteral("secret123"));
        QVERIFY(root().session().isLoggedIn());
        // The same modal is used throughout: first closed unfilled, then opened again from the
        // settings page and completed.
        QQuickItem *modal = account().settings().profileModal();
        QTRY_VERIFY(root().overlays().isShown(Box::UpdateProfileModal));
        QVERIFY(m_input->tap(modal, QStringLiteral("closeFormBtn")));
        QTRY_VERIFY(!root().overlays().isShown(Box::UpdateProfileModal));

        QQuickItem *row = Elements::find(account().settings().page(), QStringLiteral("completeProfileBtn"));
        // The row must be in view as the page opens, with no scrolling, since it is the user's way
        // back to the form.
        QTRY_VERIFY(ScreenCheckInWindow(row));
        keepFrame(QStringLiteral("settings-complete-profile"));
        QVERIFY(m_input->tap(account().settings().page(), QStringLiteral("completeProfileBtn")));
        QTRY_VERIFY(root().overlays().isShown(Box::UpdateProfileModal));
        QVERIFY(ScreenCheckInWindow(modal));
        submitProfileByKeys(QStringLiteral("Ngozi"), QStringLiteral("Eze"));
        expectAlert(QStringLiteral("Profile Update"));

        // Done: the settings page names the user and offers the form no more.
        QVERIFY(m_input->tap(Elements::find(screen(root().navigation().current()), QStringLiteral("NavButtons")),
                             QStringLiteral("settingsBtn")));
        // Waited for, as the page may be filled again after the tap. The name is the first and
        // last name just entered, joined by a space.
        QTRY_COMPARE(Elements::text(account().settings().page(), QStringLiteral("aName")), QStringLiteral("Ngozi Eze"));
        QVERIFY(!Elements::isVisible(account().settings().page(), QStringLiteral("completeProfileBtn")));
        keepFrame(QStringLiteral("settings-profile-done"));
    }

    // --- wallet funding -------------------------------------------------------------------

    void walletFundingOnIOSBuysAStoreProduct()
    {
        // Replaces the harness that init() built with one that reports iOS. This has to happen
        // before startApp(), because the driver and the recorders are tied to the harness in use.
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("iOS"));
        startApp();
        auto &store = static_cast<TestAppStore &>(*root().platform().store);
        // Set before the wallet page opens, as that is when the app asks the store for its
        // products.
        store.products = {{"norvi.wallet.500", "N500 wallet top-up", "Add N500 to your wallet?"},
                          {"norvi.wallet.1000", "N1000 wallet top-up", "Add N1000 to your wallet?"}};
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        root().navigation().DoNavigateTo(QStringLiteral("settings"));
        QVERIFY(m_input->tap(account().settings().page(), QStringLiteral("fundWalletButton_262")));
        QQuickItem *page = account().wallet().page();
        QVERIFY(page && page->property("deviceSupported").toBool());
        QQuickItem *products = Elements::find(page, QStringLiteral("Products"));
        // One row for each product offered. The busy indicator must be gone once they are listed,
        // and it comes back during the purchase.
        QTRY_COMPARE_WITH_TIMEOUT(products->childItems().size(), 2, 5000);
        QVERIFY(!root().overlays().isShown(Box::Busy));
        // Index 1 is the second product, so the request must name norvi.wallet.1000; a page that
        // always bought the first would fail.
        QVERIFY(m_input->tap(products->childItems().at(1), QStringLiteral("btn")));
        QCOMPARE(store.requested, QStringList{QStringLiteral("norvi.wallet.1000")});
        QVERIFY(root().overlays().isShown(Box::Busy));
        // Made before the purchase is reported, so the home load that follows it is counted even
        // if it comes quickly.
        QSignalSpy home(&root().home(), &HomeFeed::handled);
        emit store.purchased(QStringLiteral("norvi.wallet.1000"), QStringLiteral("receipt"));
        QTRY_VERIFY_WITH_TIMEOUT(!home.isEmpty(), 15000);
        expectAlert(QStringLiteral("Fund Wallet"));
    }

    void walletFundingElsewhereReturnsToTheSettings()
    {
        startApp();
        logInByKeyboard(QStringLiteral("test@norvi.local"), QStringLiteral("secret123"));
        root().navigation().DoNavigateTo(QStringLiteral("settings"));
        // On the default platform the funding button is hidden, so the next line calls the wallet
        // directly to see where it leads.
        QVERIFY(!Elements::isVisible(account().settings().page(), QStringLiteral("fundWalletButton_262")));
        account().wallet().getiOSProducts();
        QCOMPARE(Elements::text(screen(Screen::Thumbs), QStringLiteral("Title")), QStringLiteral("Account Settings"));
        QVERIFY(account().settings().page()->isVisible());
    }

    // --- countries ---------------------------------------------------------------------------

    void countryTableIsFilledOnce()
    {
        // Started without startApp(), which waits for the home first; by then the country list
        // could already have been stored and the spy would miss it. No taps are made, so neither
        // window nor driver is needed.
        m_app->start();
        Countries &countries = account().countries();
        QSignalSpy filled(&countries, &Countries::countryListStored);
        QTRY_VERIFY_WITH_TIMEOUT(!filled.isEmpty(), 15000);
        QCOMPARE(filled.first().first().toInt(), 12);
        Database &db = root().downloads().database();
        QCOMPARE(db.isCountryListSaved(), 1);
        // A list without the home country is taken again but adds nothing twice.
        const auto partial = ServiceAnswer::parse(
            "<response><countries><Country><country_id>7</country_id><calling_code>44</calling_code>"
            "<short_name>Elsewhere</short_name></Country></countries></response>");
        // Stored twice on purpose: one row for the country afterwards shows that a repeated list
        // adds no duplicate.
        countries.StoreCountryList(*partial);
        countries.StoreCountryList(*partial);
        QCOMPARE(db.countCountry(QStringLiteral("7")), 1);
        // The next start asks for nothing.
        m_app->stop();
        // The same harness starts again, so the second run finds the first run's data. Both
        // references above belong to the first run, so the controller is looked up anew.
        m_app->start();
        QSignalSpy again(&account().countries(), &Countries::countryListStored);
        QVERIFY(m_app->waitForHome());
        // Without this wait a count of 0 might mean only that the app had not got round to asking
        // yet.
        QTRY_VERIFY(!root().afterHome().isPending());
        QCOMPARE(again.size(), 0);
    }
};

// Supplies main() and runs the private slots as tests, apart from init(), cleanup() and the _data
// functions, which feed rows to the test of the same name. Because the Q_OBJECT class is declared
// in a .cpp file, its moc output has to be included below.
QTEST_MAIN(FlowsTest)
#include "tst_flows.moc"
