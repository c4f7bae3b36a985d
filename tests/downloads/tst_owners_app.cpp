#include "AppProcess.h"
#include "ServiceSuite.h"
#include "AccountDriver.h"
#include "BoxSession.h"
#include "OwnedRows.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Login.h"
#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "widgets/ScrollUI.h"

#include <QFileInfo>
#include <QProcess>
#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// One phone, two accounts of the development service, logging in in turn on
// a shown window with real taps and keys: each finds only its own movies in
// My Box (the grabbed frame shows their titles and no other), plays only its
// own, keeps its running download through the other's session, and its
// movies stay its own across a restart and a kill of the app. Trailers are
// everyone's. NORVI_SCREENSHOT_DIR keeps the frames.
class OwnersAppTest : public ServiceSuite
{
    Q_OBJECT

    struct Account
    {
        QString email;
        QString token;
        QString uid;
    };

    std::unique_ptr<AccountDriver> m_input;
    std::unique_ptr<BoxSession> m_session;
    Account m_first;
    Account m_second;

    QQuickWindow *window() { return root().window(); }
    Downloads &downloads() { return root().downloads(); }
    QQuickItem *screen() { return root().element(Screens::label(root().navigation().current())); }
    // The running download's file and the rate the service drips it at: its
    // first half megabyte is written within two seconds, and the whole file
    // would take two minutes, far longer than any test here keeps it going.
    static constexpr qint64 runningSize = 30000000;
    static constexpr int runningRate = 250000;
    QString media(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }

