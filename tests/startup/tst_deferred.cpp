#include "ServiceSuite.h"
#include "ScreenChecks.h"

#include "home/HomeFeed.h"
#include "core/Deferred.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "platform/AnalyticsTracker.h"
#include "platform/Platform.h"

#include <QQuickWindow>
#include <QtTest>

// The screens and boxes that the first frame does not show are built on first
// use: the first frame is the Start screen alone, a box or screen built late
// looks and answers as if it had been there from the start, and the start
// sequence still leads to the home or the Offline screen.
class DeferredTest : public ServiceSuite
{
    Q_OBJECT

    static QList<Deferred *> deferredOf(AppRoot &root)
    {
        QList<Deferred *> all;
        for (QQuickItem *child : root.rootItem()->childItems())
            if (auto *deferred = qobject_cast<Deferred *>(child))
                all.append(deferred);
        return all;
    }
    static QStringList builtOf(AppRoot &root)
    {
        QStringList built;
        for (Deferred *deferred : deferredOf(root))
            if (deferred->item())
                built.append(deferred->name());
        return built;
    }

    static void tap(AppRoot &root, QQuickItem *scope, const QString &name)
    {
        QQuickItem *button = Elements::find(scope, name);
        QVERIFY2(button, qPrintable(name));
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // An app whose service cannot be reached, shown at the phone size and
    // past its start (on the Offline screen): its display never changes by
    // itself, so two of them draw the same frames.
    static std::unique_ptr<AppHarness> offlineAppShown()
    {
        auto app = AppHarness::startedWithoutService();
        if (!app->showWindow(QSize(432, 768)))
            return nullptr;
        return app;
    }

    // Opens a box or screen the way the app does.
    static void open(AppRoot &root, const QString &name)
    {
        Overlays &overlays = root.overlays();
        if (name == Box::loginModal)
            overlays.ShowLoginModal();
        else if (name == Box::UpdateProfileModal)
            overlays.ShowUpdateProfileModal();
        else if (name == Box::AlertBox)
            overlays.ShowAlert(QStringLiteral("Oops"), QStringLiteral("Try again"));
        else if (name == Box::PromptBox)
            overlays.ShowPrompt(QStringLiteral("Confirm Delete"), QStringLiteral("Sure?"), {});
        else if (name == Box::ShareAlert)
            overlays.ShowShareAlert();
        else if (name == Box::Busy)
            overlays.GetBusy(QStringLiteral("Please wait"));
        else if (name == Box::PushNotificationAlert)
            overlays.ShowNotificationBox(name, {});
        else if (name == Screens::label(Screen::Registration))
            root.navigation().gotoScreen(Screen::Registration);
        else if (name == Screens::label(Screen::ForgotPassword))
            root.navigation().gotoScreen(Screen::ForgotPassword);
        else
            overlays.showCentredBox(name);
    }

private slots:
    // The app's own start: the first frame is drawn before the start sequence
    // runs, and holds the Start screen and nothing deferred. The home answer
    // then builds the home's screen, and only what it needs.
    void firstFrameIsTheStartScreenAlone()
    {
        AppHarness harness(m_service->base());
        AppRoot root(harness.config(), Platform::testDoubles());
        QSignalSpy started(&root, &AppRoot::startSequenceFinished);
        QSignalSpy home(&root.home(), &HomeFeed::handled);
        root.startShown();
        QQuickWindow *window = root.window();
        QVERIFY(window && window->isVisible());
        QStringList builtAtFirstFrame;
        int startsAtFirstFrame = -1;
        QImage firstFrame;
        // What the first frame draws is the scene as it stands when that
        // frame is prepared (on this thread, whatever the render loop).
        connect(window, &QQuickWindow::afterAnimating, this, [&] {
            if (startsAtFirstFrame < 0) {
                startsAtFirstFrame = int(started.count());
                builtAtFirstFrame = builtOf(root);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(startsAtFirstFrame >= 0, 15000);
        QCOMPARE(startsAtFirstFrame, 0);
        QCOMPARE(builtAtFirstFrame, QStringList());
        QCOMPARE(deferredOf(root).size(), 21);
        QVERIFY(Elements::isVisible(root.rootItem(), QStringLiteral("Start")));
        firstFrame = ScreenChecks::keptFrame(window, QStringLiteral("deferred-first-frame"));
        // The splash's name stands in the middle of the display.
        QQuickItem *splash = Elements::find(root.peek(QStringLiteral("Start")), QStringLiteral("Splash"));
        QVERIFY(splash);
        const QRect splashArea = ScreenChecks::onWindow(splash).toRect();
        QVERIFY(QRectF(QPointF(0, 0), window->size()).contains(splashArea));
        QVERIFY(ScreenChecks::shareOf(firstFrame, splashArea, Qt::white) > 0.05);

        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(home.count(), 1, 15000);
        QCOMPARE(root.navigation().current(), Screen::View);
        QVERIFY(root.peek(QStringLiteral("View"))->isVisible());
        const QStringList builtAtHome = builtOf(root);
        QVERIFY2(builtAtHome.contains(QStringLiteral("View")), qPrintable(builtAtHome.join(u',')));
        for (const char *unneeded : {"Rg", "AcM", "Fgp", "Thumbs", "Info", "Offline", "CountryList", "loginModal",
                                     "ShareAlert", "PromptBox", "PushNotificationAlert", "MovieStatus"})
            QVERIFY2(!builtAtHome.contains(QLatin1String(unneeded)), unneeded);
        ScreenChecks::keptFrame(window, QStringLiteral("deferred-home"));
    }

    // Without the service the start sequence still ends on the Offline screen,
    // built then and centred.
    void startWithoutServiceBuildsTheOfflineScreen()
    {
        auto app = offlineAppShown();
        QVERIFY(app);
        AppRoot &root = app->root();
        QCOMPARE(root.navigation().current(), Screen::Offline);
        QQuickItem *offline = root.peek(QStringLiteral("Offline"));
        QVERIFY(offline && offline->isVisible());
        QQuickItem *content = Elements::find(offline, QStringLiteral("OfflineContent"));
        QVERIFY(content);
        const QRectF onWindow = ScreenChecks::onWindow(content);
        QVERIFY(qAbs(onWindow.center().x() - 216) < 2);
        QVERIFY(qAbs(onWindow.center().y() - 384) < 2);
        // Its retry control was wired before the screen existed.
        QSignalSpy home(&root.home(), &HomeFeed::handled);
        tap(root, offline, QStringLiteral("retry"));
        QTRY_VERIFY_WITH_TIMEOUT(home.count() >= 1, 15000);
    }

    // Looking does not build: the checks of every resize and back key leave
    // the deferred boxes alone.
    void lookingBuildsNothing()
    {
        auto app = offlineAppShown();
        QVERIFY(app);
        AppRoot &root = app->root();
        const QStringList before = builtOf(root);
        root.window()->resize(500, 900);
        QTRY_COMPARE(root.scaling().displaySize(), QSize(500, 900));
        QVERIFY(root.overlays().topmostBox().isEmpty());
        QVERIFY(!root.overlays().isShown(Box::loginModal));
        root.overlays().recentreFirstVisible();
        root.overlays().DoneBusy();
        root.overlays().HideAlert();
        QCOMPARE(builtOf(root), before);
        QVERIFY(!root.peek(Box::loginModal));
        // element() builds, and gives the same item from then on.
        QQuickItem *modal = root.element(Box::loginModal);
        QVERIFY(modal);
        QCOMPARE(root.peek(Box::loginModal), modal);
        QCOMPARE(root.element(Box::loginModal), modal);
        QCOMPARE(Elements::find(root.rootItem(), Box::loginModal), modal);
        QVERIFY(!modal->isVisible());
    }

    // A box or screen built for the first time after the window changed size
    // is drawn exactly where and how one built at the start is drawn.
    void builtLateLooksAsIfBuiltAtTheStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("login modal") << Box::loginModal;
        QTest::newRow("update-profile modal") << Box::UpdateProfileModal;
        QTest::newRow("alert") << Box::AlertBox;
        QTest::newRow("share box") << Box::ShareAlert;
        QTest::newRow("busy") << Box::Busy;
        QTest::newRow("notification") << Box::PushNotificationAlert;
        QTest::newRow("purchase prompt") << Box::PromptBoxNew;
        QTest::newRow("registration screen") << Screens::label(Screen::Registration);
        QTest::newRow("forgot-password screen") << Screens::label(Screen::ForgotPassword);
    }
    void builtLateLooksAsIfBuiltAtTheStart()
    {
        QFETCH(QString, name);
        auto early = offlineAppShown();
        auto late = offlineAppShown();
        QVERIFY(early && late);
        QVERIFY(early->root().element(name));
        QVERIFY(!late->root().peek(name));
        const QSize resized(540, 900);
        for (AppHarness *app : {early.get(), late.get()}) {
            app->root().window()->resize(resized);
            QTRY_COMPARE(app->root().window()->size(), resized);
            // The display has taken the new size before the late one is built.
            QTRY_COMPARE(app->root().scaling().displaySize(), resized);
            open(app->root(), name);
        }
        QQuickItem *earlyItem = early->root().peek(name);
        QQuickItem *lateItem = late->root().peek(name);
        // The busy ring turns with the clock: both stand still at the same
        // angle before the frames are compared.
        for (QQuickItem *item : {earlyItem, lateItem}) {
            if (QQuickItem *ring = Elements::find(item, QStringLiteral("ring"))) {
                ring->setProperty("running", false);
                ring->setRotation(0);
            }
        }
        QVERIFY(lateItem && lateItem->isVisible());
        const QRectF where = ScreenChecks::onWindow(lateItem);
        QCOMPARE(where, ScreenChecks::onWindow(earlyItem));
        QVERIFY(where.intersects(QRectF(QPointF(0, 0), resized)));
        const QImage earlyFrame = ScreenChecks::keptFrame(early->root().window(), QStringLiteral("deferred-early-") + name);
        const QImage lateFrame = ScreenChecks::keptFrame(late->root().window(), QStringLiteral("deferred-late-") + name);
        QCOMPARE(lateFrame.size(), resized);
        QVERIFY(lateFrame == earlyFrame);
    }

    // Controls wired at the start, before their box or screen existed,
    // answer once it is built.
    void tapsWiredBeforeTheBuildWork()
    {
        auto app = offlineAppShown();
        QVERIFY(app);
        AppRoot &root = app->root();
        Overlays &overlays = root.overlays();
        QVERIFY(!root.peek(Box::AlertBox));
        overlays.ShowAlert(QStringLiteral("Oops"), QStringLiteral("Try again"));
        tap(root, root.peek(Box::AlertBox), QStringLiteral("ok"));
        QVERIFY(!overlays.isShown(Box::AlertBox));
        QVERIFY(!overlays.isOverlayShown());

        // The registration screen's way to the login form, which is built
        // by that tap.
        QVERIFY(!root.peek(Box::loginModal));
        root.navigation().gotoScreen(Screen::Registration);
        tap(root, root.peek(Screens::label(Screen::Registration)), QStringLiteral("goToLoginBtn"));
        QVERIFY(overlays.isShown(Box::loginModal));
        tap(root, root.peek(Box::loginModal), QStringLiteral("closeFormBtn"));
        QVERIFY(!overlays.isShown(Box::loginModal));
        QVERIFY(!overlays.isOverlayShown());

        // The gender control of a form built late chooses.
        overlays.ShowUpdateProfileModal();
        QQuickItem *gender = Elements::find(root.peek(Box::UpdateProfileModal), QStringLiteral("gender"));
        QVERIFY(gender);
        root.overlays().setGenderSelection({});
        tap(root, gender, QStringLiteral("f"));
        QCOMPARE(root.overlays().genderSelection(), QStringLiteral("F"));
    }

    // The registration and activation screens are wired together, whichever
    // is built first, and once.
    void screensWiredTogetherWhicheverComesFirst()
    {
        auto app = offlineAppShown();
        QVERIFY(app);
        AppRoot &root = app->root();
        const QString rg = Screens::label(Screen::Registration);
        const QString acm = Screens::label(Screen::ActivateMobile);
        QVERIFY(!root.peek(rg) && !root.peek(acm));
        root.navigation().gotoScreen(Screen::ActivateMobile);
        QVERIFY(root.peek(rg));
        root.navigation().gotoScreen(Screen::Registration);
        tap(root, root.peek(rg), QStringLiteral("verifymobile"));
        QCOMPARE(root.navigation().current(), Screen::ActivateMobile);
        // One tap, one home request: the logo was wired once.
        app->analytics().views.clear();
        tap(root, root.peek(acm), QStringLiteral("norviLogo"));
        QCOMPARE(app->analytics().views, QStringList{QStringLiteral("Home - Android")});
    }
};

QTEST_MAIN(DeferredTest)
#include "tst_deferred.moc"
