#include "PurchaseFixture.h"
#include "ScreenChecks.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "core/StoreKeys.h"
#include "downloads/DownloadTile.h"
#include "downloads/DownloadsBox.h"

// A visitor's first purchase makes an account that has no e-mail address and
// no mobile number: nothing can log in to it again once this phone logs out.
// On a shown window, with real taps and keys: its settings page offers no
// password change while it has no password, and its Confirm Logout says
// plainly what the logout loses (Return does not confirm it); an account
// with a login name is asked the ordinary question.
class LogoutReachTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;

    AppRoot &root() { return f.root(); }
    QQuickWindow *window() { return root().window(); }
    QQuickItem *settingsPage() { return root().account().settings().page(); }
    bool insideWindow(QQuickItem *item)
    {
        return item && QRectF(QPointF(0, 0), window()->size()).contains(ScreenChecks::onWindow(item));
    }
    QString promptText(const QString &name) { return Elements::text(root().element(Box::PromptBox), name); }

    // The visitor rents a movie (MP4) and closes the profile form unfilled.
    void rentAsAVisitor()
    {
        QVERIFY(f.startFreshApp());
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        QTRY_VERIFY_WITH_TIMEOUT(root().session().isLoggedIn() && f.shown(Box::UpdateProfileModal), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        f.downloads().HideDownloadBox();
        // The rented movie downloads meanwhile; its end puts up its own wait
        // ("Saving Movie") over whatever the test taps then. The steps below
        // begin once it is over (openSettings waits for the wait to end).
        const QList<DownloadTile *> movies = f.downloads().box().tiles(DownloadsBox::List::Movies);
        QCOMPARE(movies.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(movies.first()->engine().isComplete, 60000);
    }
    void openSettings()
    {
        // The profile form, opened by the purchase and again by any home
        // answer that follows it, is closed unfilled.
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown(Box::Busy), 15000);
        if (f.shown(Box::UpdateProfileModal)) {
            QVERIFY(f.tap(root().element(Box::UpdateProfileModal), QStringLiteral("closeFormBtn")));
            QTRY_VERIFY(!f.shown(Box::UpdateProfileModal));
        }
        QTRY_VERIFY(!root().overlays().isOverlayShown());
        QQuickItem *button = f.sectionButton(QStringLiteral("settingsBtn"));
        QVERIFY(button);
        QVERIFY(f.tap(button->parentItem(), QStringLiteral("settingsBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(settingsPage() && settingsPage()->isVisible(), 10000);
    }
    // Taps "Log out" and waits for Confirm Logout; its frame is kept.
    QImage askToLogOut(const QString &name)
    {
        QQuickItem *row = Elements::find(settingsPage(), QStringLiteral("Settings_257"));
        if (!row || !insideWindow(row))
            return {};
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenChecks::onWindow(row).center().toPoint());
        if (!QTest::qWaitFor([&] { return f.shown(Box::PromptBox); }, 10000))
            return {};
        return ScreenChecks::keptFrame(window(), name);
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void cleanup()
    {
        f.app.reset();
        f.service->clearFaults();
    }

    void aPurchaseAccountIsWarnedBeforeItIsLost()
    {
        rentAsAVisitor();
        openSettings();
        QVERIFY(Elements::isVisible(settingsPage(), QStringLiteral("completeProfileBtn")));
        QVERIFY(!Elements::isVisible(settingsPage(), QStringLiteral("changePasswordBtn_259")));
        ScreenChecks::keptFrame(window(), QStringLiteral("logout-reach-settings"));

        const QImage frame = askToLogOut(QStringLiteral("logout-reach-warning"));
        QVERIFY(!frame.isNull());
        QCOMPARE(promptText(QStringLiteral("title")), QStringLiteral("Confirm Logout"));
        const QString message = promptText(QStringLiteral("message"));
        QVERIFY2(message.contains(QStringLiteral("no e-mail address or mobile number")), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("can no longer be reached")));
        // The whole message and both buttons are drawn inside the window.
        QQuickItem *prompt = root().element(Box::PromptBox);
        for (const char *name : {"message", "confirm", "cancel"})
            QVERIFY2(insideWindow(Elements::find(prompt, QString::fromLatin1(name))), name);
        QQuickItem *text = Elements::find(prompt, QStringLiteral("message"));
        QVERIFY(!text->property("truncated").toBool());
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(text).toRect(), QColor(0xf4f6f8)) > 0.005
                || ScreenChecks::shareOf(frame, ScreenChecks::onWindow(text).toRect(), QColor(0x9aa5b1)) > 0.005);

        // A stray Return loses nothing; Cancel keeps the account.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(f.shown(Box::PromptBox));
        QVERIFY(root().session().isLoggedIn());
        QVERIFY(f.tap(prompt, QStringLiteral("cancel")));
        QTRY_VERIFY(!f.shown(Box::PromptBox));
        QVERIFY(root().session().isLoggedIn());

        // Asked again and confirmed, the logout goes ahead as ever.
        QVERIFY(!askToLogOut(QStringLiteral("logout-reach-warning-again")).isNull());
        QVERIFY(f.tap(prompt, QStringLiteral("confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(!root().session().isLoggedIn(), 10000);
        QVERIFY(!root().store().contains(StoreKey::made_by_purchase));
    }

    // Completing the profile gives the account a password, not a login
    // name: the password can be changed now, and the warning stays.
    void aCompletedProfileStillHasNoLoginName()
    {
        rentAsAVisitor();
        // The profile completed, as its update's answer leaves the store.
        root().store().setBoolean(StoreKey::force_update, false);
        openSettings();
        QVERIFY(Elements::isVisible(settingsPage(), QStringLiteral("changePasswordBtn_259")));
        QVERIFY(!askToLogOut(QStringLiteral("logout-reach-profiled")).isNull());
        QVERIFY(promptText(QStringLiteral("message")).contains(QStringLiteral("no e-mail address or mobile number")));
    }

    // An account with a login name (here the test user's e-mail address), or
    // a purchase account the network gave a mobile number, hears the
    // ordinary question.
    void anAccountWithALoginNameIsAskedTheUsualQuestion_data()
    {
        QTest::addColumn<bool>("byPurchase");
        QTest::newRow("logged in by e-mail") << false;
        QTest::newRow("made by a purchase, with a mobile number") << true;
    }
    void anAccountWithALoginNameIsAskedTheUsualQuestion()
    {
        QFETCH(bool, byPurchase);
        QVERIFY(f.startFreshApp(true));
        root().overlays().HideUpdateProfileModal();
        if (byPurchase) {
            root().store().setBoolean(StoreKey::made_by_purchase, true);
            root().store().setText(StoreKey::phone, QStringLiteral("+2348030000001"));
        }
        openSettings();
        QVERIFY(Elements::isVisible(settingsPage(), QStringLiteral("changePasswordBtn_259")));
        QVERIFY(!askToLogOut(QStringLiteral("logout-reach-usual-%1").arg(byPurchase)).isNull());
        QCOMPARE(promptText(QStringLiteral("message")), QStringLiteral("Are you sure you want to log out of this account?"));
        // No key logs out by default here either; its Yes does.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(f.shown(Box::PromptBox));
        QVERIFY(root().session().isLoggedIn());
        QVERIFY(f.tap(root().element(Box::PromptBox), QStringLiteral("confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(!root().session().isLoggedIn(), 10000);
    }
};

QTEST_MAIN(LogoutReachTest)
#include "tst_logout_reach.moc"