    Account logInAtTheService(const QString &email)
    {
        const DevService::Login login = m_service->logIn(email);
        if (!login.isValid())
            return {};
        return {email, login.token, login.uid};
    }
    // The app starts logged in as the account, as a previous run left it.
    void storeLogin(const Account &account)
    {
        LocalStore store(dataFile(QStringLiteral("norvi.store")));
        store.clear();
        store.setText(StoreKey::token, account.token);
        store.setText(StoreKey::uid, account.uid);
        store.flush();
    }
    bool writeFile(const QString &name, qint64 size)
    {
        QFile file(dataFile(name));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
    }
    // A finished download of the account's, with its file.
    Database::Row finished(int n, const QString &title, const Account &owner)
    {
        Database::Row row = OwnedRows::movie(n, owner.uid);
        row.insert("title", title);
        row.insert("downloadUrl", media(1000));
        row.insert("totalBytesLoaded", 1000);
        row.insert("fileSize", 1000);
        row.insert("isComplete", 1);
        writeFile(row.value("fileName").toString(), 1000);
        return row;
    }
    // A download of the account's that runs slowly (the service drips it).
    Database::Row running(int n, const QString &title, const Account &owner)
    {
        Database::Row row = OwnedRows::movie(n, owner.uid, QStringLiteral("Rent"));
        row.insert("title", title);
        row.insert("downloadUrl", media(runningSize));
        return row;
    }
    // The phone's box as a previous run left it: the first account's finished
    // and running movies, the second's finished one, and a trailer.
    void seedTheBox()
    {
        Database db(dataFile(QStringLiteral("norviDB.db")));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        QVERIFY(db.insertMovie(finished(1, QStringLiteral("First Harbour"), m_first)));
        QVERIFY(db.insertMovie(running(2, QStringLiteral("First Journey"), m_first)));
        QVERIFY(db.insertMovie(finished(3, QStringLiteral("Second Crown"), m_second)));
        QVERIFY(writeFile(QStringLiteral("trailer-8.mp4"), 1000));
        QVERIFY(db.insertTrailer({{"movie_product_id", "8"}, {"title", "Shared Trailer"}, {"fileName", "trailer-8.mp4"},
                                  {"downloadUrl", media(1000)}, {"totalBytesLoaded", 1000}, {"fileSize", 1000},
                                  {"isComplete", 1}}));
    }
    void startOnAPhone()
    {
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        m_input = std::make_unique<AccountDriver>(*m_app);
        m_session = std::make_unique<BoxSession>(*m_app, *m_input);
        root().overlays().HideAlert();
    }
    Database::Row rowOf(const QString &title)
    {
        for (const Database::Row &row : downloads().database().listMovies())
            if (row.value("title").toString() == title)
                return row;
        return {};
    }
    QStringList movieTitles() { return m_session->boxTitles(); }
    DownloadTileBox *movieTile(const QString &title) { return m_session->boxTile(title); }
    void tapMyBox() { m_session->tapMyBox(); }
    // The box on the screen holds exactly these movies, newest first, and
    // the frame shows each one's title.
    void checkTheBoxShows(const QStringList &titles, const QString &frameName)
    {
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
        QCOMPARE(movieTitles(), titles);
        QQuickItem *shelf = downloads().box().container(DownloadsBox::List::Movies);
        QVERIFY(shelf && shelf->isVisible());
        for (QQuickItem *item : shelf->childItems())
            QTRY_VERIFY_WITH_TIMEOUT(!Elements::isVisible(item, QStringLiteral("ring")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(window(), downloads().box().item()), 15000);
        const QImage frame = keptFrame(window(), frameName);
        const QColor text(0xf4f6f8);
        QCOMPARE(shelf->childItems().size(), titles.size());
        for (QQuickItem *item : shelf->childItems()) {
            const QString title = Elements::text(item, QStringLiteral("Title"));
            QVERIFY2(titles.contains(title), qPrintable(title));
            const QRect area = onWindow(Elements::find(item, QStringLiteral("Title"))).toRect();
            QVERIFY2(QRect(QPoint(0, 0), window()->size()).contains(area), qPrintable(title));
            QVERIFY2(shareOf(frame, area, text) > 0.02, qPrintable(title + " has no title drawn"));
        }
        QVERIFY(!Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")));
    }
    void closeTheBox() { m_session->closeTheBox(); }
    void logOutFromSettings() { m_session->logOutFromSettings(); }
    void logInFromMyBox(const Account &account) { m_session->logInFromMyBox(account.email, account.uid); }
    QList<TileBox *> movieTiles() { return m_session->movieTiles(); }
    QList<TileBox *> openMovies() { return m_session->openMovies(); }
    // A tap on the tile's main button plays its own file.
    void playByTap(const QString &title)
    {
        DownloadTileBox *tile = movieTile(title);
        QVERIFY(tile && tile->item());
        WindowInput::tap(window(), Elements::find(tile->item(), QStringLiteral("movieActionButton")));
        QTRY_VERIFY_WITH_TIMEOUT(root().player().videoPlayer(), 10000);
        QCOMPARE(root().player().videoPlayer()->fileName, tile->fileName);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        m_first = logInAtTheService(QStringLiteral("test@norvi.local"));
        m_second = logInAtTheService(QStringLiteral("poor@norvi.local"));
        QVERIFY(!m_first.uid.isEmpty() && !m_second.uid.isEmpty());
        QVERIFY(m_first.uid != m_second.uid);
    }
    void init()
    {
        m_service->clearFaults();
        m_service->setFault(QStringLiteral("media/gen-%1").arg(runningSize), QStringLiteral("drip"), QString::number(runningRate));
        m_app = std::make_unique<AppHarness>(m_service->base());
    }
    void cleanup()
    {
        m_session.reset();
        m_input.reset();
        ServiceSuite::cleanup();
    }

    void eachAccountSeesAndPlaysOnlyItsOwnMovies_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("played");
        QTest::newRow("first account") << true << QStringList{"First Journey", "First Harbour"} << "First Harbour";
        QTest::newRow("second account") << false << QStringList{"Second Crown"} << "Second Crown";
    }
    void eachAccountSeesAndPlaysOnlyItsOwnMovies()
    {
        QFETCH(bool, first);
        QFETCH(QStringList, titles);
        QFETCH(QString, played);
        seedTheBox();
        storeLogin(first ? m_first : m_second);
        startOnAPhone();
        tapMyBox();
        checkTheBoxShows(titles, QStringLiteral("owners-box-") + QTest::currentDataTag());
        QCOMPARE(downloads().GetMovieDownloadsNum(), titles.size());
        // The other account's running download does not run for this one.
        QCOMPARE(rowOf(QStringLiteral("First Journey")).value("totalBytesLoaded").toLongLong() > 0 || first, first);

        // The trailer is everyone's.
        WindowInput::tap(window(), Elements::find(Elements::find(downloads().box().item(), QStringLiteral("DownloadTabs")),
                                                  QStringLiteral("my_trailers")));
        QTRY_VERIFY(downloads().box().container(DownloadsBox::List::Trailers)->isVisible());
        QCOMPARE(downloads().box().tiles(DownloadsBox::List::Trailers).size(), 1);
        WindowInput::tap(window(), Elements::find(Elements::find(downloads().box().item(), QStringLiteral("DownloadTabs")),
                                                  QStringLiteral("my_movies")));
        QTRY_VERIFY(downloads().box().container(DownloadsBox::List::Movies)->isVisible());

        playByTap(played);
    }

    // The first account's download pauses at its logout, stays paused
    // through the second account's session, and goes on once it logs in again.
    void logoutAndLoginHandTheBoxOver()
    {
        seedTheBox();
        storeLogin(m_first);
        startOnAPhone();
        tapMyBox();
        checkTheBoxShows({"First Journey", "First Harbour"}, QStringLiteral("owners-first"));
        DownloadTileBox *journey = movieTile(QStringLiteral("First Journey"));
        QTRY_VERIFY_WITH_TIMEOUT(journey->engine().totalBytesLoaded > 0, 30000);
        closeTheBox();

        logOutFromSettings();
        const Database::Row paused = rowOf(QStringLiteral("First Journey"));
        const qint64 stored = paused.value("totalBytesLoaded").toLongLong();
        QVERIFY(stored > 0);
        QCOMPARE(paused.value("user_id").toString(), m_first.uid);
        QCOMPARE(QFileInfo(dataFile(paused.value("fileName").toString())).size(), stored);
        QCOMPARE(movieTitles(), QStringList());
        QCOMPARE(downloads().GetMovieDownloadsNum(), 0);

        logInFromMyBox(m_second);
        checkTheBoxShows({"Second Crown"}, QStringLiteral("owners-second-after-first"));
        for (DownloadTile *tile : downloads().box().tiles(DownloadsBox::List::Movies))
            QVERIFY(!tile->engine().isDownloading);
        // Nothing writes the first account's file meanwhile.
        QCOMPARE(QFileInfo(dataFile(paused.value("fileName").toString())).size(), stored);
        QCOMPARE(rowOf(QStringLiteral("First Journey")).value("totalBytesLoaded").toLongLong(), stored);
        playByTap(QStringLiteral("Second Crown"));
        // The back key closes the player, then the advert that follows it.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!root().player().videoPlayer(), 10000);
        if (QTest::qWaitFor([&] { return root().overlays().isShown(Box::AdvertFullscreen); }, 3000)) {
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::AdvertFullscreen), 5000);
        }
        if (downloads().isDownloadBoxOpen())
            closeTheBox();

