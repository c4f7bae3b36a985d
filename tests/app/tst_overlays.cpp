/*
 * Checks how boxes, the busy indicator and the dimming overlay behind them share one window, in a
 * running application whose server address leads nowhere. A test opens boxes through Overlays,
 * sends mouse and key events to the window, then reads visibility, stacking order, position and
 * text back from the items. The application is built anew before each test function and each data
 * row, so no open box, wait or registered close action carries over. The overlay is the state most
 * tests come back to: it has to stay while a box that needs it is open and go with the last one.
 */
#include "AppHarness.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "core/GenderSelect.h"
#include "app/Navigation.h"
#include "core/Scaling.h"
#include "core/Overlays.h"
#include "core/TapButton.h"

#include <QQuickWindow>
#include <QtTest>

class OverlaysTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppHarness> m_app;
    // Points into the application held by m_app, so it is valid only from init to cleanup. init
    // sets it again for each new application.
    Overlays *m_overlays = nullptr;

    bool shown(const QString &box) const { return m_overlays->isShown(box); }
    QQuickItem *box(const QString &name) const { return m_app->root().element(name); }

    // A real tap on a named button, through the window.
    void tap(QQuickItem *scope, const QString &name)
    {
        // A failed check returns from this helper only. With a missing button the test is recorded
        // as failed and no click is sent, but the caller goes on with its next line.
        QQuickItem *button = Elements::find(scope, name);
        QVERIFY2(button, qPrintable(name));
        // mouseClick takes window coordinates, so the button's own centre is mapped first. An
        // unscaled button of 80 by 40 whose corner lies at (100, 200) is clicked at (140, 220).
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        // The click goes to whatever lies on top at that point, not to the button itself, so a tap
        // also proves that nothing covers the control.
        QTest::mouseClick(m_app->root().window(), Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppHarness>(deadServerBase());
        AppRoot &root = m_app->start();
        // The first home answer is awaited here, so that its handling does not fall into the
        // middle of a test body.
        QVERIFY(m_app->waitForHome());
        // The size is part of the expectations below: the modal test compares with a width of 768
        // and centres in 1024, and the taps beside boxes use fixed points.
        root.window()->resize(768, 1024);
        root.window()->show();
        // Clicks, keys and grabbed frames need a window that is really on the display, so the test
        // does not begin before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        m_overlays = &root.overlays();
    }
    // Qt Test calls this after a failed test too, so a box left open by a failure cannot disturb
    // the next one.
    void cleanup() { m_app.reset(); }

    void busyIndicatorShowsItsTextOverTheOverlay()
    {
        m_overlays->GetBusy(QStringLiteral("Please wait..."));
        QVERIFY(shown(Box::Busy));
        QVERIFY(m_overlays->isOverlayShown());
        QCOMPARE(Elements::text(box(Box::Busy), QStringLiteral("Status")), QStringLiteral("Please wait..."));
        QVERIFY(Elements::find(box(Box::Busy), QStringLiteral("ring"))->property("running").toBool());

        m_overlays->DoneBusy();
        QVERIFY(!shown(Box::Busy));
        // Hiding also moves the indicator out of the window. Its position is checked besides
        // isShown, since an item left in place could still catch taps.
        QCOMPARE(box(Box::Busy)->y(), -400.0);
        QVERIFY(!m_overlays->isOverlayShown());
        // The overlay shrinks as well as moves: 10 by 10 at (-10, -10) ends exactly at the
        // window's corner, so it covers no point of the window.
        QCOMPARE(box(Box::Overlay)->size(), QSizeF(10, 10));
        QCOMPARE(box(Box::Overlay)->position(), QPointF(-10, -10));
    }

    void alertReplacesTheBusyIndicator()
    {
        m_overlays->GetBusy(QStringLiteral("Processing..."));
        m_overlays->ShowAlert(QStringLiteral("Title"), QStringLiteral("<b>bold</b> news"));
        // No DoneBusy was called: opening the alert ends the shared wait by itself. The overlay
        // stays up because it now belongs to the alert.
        QVERIFY(!shown(Box::Busy));
        QVERIFY(shown(Box::AlertBox));
        QVERIFY(m_overlays->isOverlayShown());
        // Rich text makes the b tags in the message act as markup instead of being printed. The
        // property is read as an int, hence the cast of the enum.
        QCOMPARE(Elements::find(box(Box::AlertBox), QStringLiteral("message"))->property("textFormat").toInt(),
                 int(Qt::RichText));
        QVERIFY(box(Box::AlertBox)->z() > box(Box::Overlay)->z());
    }

    // Waits of their own: each flow ends only the wait it showed; the shared
    // wait's end and a box that opens leave them; a charge's words stay on
    // top until it ends; the indicator goes with the last wait.
    void heldWaitsEndOnlyThroughTheirHandles_data()
    {
        QTest::addColumn<QString>("endsMeanwhile"); // what ends while the charge waits
        QTest::newRow("the shared wait") << "DoneBusy";
        QTest::newRow("a box that opens") << "ShowAlert";
        QTest::newRow("another flow's wait") << "report";
        QTest::newRow("its handle dropped") << "dropped";
    }
    void heldWaitsEndOnlyThroughTheirHandles()
    {
        QFETCH(QString, endsMeanwhile);
        const QString busyText = QStringLiteral("Status");
        // The charge is held first and two ordinary waits follow. Its words must still be the ones
        // on show, so the kind of a wait counts for more than the order in which the waits began.
        BusyWait charge = m_overlays->holdBusy(QStringLiteral("Attempting Payment"), Overlays::WaitKind::Charge);
        m_overlays->GetBusy(QStringLiteral("Refreshing"));
        BusyWait report = m_overlays->holdBusy(QStringLiteral("Saving Movie"));
        QCOMPARE(m_overlays->busyText(), QStringLiteral("Attempting Payment"));
        // One competing wait ends per row. Assigning an empty BusyWait gives up the wait that
        // report held, and the checks below expect the same result as from end().
        if (endsMeanwhile == QLatin1String("DoneBusy"))
            m_overlays->DoneBusy();
        else if (endsMeanwhile == QLatin1String("ShowAlert"))
            m_overlays->ShowAlert(QStringLiteral("Title"), QStringLiteral("Message"));
        else if (endsMeanwhile == QLatin1String("report"))
            report.end();
        else
            report = BusyWait();
        QVERIFY(shown(Box::Busy));
        QVERIFY(charge.isOn());
        QCOMPARE(Elements::text(box(Box::Busy), busyText), QStringLiteral("Attempting Payment"));

        // The charge ends: the wait still on shows its own words.
        charge.end();
        QVERIFY(!charge.isOn());
        // DoneBusy and the alert end only the shared wait, so report is still on and shows "Saving
        // Movie". In the other two rows report is the one that ended, and the shared "Refreshing"
        // is left.
        const bool reportOn = endsMeanwhile == QLatin1String("DoneBusy") || endsMeanwhile == QLatin1String("ShowAlert");
        QCOMPARE(report.isOn(), reportOn);
        QCOMPARE(shown(Box::Busy), true);
        QCOMPARE(m_overlays->busyText(), reportOn ? QStringLiteral("Saving Movie") : QStringLiteral("Refreshing"));
        // One of these two calls meets a wait that is already over in each row: report in the last
        // two, the shared one in the first two. Such a call has to be harmless, and together they
        // clear whatever is still on.
        report.end();
        m_overlays->DoneBusy();
        QVERIFY(!shown(Box::Busy));
        // With every wait gone, only the alert opened in its own row still needs the overlay.
        QCOMPARE(m_overlays->isOverlayShown(), endsMeanwhile == QLatin1String("ShowAlert"));
    }

    void connectionFailureAlert()
    {
        m_overlays->GetBusy(QStringLiteral("Please wait..."));
        // The handler is called directly, so the test does not depend on when a real request
        // fails. It has to end the shared wait as well as open the alert.
        m_app->root().reactions().onIOError();
        QVERIFY(!shown(Box::Busy));
        QCOMPARE(Elements::text(box(Box::AlertBox), QStringLiteral("title")), QStringLiteral("You're offline."));
        QCOMPARE(Elements::text(box(Box::AlertBox), QStringLiteral("message")),
                 QStringLiteral("Failed to connect to the norvi media network at this time. "
                                "Check your internet connection and try again."));
    }

    void dismissingAnAlertOverAModal_data()
    {
        QTest::addColumn<QString>("modal");
        QTest::addColumn<bool>("overlayStays");
        // A modal left without the overlay would let taps reach the screen
        // beside it, so both keep it.
        QTest::newRow("update-profile modal keeps the overlay") << Box::UpdateProfileModal << true;
        QTest::newRow("login modal keeps it too") << Box::loginModal << true;
    }
    void dismissingAnAlertOverAModal()
    {
        QFETCH(QString, modal);
        QFETCH(bool, overlayStays);
        if (modal == Box::UpdateProfileModal)
            m_overlays->ShowUpdateProfileModal();
        else
            m_overlays->ShowLoginModal();
        m_overlays->ShowAlert(QStringLiteral("Oops"), QStringLiteral("Try again"));
        // The alert was opened second and so must lie above the modal. Otherwise the tap on its
        // button below would land on the modal.
        QVERIFY(box(Box::AlertBox)->z() > box(modal)->z());

        tap(box(Box::AlertBox), QStringLiteral("ok"));
        QVERIFY(!shown(Box::AlertBox));
        QVERIFY(shown(modal));
        QCOMPARE(m_overlays->isOverlayShown(), overlayStays);
    }

    // The rule looks for the lower-case word "session" in the message. Markup around the word does
    // not hide it, while "Session expired" does not match because the comparison minds the case.
    void sessionRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opensLogin");
        QTest::newRow("session") << "Your session has expired." << true;
        QTest::newRow("inside markup") << "<b>session</b> ended" << true;
        QTest::newRow("capital S") << "Session expired" << false;
        QTest::newRow("no word") << "Insufficient balance" << false;
    }
    void sessionRule()
    {
        QFETCH(QString, message);
        QFETCH(bool, opensLogin);
        m_overlays->ShowAlert(QStringLiteral("Refused"), message);
        // The login modal is expected once the alert has been closed, so the user has seen the
        // message before being asked to log in.
        m_overlays->HideAlert();
        QCOMPARE(shown(Box::loginModal), opensLogin);
    }

    void promptRunsItsActionOnlyOnConfirm()
    {
        int runs = 0;
        // The action refers to the local counter, so it must not run after this function returns.
        // Both prompts are closed before that.
        m_overlays->ShowPrompt(QStringLiteral("Confirm"), QStringLiteral("Sure?"), [&] { ++runs; });
        tap(box(Box::PromptBox), QStringLiteral("cancel"));
        QVERIFY(!shown(Box::PromptBox));
        QCOMPARE(runs, 0);
        // A closed prompt is parked above the window, in the same way as the busy indicator but at
        // its own height.
        QCOMPARE(box(Box::PromptBox)->y(), -300.0);

        m_overlays->ShowPrompt(QStringLiteral("Confirm"), QStringLiteral("Sure?"), [&] { ++runs; });
        tap(box(Box::PromptBox), QStringLiteral("confirm"));
        QVERIFY(!shown(Box::PromptBox));
        QVERIFY(!m_overlays->isOverlayShown());
        QCOMPARE(runs, 1);
    }

    void reopeningAPromptReplacesItsAction()
    {
        QString ran;
        m_overlays->ShowPrompt(QStringLiteral("A"), QStringLiteral("a"), [&] { ran = QStringLiteral("first"); });
        // Both calls fill the one PromptBox item. The second replaces the title and the action
        // while the prompt is open, so a confirm must not run the action of a question no longer
        // on show.
        m_overlays->ShowPrompt(QStringLiteral("B"), QStringLiteral("b"), [&] { ran = QStringLiteral("second"); });
        QCOMPARE(Elements::text(box(Box::PromptBox), QStringLiteral("title")), QStringLiteral("B"));
        tap(box(Box::PromptBox), QStringLiteral("confirm"));
        QCOMPARE(ran, QStringLiteral("second"));
    }

    void updatePromptClosesOnlyThroughItsAction()
    {
        int runs = 0;
        m_overlays->ShowUpdatePrompt(QStringLiteral("UPGRADE REQUIRED"), QStringLiteral("Get 1.2"), [&] { ++runs; });
        // find gives null for a control that is not there, which is how the absence of a cancel
        // button is checked. Confirm is the only button this test closes the prompt with.
        QVERIFY(!Elements::find(box(Box::promptBoxUpdate), QStringLiteral("cancel")));
        // A tap beside it lands on the overlay and changes nothing.
        QTest::mouseClick(m_app->root().window(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(shown(Box::promptBoxUpdate));
        tap(box(Box::promptBoxUpdate), QStringLiteral("confirm"));
        QCOMPARE(runs, 1);
        QVERIFY(!shown(Box::promptBoxUpdate));
    }

    // Each box that opens is raised above those already open, so login modal, prompt and share box
    // get rising z values in that order.
    void theBoxOpenedLastIsOnTop()
    {
        m_overlays->ShowLoginModal();
        m_overlays->ShowPrompt(QStringLiteral("P"), QStringLiteral("p"), {});
        m_overlays->ShowShareAlert();
        QVERIFY(box(Box::ShareAlert)->z() > box(Box::PromptBox)->z());
        QVERIFY(box(Box::PromptBox)->z() > box(Box::loginModal)->z());
        // Closing a box keeps the overlay while others are still open.
        m_overlays->HideShareAlert();
        QVERIFY(m_overlays->isOverlayShown());
        QVERIFY(shown(Box::PromptBox));
        // With the share box gone, topmostBox falls back to the box opened before it, not to the
        // first one. With nothing open it returns an empty name.
        QCOMPARE(m_overlays->topmostBox(), Box::PromptBox);
        m_overlays->HidePrompt();
        m_overlays->HideLoginModal();
        QVERIFY(!m_overlays->isOverlayShown());
        QVERIFY(m_overlays->topmostBox().isEmpty());
    }

    // Every box that can be opened closes with its close control and with
    // Escape, and leaves neither itself nor the overlay behind.
    void everyBoxClosesWithItsControlAndWithEscape_data()
    {
        // control names the item inside the box that closes it. title is handed to the alert and
        // the prompt, while the other boxes bring that text themselves. The update prompt has no
        // row, because it has no cancel button and Escape leaves it open.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("title");
        QTest::newRow("alert") << Box::AlertBox << "ok" << "Oops";
        QTest::newRow("prompt") << Box::PromptBox << "cancel" << "Confirm Delete";
        QTest::newRow("share box") << Box::ShareAlert << "close" << "Share";
        QTest::newRow("login modal") << Box::loginModal << "closeFormBtn" << "Log In";
        QTest::newRow("update-profile modal") << Box::UpdateProfileModal << "closeFormBtn" << "Complete your profile";
        QTest::newRow("movie notification") << Box::PushNotificationAlert << "cancel" << "New on norvi";
        QTest::newRow("music notification") << Box::TamvorNotification << "cancel" << "New music video";
        QTest::newRow("clip notification") << Box::OmbrelNotification << "cancel" << "New clip";
        QTest::newRow("purchase prompt") << Box::PromptBoxNew << "cancel" << "Confirm Purchase";
        QTest::newRow("full-screen advert") << Box::AdvertFullscreen << "advertCloseButton" << "Advert";
    }
    void everyBoxClosesWithItsControlAndWithEscape()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QFETCH(QString, title);
        // Picks the opener by name: the three notifications share one call, and the purchase
        // prompt and the advert take the general showCentredBox. The checks at its end leave only
        // the lambda when they fail, not the test.
        const auto open = [&] {
            if (name == Box::AlertBox)
                m_overlays->ShowAlert(title, QStringLiteral("Try again"));
            else if (name == Box::PromptBox)
                m_overlays->ShowPrompt(title, QStringLiteral("Sure?"), {});
            else if (name == Box::ShareAlert)
                m_overlays->ShowShareAlert();
            else if (name == Box::loginModal)
                m_overlays->ShowLoginModal();
            else if (name == Box::UpdateProfileModal)
                m_overlays->ShowUpdateProfileModal();
            else if (name.endsWith(QLatin1String("Notification")) || name == Box::PushNotificationAlert)
                m_overlays->ShowNotificationBox(name, {});
            else
                m_overlays->showCentredBox(name);
            QVERIFY(shown(name));
            QVERIFY(m_overlays->isOverlayShown());
        };
        // The empty topmost name matters as much as the hidden box: a name left behind would still
        // count as open and could take the next Escape.
        const auto closedCleanly = [&] {
            QVERIFY(!shown(name));
            QVERIFY(!m_overlays->isOverlayShown());
            QVERIFY(m_overlays->topmostBox().isEmpty());
        };

        open();
        // Its title is a text for people, never the box's own name.
        QCOMPARE(Elements::text(box(name), QStringLiteral("title")), title);
        tap(box(name), control);
        closedCleanly();

        // The second opening also shows that closing by the control left the box fit for use
        // again.
        open();
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        closedCleanly();
        // The key closed the box and did not go on to ask about exiting.
        QVERIFY(!shown(Box::PromptBox));
    }

    // Views that cover the display by themselves (the downloads box, the
    // country picker) are closed by the back key like a box but never hold
    // the overlay up: an alert over them leaves nothing behind.
    void fullDisplayViewsNeverKeepTheOverlay_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("downloads box") << Box::DownloadBox;
        QTest::newRow("country picker") << "CountryList";
    }
    void fullDisplayViewsNeverKeepTheOverlay()
    {
        QFETCH(QString, view);
        QQuickItem *item = box(view);
        QVERIFY(item);
        // Opened the way its owner opens it: shown and raised, no overlay.
        item->setVisible(true);
        m_overlays->raise(item);
        m_overlays->ShowAlert(QStringLiteral("Download Failed."), QStringLiteral("Tap the movie to try again."));
        tap(box(Box::AlertBox), QStringLiteral("ok"));
        QVERIFY(shown(view));
        // The view is still open, yet the overlay must be down. This is the opposite of the login
        // modal in dismissingAnAlertOverAModal, which keeps it. An overlay left here would lie
        // over the view or catch its taps.
        QVERIFY(!m_overlays->isOverlayShown());
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(!shown(view));
        QVERIFY(!m_overlays->isOverlayShown());
    }

    // Enter (Return, or the keypad's Enter) presses the default button of
    // the box on top: OK, Yes, the notification's own action. A prompt that
    // charges the wallet, the purchase sheet, the share box and the forms
    // have none, so the key leaves them open and runs nothing.
    void enterPressesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("charge"); // a prompt without a default button
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("alert") << Box::AlertBox << false << int(Qt::Key_Return) << true;
        QTest::newRow("yes/no prompt, Return") << Box::PromptBox << false << int(Qt::Key_Return) << true;
        QTest::newRow("yes/no prompt, keypad Enter") << Box::PromptBox << false << int(Qt::Key_Enter) << true;
        QTest::newRow("prompt that charges") << Box::PromptBox << true << int(Qt::Key_Return) << false;
        QTest::newRow("update prompt") << Box::promptBoxUpdate << false << int(Qt::Key_Return) << true;
        QTest::newRow("movie notification") << Box::PushNotificationAlert << false << int(Qt::Key_Return) << true;
        QTest::newRow("music notification") << Box::TamvorNotification << false << int(Qt::Key_Return) << true;
        QTest::newRow("clip notification") << Box::OmbrelNotification << false << int(Qt::Key_Return) << true;
        QTest::newRow("purchase prompt") << Box::PromptBoxNew << false << int(Qt::Key_Return) << false;
        QTest::newRow("share box") << Box::ShareAlert << false << int(Qt::Key_Return) << false;
        QTest::newRow("login modal") << Box::loginModal << false << int(Qt::Key_Return) << false;
    }
    void enterPressesTheDefaultButton()
    {
        QFETCH(QString, name);
        QFETCH(bool, charge);
        QFETCH(int, key);
        QFETCH(bool, pressed);
        int runs = 0;
        // Shared by the openers that take an action. The alert, the share box, the login modal and
        // the purchase prompt are opened without it, so for them runs has to stay 0.
        const Overlays::Action action = [&] { ++runs; };
        if (name == Box::AlertBox)
            m_overlays->ShowAlert(QStringLiteral("Log In"), QStringLiteral("Wrong password"));
        else if (name == Box::PromptBox)
            m_overlays->ShowPrompt(QStringLiteral("Confirm Logout"), QStringLiteral("Sure?"), action,
                                   charge ? Overlays::DefaultButton::None : Overlays::DefaultButton::Confirm);
        else if (name == Box::promptBoxUpdate)
            m_overlays->ShowUpdatePrompt(QStringLiteral("UPGRADE REQUIRED"), QStringLiteral("Get 1.2"), action);
        else if (name == Box::ShareAlert)
            m_overlays->ShowShareAlert();
        else if (name == Box::loginModal)
            m_overlays->ShowLoginModal();
        else if (name == Box::PromptBoxNew)
            m_overlays->showCentredBox(name);
        else
            m_overlays->ShowNotificationBox(name, action);
        QVERIFY(shown(name));

        QTest::keyClick(m_app->root().window(), Qt::Key(key));
        // A pressed default button closes its box; without one the box stays. So shown is the
        // reverse of pressed.
        QCOMPARE(shown(name), !pressed);
        // Pressing the alert's button only closes it, so it counts no run. The yes/no prompt gives
        // 1, and the charging prompt, which Enter does not press, gives 0.
        QCOMPARE(runs, pressed && name != Box::AlertBox ? 1 : 0);
        QCOMPARE(m_overlays->isOverlayShown(), !pressed);
        // A pressed row has already closed its box, so nothing is left for Escape to cancel.
        if (pressed)
            return;
        // Escape still cancels it, and runs nothing either.
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(!shown(name));
        QCOMPARE(runs, 0);
    }

    // The prompt after a charging one is a plain yes/no again.
    void theDefaultButtonIsSetPerPrompt()
    {
        int runs = 0;
        m_overlays->ShowPrompt(QStringLiteral("Renew Subscription"), QStringLiteral("Renew for N150.00?"),
                               [&] { ++runs; }, Overlays::DefaultButton::None);
        // This call leaves the last argument out and must get the Confirm default again, not the
        // None set by the call before. If None stayed, Return would do nothing and runs would be
        // 0.
        m_overlays->ShowPrompt(QStringLiteral("Confirm Logout"), QStringLiteral("Sure?"), [&] { ++runs; });
        QTest::keyClick(m_app->root().window(), Qt::Key_Return);
        // Both actions raise the same counter, so 1 also rules out that the replaced charging
        // action ran along with the new one.
        QCOMPARE(runs, 1);
        QVERIFY(!shown(Box::PromptBox));
    }

    // A box over a view raised above the screens (the downloads box) dims
    // that view like any screen: the overlay lies between them, catches the
    // taps beside the box, and goes down with the box.
    void aBoxOverTheDownloadsBoxDimsIt()
    {
        AppRoot &root = m_app->root();
        QQuickItem *downloads = box(Box::DownloadBox);
        downloads->setVisible(true);
        // The view is put at the window's corner so that it is inside the frames grabbed for the
        // comparison.
        downloads->setPosition({0, 0});
        m_overlays->raise(downloads);
        // This frame has to be taken before the prompt opens, since it is the undimmed state that
        // the later frame is measured against.
        const QImage before = root.window()->grabWindow();

        m_overlays->ShowPrompt(QStringLiteral("Confirm Delete"), QStringLiteral("Sure?"), {});
        QQuickItem *overlay = box(Box::Overlay);
        QVERIFY(overlay->z() > downloads->z());
        QVERIFY(overlay->z() < box(Box::PromptBox)->z());
        const QImage dimmed = ScreenChecks::keptFrame(root.window(), QStringLiteral("overlays-prompt-over-downloads"));
        // Beside the prompt every pixel is darker than it was.
        const QRect prompt = ScreenChecks::onWindow(box(Box::PromptBox)).toRect();
        // The prompt's own area is handed over because its pixels are new and need not be darker.
        // A share of 1.0 allows no exception elsewhere: an overlay lying below the view would
        // leave the view's pixels unchanged and fail.
        QCOMPARE(ScreenChecks::dimmedShare(before, dimmed, prompt), 1.0);

        tap(box(Box::PromptBox), QStringLiteral("cancel"));
        QVERIFY(!m_overlays->isOverlayShown());
        QVERIFY(downloads->isVisible());
    }

    void escapeClosesOnlyTheTopBox()
    {
        m_overlays->ShowLoginModal();
        m_overlays->ShowAlert(QStringLiteral("Log In"), QStringLiteral("Wrong password"));
        // One key press closes one box. The overlay must outlast the first press, because the
        // login modal below the alert still needs it.
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(!shown(Box::AlertBox));
        QVERIFY(shown(Box::loginModal));
        QVERIFY(m_overlays->isOverlayShown());
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(!shown(Box::loginModal));
        QVERIFY(!m_overlays->isOverlayShown());
    }

    void aRegisteredCloseActionReplacesTheBuiltInOne()
    {
        int closes = 0;
        // A registered action takes over the whole closing, so it has to hide the box itself. It
        // also refers to a local counter and stays registered until the application is destroyed,
        // so the modal must not be closed again after this function ends.
        m_overlays->setCloseAction(Box::loginModal, [&] {
            ++closes;
            m_overlays->HideLoginModal();
        });
        m_overlays->ShowLoginModal();
        tap(box(Box::loginModal), QStringLiteral("closeFormBtn"));
        m_overlays->ShowLoginModal();
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        // One close came from the button and one from Escape, so 2 proves that both ways go
        // through the same action.
        QCOMPARE(closes, 2);
        QVERIFY(!shown(Box::loginModal));

        // With no action the box is simply hidden, the overlay with it.
        m_overlays->setCloseAction(Box::ShareAlert, {});
        m_overlays->ShowShareAlert();
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(!shown(Box::ShareAlert));
        QVERIFY(!m_overlays->isOverlayShown());
    }

    void escapeLeavesTheBusyIndicatorAndTheUpdatePrompt()
    {
        m_overlays->GetBusy(QStringLiteral("Please wait..."));
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(shown(Box::Busy));
        // With only the indicator up, the key is swallowed: it neither ends the wait nor falls
        // through to the question about exiting, which would use this prompt.
        QVERIFY(!shown(Box::PromptBox));
        m_overlays->ShowUpdatePrompt(QStringLiteral("UPGRADE REQUIRED"), QStringLiteral("Get 1.2"), {});
        QTest::keyClick(m_app->root().window(), Qt::Key_Escape);
        QVERIFY(shown(Box::promptBoxUpdate));
        QVERIFY(m_overlays->isOverlayShown());
    }

    // The exit question over the login modal: cancelling it leaves the modal
    // with the overlay still under it, so taps beside it reach nothing.
    void cancellingTheExitQuestionOverAModal()
    {
        AppRoot &root = m_app->root();
        m_overlays->ShowLoginModal();
        root.navigation().ConfirmExitApp();
        tap(box(Box::PromptBox), QStringLiteral("cancel"));
        QVERIFY(!shown(Box::PromptBox));
        QVERIFY(shown(Box::loginModal));
        QVERIFY(m_overlays->isOverlayShown());
        QQuickItem *overlay = box(Box::Overlay);
        // The size is compared as well, because a hidden overlay measures only 10 by 10. Taps
        // beside the modal are caught only if it spans the whole scaled area.
        QCOMPARE(overlay->size(), QSizeF(root.scaling().SW, root.scaling().SH));
        QVERIFY(overlay->z() < box(Box::loginModal)->z());

        // A tap beside the modal lands on the overlay, not on the screen.
        const Screen before = root.navigation().current();
        // The point lies above the modal, which spans the width and is centred in 1024. Only a
        // modal at least 984 high would reach it, as (1024 - 984) / 2 is 20.
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(root.navigation().current(), before);
        QVERIFY(shown(Box::loginModal));
    }

    void modalsSpanTheWidthAndAreCentredVertically()
    {
        m_overlays->ShowLoginModal();
        QQuickItem *modal = box(Box::loginModal);
        QCOMPARE(modal->x(), 0.0);
        QCOMPARE(modal->width(), 768.0);
        // A modal 600 high, for example, starts at (1024 - 600) / 2 = 212 and leaves the same
        // space below.
        QCOMPARE(modal->y(), (1024 - modal->height()) / 2);
        m_overlays->HideLoginModal();
        // The parking place is further up than for the smaller boxes: at -1200 a modal of up to
        // 1200 in height is wholly outside the window.
        QCOMPARE(modal->y(), -1200.0);
    }

    void genderSelectorRemembersTheLastChoice()
    {
        m_overlays->ShowUpdateProfileModal();
        auto *select = Elements::find<GenderSelect>(box(Box::UpdateProfileModal), QStringLiteral("gender"));
        QVERIFY(select);
        // Before a tap the selector must say "none" and the selection must be empty, so that a
        // missing choice can be told from a made one.
        QCOMPARE(select->state(), QStringLiteral("none"));
        QVERIFY(m_overlays->genderSelection().isEmpty());
        tap(select, QStringLiteral("m"));
        QCOMPARE(m_overlays->genderSelection(), QStringLiteral("M"));
        QCOMPARE(select->state(), QStringLiteral("male"));
        // The second tap must replace the first choice in both places: genderSelection gives the
        // capital letter, the selector's state gives the word.
        tap(select, QStringLiteral("f"));
        QCOMPARE(m_overlays->genderSelection(), QStringLiteral("F"));
        QCOMPARE(select->state(), QStringLiteral("female"));
    }
};

// Supplies main and runs the private slots as tests. The .moc include after it has to stay, since
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(OverlaysTest)
#include "tst_overlays.moc"
