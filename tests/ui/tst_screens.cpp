/*
 * Logs a user in and rents a movie over the service, starts one phone-sized app with that login,
 * then walks it from screen to screen. A case typically waits for a catalogue signal or a visible
 * state, grabs the window and counts the colours in the frame. The cases share that app and run in
 * the order they are declared, so each starts on whatever screen the one before left. The desktop
 * case alone builds a second app, against the same service.
 */
#include "ServiceSuite.h"
#include "ScreenChecks.h"

#include "app/Navigation.h"
#include "core/Overlays.h"
#include "downloads/Downloads.h"
#include "core/Scaling.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "core/Elements.h"
#include "downloads/DownloadTile.h"

#include <QQuickWindow>
#include <QtTest>

// Renders the main screens against the development service and checks that
// each draws real content. With NORVI_SCREENSHOT_DIR set, every frame is also
// saved there as a PNG, for a look by eye.
class ScreensTest : public ServiceSuite
{
    Q_OBJECT

    QImage grab(const QString &name)
    {
        // Grabs the shared app's window only; the image is returned whether or not it was also
        // saved. QImage::save creates no directories, so the one named in the environment must
        // exist already.
        QQuickWindow *window = m_app->root().window();
        QImage frame = window->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return frame;
    }
    bool picturesShown(QQuickItem *scope) { return ScreenChecks::picturesShown(m_app->root().window(), scope); }
    // Looks the screen up afresh on each call, so it follows the navigation.
    QQuickItem *shownScreen() { return m_app->root().element(Screens::label(m_app->root().navigation().current())); }

    // How many distinct colours a frame has: a blank or broken screen has few.
    static int colours(const QImage &frame)
    {
        // Every fourth pixel across and down is enough: a 432x768 frame gives 108 x 192 = 20736
        // samples. An empty frame gives 0 and so fails every threshold.
        QSet<QRgb> seen;
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                seen.insert(frame.pixel(x, y));
        return seen.size();
    }

    // The test user logs in and rents a movie through the service itself, so
    // that the home feed hands the app a purchased movie for its downloads box.
    void logInWithARentedMovie()
    {
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        const QString &token = login.token;
        const QString &uid = login.uid;
        // The purchase needs the token and uid of the login above, and is made before the app
        // starts, since the home feed is what brings the movie to the app.
        const auto rent = ServiceAnswer::parse(m_service->post(QStringLiteral("api/zarnel/purchase/11/%1.xml?api=1.1").arg(uid),
            {{"token", token}, {"id", "1"}, {"type", "0"}, {"version", "1.1.58"}, {"platform", "Android"},
             {"fileType", "mp4"}, {"spaceAvailable", "100000000000"}}).body);
        QVERIFY(rent && rent->isSuccess());
        m_app->storeLogin(token, uid);
    }

private slots:
    void initTestCase()
    {
        // The order matters: the harness needs the running service's address, and the login must
        // be stored before start().
        QVERIFY(startService());
        m_app = std::make_unique<AppHarness>(m_service->base());
        logInWithARentedMovie();
        AppRoot &root = m_app->start();
        root.window()->resize(432, 768);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(m_app->waitForHome());
    }
    // One app, started above, serves every case in turn: nothing is torn
    // down between them.
    void cleanup() {}

    void home()
    {
        // Holds because this case runs first, straight after waitForHome().
        QCOMPARE(m_app->root().navigation().current(), Screen::View);
        QVERIFY(picturesShown(shownScreen()));
        QVERIFY(colours(grab(QStringLiteral("home"))) > 200);
    }

    void sections_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("movies") << "movies";
        QTest::newRow("trailers") << "trailers";
        QTest::newRow("ombrel") << "ombrel";
        QTest::newRow("datetime") << "datetime";
    }
    void sections()
    {
        QFETCH(QString, key);
        AppRoot &root = m_app->root();
        // wait() counts only signals that arrive once it is running, so listShown has to come
        // later through the event loop, not from inside DoNavigateTo.
        QSignalSpy shown(&root.catalogue(), &Catalogue::listShown);
        root.navigation().DoNavigateTo(key);
        QVERIFY(shown.wait(10000));
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        QVERIFY(picturesShown(shownScreen()));
        QVERIFY(colours(grab(QStringLiteral("section-") + key)) > 200);
    }

    void details()
    {
        AppRoot &root = m_app->root();
        QSignalSpy shown(&root.catalogue(), &Catalogue::productShown);
        root.catalogue().LoadProduct(QStringLiteral("1"));
        QVERIFY(shown.wait(10000));
        QCOMPARE(root.navigation().current(), Screen::Info);
        QVERIFY(picturesShown(shownScreen()));
        QVERIFY(colours(grab(QStringLiteral("details"))) > 100);
    }

    void downloadsBox()
    {
        AppRoot &root = m_app->root();
        root.navigation().DoNavigateTo(QStringLiteral("mybox"));
        // Checked with no wait: the box must be open by the time DoNavigateTo returns.
        QVERIFY(root.downloads().isDownloadBoxOpen());
        // The rented movie, copied from the home feed, with its artwork.
        const QList<DownloadTile *> movies = root.downloads().box().tiles(DownloadsBox::List::Movies);
        QVERIFY(!movies.isEmpty());
        // The tile's ring has to be hidden before the frame is judged; this polls for up to 20
        // seconds.
        QVERIFY(QTest::qWaitFor([&] { return !Elements::isVisible(movies.first()->item(), QStringLiteral("ring")); }, 20000));
        QVERIFY(colours(grab(QStringLiteral("downloads-box"))) > 50);
        // Closed again because the next cases draw on the same window.
        root.downloads().HideDownloadBox();
    }

    void boxes()
    {
        AppRoot &root = m_app->root();
        root.overlays().ShowAlert(QStringLiteral("You're offline."),
                                  QStringLiteral("Failed to connect to the norvi media network at this time. "
                                                 "Check your internet connection and try again."));
        QVERIFY(colours(grab(QStringLiteral("alert"))) > 50);
        // Each box is hidden before the next is shown, so every frame is judged with its own box.
        root.overlays().HideAlert();
        root.navigation().ConfirmExitApp();
        QVERIFY(colours(grab(QStringLiteral("prompt"))) > 50);
        root.overlays().HidePrompt();
        root.overlays().GetBusy(QStringLiteral("Please wait..."));
        QVERIFY(colours(grab(QStringLiteral("busy"))) > 50);
        root.overlays().DoneBusy();
    }

    void desktopLayout()
    {
        // A local harness, gone when the case ends; m_app stays as it was for the offline case.
        AppHarness desktop(m_service->base(), QStringLiteral("Desktop"));
        AppRoot &root = desktop.start();
        root.window()->resize(1280, 800);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(desktop.waitForHome());
        // Home is the Thumbs screen on the desktop, where the phone app's is View.
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        QCOMPARE(root.scaling().SW, 1280);
        QVERIFY(picturesShown(root.element(Screens::label(Screen::Thumbs))));
        // grab() would take the phone app's window, so the frame is taken and saved here.
        QImage frame = root.window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/desktop.png"));
        QVERIFY(colours(frame) > 200);
    }

    void offline()
    {
        // Goes straight to the screen while the service still runs, and leaves the app there,
        // which suits the last case. More than 5 colours is enough here, against 50 to 200
        // elsewhere.
        m_app->root().navigation().gotoScreen(Screen::Offline);
        QVERIFY(colours(grab(QStringLiteral("offline"))) > 5);
    }
};

QTEST_MAIN(ScreensTest)
#include "tst_screens.moc"
