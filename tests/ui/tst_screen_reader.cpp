/*
 * Drives one running app through its screens against a test service and checks the accessibility
 * tree of its window at each stop. initTestCase seeds the download database and starts the app
 * once; each row of the table then has goTo change the screen, and compares the names, the marked
 * button and the dialog found there with its columns. The rows share that app, so their order
 * matters: some expect the section an earlier row opened. The last two tests raise an alert and
 * the busy indicator on the same app and take them down again.
 */
#include "AccessibleTree.h"
#include "DownloadRows.h"
#include "ServiceSuite.h"

#include "account/Account.h"
#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "core/TapButton.h"
#include "home/HomeFeed.h"
#include "downloads/Database.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"

#include <QFile>
#include <QtTest>

// What a screen reader hears on every screen, read through Qt's
// accessibility interface over the shown window: each control a user can
// reach has a role and a name made of the words it shows (never an
// element's internal name), the strip marks the section on screen, and a
// box is a dialog named by its title.
class ScreenReaderTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    // The size is part of the path, as in media/gen-3000.bin, so movies of different sizes get
    // different paths. Needs the service to be started.
    QString media(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }

    static Database::Row movieRow(int n, const QString &type, const QString &title, const QString &url)
    {
        return DownloadRows::movie(n, type, title, url);
    }
    // Writes into the app's own data folder, so m_app has to exist before this is called.
    void writeFile(const QString &name, qint64 size) { DownloadRows::writeFile(m_app->dataDir(), name, size); }

    // My Box holds a movie in each state a tile can show: downloading (the
    // service drips it), paused, expired and finished.
    void fillTheBox()
    {
        // The rows go straight into the app's database file. initTestCase calls this before
        // startOnWindow, so they are in place when the app starts.
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.createDownloadTables();
        Database::Row finished = movieRow(4, "Buy", QStringLiteral("Kingdom Returns"), media(3000));
        finished.insert("totalBytesLoaded", 3000);
        finished.insert("fileSize", 3000);
        finished.insert("isComplete", 1);
        QVERIFY(db.insertMovie(finished));
        // Complete like the finished movie, 3000 of 3000 bytes; what sets it apart is the Rent
        // type and an end date in 2001, which is past whenever the test runs.
        Database::Row expired = movieRow(3, "Rent", QStringLiteral("Harbour Forever"), media(3000));
        expired.insert("totalBytesLoaded", 3000);
        expired.insert("fileSize", 3000);
        expired.insert("isComplete", 1);
        expired.insert("expires", "2001-01-01 00:00:00");
        QVERIFY(db.insertMovie(expired));
        // No loaded bytes are set for these two. Their sizes differ by one so that their paths
        // differ; goTo later pauses Market Reborn and leaves Echo Unbound running.
        QVERIFY(db.insertMovie(movieRow(2, "Buy", QStringLiteral("Echo Unbound"), media(5000000))));
        QVERIFY(db.insertMovie(movieRow(1, "Buy", QStringLiteral("Market Reborn"), media(5000001))));
        writeFile(QStringLiteral("movie-4.mp4"), 3000);
        writeFile(QStringLiteral("movie-3.mp4"), 3000);
        // The key is the common start of both unfinished paths, gen-5000000 and gen-5000001. The
        // 3000-byte movies do not contain it.
        m_service->setFault(QStringLiteral("media/gen-500000"), QStringLiteral("drip"), QStringLiteral("40000"));
    }

    // Looked up anew on each call, because navigation changes the current screen between rows. A
    // box lying over the screen does not change the result.
    QQuickItem *shownScreen() { return root().element(Screens::label(root().navigation().current())); }

    bool waitForList(const std::function<void()> &go)
    {
        // QSignalSpy::wait counts only signals that arrive while it waits. So go must merely start
        // the work and return, with listShown coming later from the event loop; one emitted inside
        // go itself would not end the wait.
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        go();
        return shown.wait(15000);
    }

    // Brings the app to the screen of a row of the table.
    void goTo(const QString &screen)
    {
        // Clears what the row before may have left on top: My Box, the login box, a prompt or an
        // alert. The player is not among them; its own row closes it. A name that matches no
        // branch below only gets this clearing and the wait for the busy box.
        AppRoot &app = root();
        app.downloads().HideDownloadBox();
        for (const QString &box : {Box::loginModal, Box::PromptBoxNew, Box::PromptBox, Box::AlertBox})
            if (app.overlays().isShown(box))
                app.overlays().closeBox(box);
        if (screen == QLatin1String("home")) {
            QVERIFY(waitForList([&] { app.home().DoRefreshHomeView(); }));
        } else if (screen == QLatin1String("list")) {
            QVERIFY(waitForList([&] { app.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        } else if (screen == QLatin1String("search")) {
            // Opens the movie list first, so that Movies is the section marked while the results
            // show.
            QVERIFY(waitForList([&] { app.navigation().DoNavigateTo(QStringLiteral("movies")); }));
            app.catalogue().returnedPage = QStringLiteral("movies");
            app.catalogue().searchkeyword = QStringLiteral("Harbour");
            QVERIFY(waitForList([&] { app.catalogue().startSearch(); }));
            QVERIFY(app.screenState().searchNow());
        } else if (screen == QLatin1String("details") || screen == QLatin1String("purchase")) {
            QSignalSpy shown(&app.catalogue(), &Catalogue::productShown);
            // A movie the box does not hold: its offers show.
            app.catalogue().LoadProduct(QStringLiteral("6"));
            QVERIFY(shown.wait(15000));
            if (screen == QLatin1String("purchase")) {
                // The purchase prompt is reached from the details just loaded. The signal is
                // emitted directly, so the button's handlers run without any pointer input.
                auto *rent = Elements::find<TapButton>(shownScreen(), QStringLiteral("rent"));
                QVERIFY(rent);
                emit rent->tapped();
                QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBoxNew), 15000);
            }
        } else if (screen == QLatin1String("mybox")) {
            app.navigation().DoNavigateTo(QStringLiteral("mybox"));
            QVERIFY(app.downloads().isDownloadBoxOpen());
            const QList<DownloadTile *> movies = app.downloads().box().tiles(DownloadsBox::List::Movies);
            // The count also guards the at(1) below.
            QCOMPARE(movies.size(), 4);
            // One download is paused by the user; the other runs on.
            for (DownloadTile *tile : movies)
                if (tile->title == QLatin1String("Market Reborn"))
                    tile->PauseDownload();
            // Picks the tile by its place in the box, not by title, so a change to the seeded
            // movies or their order changes which tile is waited for.
            QTRY_VERIFY_WITH_TIMEOUT(Elements::isVisible(movies.at(1)->item(), QStringLiteral("percent")), 20000);
        } else if (screen == QLatin1String("player")) {
            app.player().PlayVideo(QStringLiteral("movie-4.mp4"));
            // Waits until the player object exists, not for playback to get anywhere.
            QTRY_VERIFY_WITH_TIMEOUT(app.player().videoPlayer(), 5000);
        } else if (screen == QLatin1String("music")) {
            // Music is awaited by its tabs, not by listShown as the other lists are.
            QSignalSpy shown(&app.catalogue().music(), &MusicCatalogue::tabsShown);
            app.navigation().DoNavigateTo(QStringLiteral("music"));
            QVERIFY(shown.wait(15000));
        } else if (screen == QLatin1String("settings")) {
            app.navigation().DoNavigateTo(QStringLiteral("settings"));
            QTRY_VERIFY_WITH_TIMEOUT(Elements::isVisible(shownScreen(), QStringLiteral("Settings_257")), 15000);
        } else if (screen == QLatin1String("login")) {
            app.overlays().ShowLoginModal();
        } else if (screen == QLatin1String("registration")) {
            app.navigation().gotoScreen(Screen::Registration);
        }
        // Names read while the busy box is still up would not be those of the settled screen.
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 15000);
    }

    static QStringList names(const QList<AccessibleTree::Node> &nodes)
    {
        // Keeps order, empty names and duplicates, so a failure message shows the names just as
        // they were found.
        QStringList out;
        for (const AccessibleTree::Node &node : nodes)
            out << node.name;
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        fillTheBox();
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
    }
    // One app serves the whole table, one screen after another.
    void cleanup() {}

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("screen");
        // The strip's button marked as the current one (under a box, the
        // section of the screen below it); empty where no strip shows. The
        // rows run in order on one app, each from where the last one left.
        QTest::addColumn<QString>("current");
        // Names a user must hear there (a leading "~" only asks that a name
        // contain the rest).
        QTest::addColumn<QStringList>("heard");
        // The dialog on top, by its title; empty for none.
        QTest::addColumn<QString>("dialog");
        // The whole strip is asked for on the home row alone; the other rows name what is
        // particular to their screen.
        const QStringList strip = {"Home", "Movies", "Trailers", "Clips", "Music", "Live", "Date & Time",
                                   "My Box", "Settings", "Exit"};
        QTest::newRow("home") << "home" << "Home" << strip + QStringList{"The Silent Harbour", "~Next page, page 2 of"} << "";
        QTest::newRow("a list") << "list" << "Movies" << QStringList{"Movies", "~Next page, page 2 of"} << "";
        QTest::newRow("search results") << "search" << "Movies" << QStringList{"Search", "~Harbour"} << "";
        QTest::newRow("details") << "details" << "Movies" << QStringList{"Back", "Share", "~Rent, N", "~Buy, N"} << "";
        // The bare "~" for the dialog accepts a dialog of any non-empty name.
        QTest::newRow("purchase prompt") << "purchase" << "Movies" << QStringList{"Cancel", "~MP4"} << "~";
        QTest::newRow("my box") << "mybox" << "Movies"
                                << QStringList{"~Market Reborn, Paused", "~Echo Unbound, Downloading ", "~%",
                                               "Harbour Forever, Expired", "Kingdom Returns, Owned",
                                               "Movies", "Trailers", "Music Videos", "Close"}
                                << "My Box";
        QTest::newRow("player") << "player" << "" << QStringList{"Pause", "Close", "~Position "} << "";
        QTest::newRow("music") << "music" << "Music" << QStringList{"Trending", "Fresh", "For You"} << "";
        QTest::newRow("settings") << "settings" << "Settings" << QStringList{"Log out", "Change password"} << "";
        // This row only opens the box. Its Settings mark comes from the settings row before it, so
        // the two must stay in this order.
        QTest::newRow("login") << "login" << "Settings" << QStringList{"Email or Mobile No", "Your Password", "Log In", "Close"} << "Log In";
        QTest::newRow("registration") << "registration" << "" << QStringList{"Mobile No", "Continue", "Log In"} << "";
    }
    void everyControlIsNamed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, current);
        QFETCH(QStringList, heard);
        QFETCH(QString, dialog);
        goTo(screen);
        // A failed QVERIFY inside goTo returns from goTo only. Without this check the test would
        // go on to judge the wrong screen.
        if (QTest::currentTestFailed())
            return;
        const QList<AccessibleTree::Node> controls = AccessibleTree::controls(window());
        QVERIFY(!controls.isEmpty());
        // Gathered first and reported together, so one run lists all the badly named controls of a
        // screen.
        QStringList faults;
        for (const AccessibleTree::Node &node : controls)
            if (node.name.trimmed().isEmpty() || AccessibleTree::looksInternal(node))
                faults << AccessibleTree::describe(node);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + faults.join(QStringLiteral("; "))));

        const QStringList said = names(controls);
        // With "~", a part is enough: "~Next page, page 2 of" is met by "Next page, page 2 of 7".
        // Without it the whole name must be equal, so "Movies" is not met by "Movies, new".
        for (const QString &name : heard) {
            const bool found = name.startsWith(QLatin1Char('~'))
                                   ? !said.filter(name.mid(1)).isEmpty()
                                   : said.contains(name);
            QVERIFY2(found, qPrintable(name + QStringLiteral(" not among: ") + said.join(QStringLiteral(" | "))));
        }

        // The strip marks exactly the section on screen.
        QStringList marked;
        // The lists are compared whole: a second checked button fails the row, and an empty
        // current demands that none is checked. Checked nodes of other roles are left out.
        for (const AccessibleTree::Node &node : controls)
            if (node.state.checked && node.role == QAccessible::Button)
                marked << node.name;
        QVERIFY2(marked == (current.isEmpty() ? QStringList() : QStringList{current}),
                 qPrintable(QStringLiteral("marked: ") + marked.join(QStringLiteral(", "))));

        // Walks all nodes of the window, not just the controls, and passes over invisible dialogs.
        // An empty column skips this step.
        if (!dialog.isEmpty()) {
            QStringList dialogs;
            for (const AccessibleTree::Node &node : AccessibleTree::nodes(window()))
                if ((node.role == QAccessible::Dialog || node.role == QAccessible::AlertMessage) && !node.state.invisible)
                    dialogs << node.name;
            const bool found = dialog.startsWith(QLatin1Char('~'))
                                   ? !dialogs.filter(QRegularExpression(QStringLiteral(".+"))).isEmpty()
                                   : dialogs.contains(dialog);
            QVERIFY2(found, qPrintable(dialog + QStringLiteral(" not among dialogs: ") + dialogs.join(QStringLiteral(" | "))));
        }
        // goTo does not close the player, so it is closed here before the next row.
        if (screen == QLatin1String("player"))
            root().player().videoPlayer()->ClosePlayer();
    }

    // A shown alert is a dialog named by its title whose message is read.
    void anAlertIsReadable()
    {
        // The message carries bold tags to show that the description is read as plain words,
        // without markup.
        root().overlays().ShowAlert(QStringLiteral("You're offline."),
                                    QStringLiteral("Failed to connect to the <b>norvi</b> media network."));
        bool found = false;
        for (const AccessibleTree::Node &node : AccessibleTree::nodes(window()))
            if (node.role == QAccessible::AlertMessage && !node.state.invisible) {
                QCOMPARE(node.name, QStringLiteral("You're offline."));
                QCOMPARE(node.description, QStringLiteral("Failed to connect to the norvi media network."));
                found = true;
            }
        // Without this, a window with no visible alert node would pass, as the comparisons in the
        // loop would never run.
        QVERIFY(found);
        QVERIFY(names(AccessibleTree::controls(window())).contains(QStringLiteral("OK")));
        root().overlays().HideAlert();
    }

    // The busy indicator says what it waits for.
    void theBusyIndicatorSaysWhatItWaitsFor()
    {
        root().overlays().GetBusy(QStringLiteral("Refreshing"));
        QStringList indicators;
        for (const AccessibleTree::Node &node : AccessibleTree::nodes(window()))
            if (node.role == QAccessible::Indicator && !node.state.invisible)
                indicators << node.name;
        // Taken down before the comparison, because a failing QCOMPARE returns at once and would
        // leave the busy box up. The list must hold exactly one name.
        root().overlays().DoneBusy();
        QCOMPARE(indicators, QStringList{QStringLiteral("Refreshing")});
    }
};

// Qt Test runs the private slots in the order they are declared, so the alert and busy tests come
// after the last row of the table.
QTEST_MAIN(ScreenReaderTest)
#include "tst_screen_reader.moc"