        logOutFromSettings();
        logInFromMyBox(m_first);
        checkTheBoxShows({"First Journey", "First Harbour"}, QStringLiteral("owners-first-again"));
        journey = movieTile(QStringLiteral("First Journey"));
        QVERIFY(journey->engine().totalBytesLoaded >= stored);
        QTRY_VERIFY_WITH_TIMEOUT(journey->engine().totalBytesLoaded > stored, 30000);
    }

    // "In My Box" answers for the account logged in: another account's copy
    // of a movie leaves it on sale.
    void theDetailsPageLooksAtTheAccountsOwnMovies()
    {
        storeLogin(m_second);
        startOnAPhone();
        QList<TileBox *> tiles = openMovies();
        QVERIFY(tiles.size() >= 2);
        Database &db = downloads().database();
        for (int i = 0; i < 2; ++i) {
            Database::Row row = finished(i + 1, tiles.at(i)->title, i == 0 ? m_first : m_second);
            row.insert("id", tiles.at(i)->id);
            QVERIFY(db.insertMovie(row));
        }
        QQuickItem *page = root().element(Screens::label(Screen::Info));
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                openMovies();
            QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
            WindowInput::tap(window(), movieTiles().at(i));
            QVERIFY(product.wait(15000));
            const QImage frame = keptFrame(window(), QStringLiteral("owners-details-%1").arg(i));
            const bool own = i == 1;
            QCOMPARE(Elements::isVisible(page, QStringLiteral("inMyBox")), own);
            QCOMPARE(Elements::isVisible(page, QStringLiteral("rent")), !own);
            QQuickItem *shown = Elements::find(page, own ? QStringLiteral("inMyBox") : QStringLiteral("rent"));
            QVERIFY(QRectF(QPointF(0, 0), window()->size()).contains(onWindow(shown)));
            QVERIFY(shareOf(frame, onWindow(shown).toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.3);
        }
    }

    // The app killed in the middle of the first account's download, on a
    // database the earlier client wrote: at the next start the rows are
    // still the first account's, the second does not get them, and the
    // download goes on for the first.
    void aKilledAppKeepsWhoseMoviesTheyAre()
    {
        Database::Row journey = running(2, QStringLiteral("First Journey"), {});
        QVERIFY(OwnedRows::writeOldDatabase(dataFile(QStringLiteral("norviDB.db")), {journey}));
        storeLogin(m_first);
        {
            QProcess app;
            app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            startAppProcess(app, QStringLiteral(NORVI_APP), m_service->base(), m_app->dataDir());
            QVERIFY(app.waitForStarted(15000));
            QVERIFY(QTest::qWaitFor([&] {
                Database db(dataFile(QStringLiteral("norviDB.db")));
                return db.DatabaseConnection() && db.listMovies().value(0).value("totalBytesLoaded").toLongLong() > 0;
            }, 60000));
            app.kill();
            QVERIFY(app.waitForFinished(15000));
        }
        qint64 stored = 0;
        {
            Database db(dataFile(QStringLiteral("norviDB.db")));
            QVERIFY(db.DatabaseConnection());
            const Database::Row row = db.listMovies().value(0);
            QCOMPARE(row.value("user_id").toString(), m_first.uid);
            stored = row.value("totalBytesLoaded").toLongLong();
            QVERIFY(QFileInfo(dataFile(row.value("fileName").toString())).size() >= stored);
        }

        storeLogin(m_second);
        startOnAPhone();
        tapMyBox();
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
        QCOMPARE(movieTitles(), QStringList());
        QVERIFY(Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")));
        keptFrame(window(), QStringLiteral("owners-second-after-kill"));
        m_session.reset();
        m_input.reset();
        m_app->stop();

        storeLogin(m_first);
        startOnAPhone();
        tapMyBox();
        checkTheBoxShows({"First Journey"}, QStringLiteral("owners-first-after-kill"));
        DownloadTileBox *tile = movieTile(QStringLiteral("First Journey"));
        QCOMPARE(tile->user_id, m_first.uid);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().totalBytesLoaded > stored, 30000);
    }
};

QTEST_MAIN(OwnersAppTest)
#include "tst_owners_app.moc"
