/*
 * Damages a file in the app's data directory before the app is built, then starts the app on it
 * and checks the alert, the file set aside, the session and the database rows. One test cuts the
 * store short; the other fills the database with filler bytes and puts a movie file beside it.
 * Order matters in both: the harness comes first because it owns the directory, then the login,
 * then the damage, then the start. The alert and tile helpers read the running app, so they need a
 * started one.
 */
#include "ServiceSuite.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Downloads.h"
#include "downloads/KeptFiles.h"
#include "downloads/DownloadTile.h"
#include "downloads/DownloadEngine.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// A start that finds its store or its database unreadable sets the file
// aside, makes a new one and says so once, in plain words; the downloaded
// files stay, and a movie the account's purchase list brings back whose file
// is whole on disk is taken as downloaded rather than fetched again.
class UnreadableDataTest : public ServiceSuite
{
    Q_OBJECT

    static constexpr const char *noticeTitle = "Saved data reset";

    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }
    bool writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dataFile(name));
        // The file is closed and flushed as it goes out of scope, so the bytes are on disk by the
        // time a test starts the app.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    QStringList setAside(const QString &name) const
    {
        // The wildcard takes whatever follows the marker and leaves out the file under its plain
        // name, so a fresh replacement is not counted.
        return QDir(m_app->dataDir()).entryList({name + QStringLiteral(".unusable-*")}, QDir::Files);
    }
    QString alertTitle() { return Elements::text(root().element(Box::AlertBox), QStringLiteral("title")); }
    QString alertMessage() { return Elements::text(root().element(Box::AlertBox), QStringLiteral("message")); }
    // The shown check comes first: without an alert the test ends there, and element(), which
    // would build the box, is not reached.
    bool noticeShown() { return root().overlays().isShown(Box::AlertBox) && alertTitle() == QLatin1String(noticeTitle); }

    // Gives null while no tile carries the id, so a caller can poll it until the tile turns up.
    DownloadTile *tileOf(const QString &productId)
    {
        for (DownloadTile *tile : root().downloads().box().tiles(DownloadsBox::List::Movies))
            if (tile->movie_product_id == productId)
                return tile;
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }

    void unreadableStoreIsToldOnce()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        // Has to follow the stored login, which goes to the same file: the JSON breaks off inside
        // a string, so the login in it is lost.
        QVERIFY(writeFile(QStringLiteral("norvi.store"), QByteArray("{\"token\": {\"type\": \"te")));
        m_app->start();
        QVERIFY(noticeShown());
        QVERIFY(alertMessage().contains(QStringLiteral("logged out")));
        QVERIFY(alertMessage().contains(QStringLiteral("Your downloaded files are kept")));
        // Only the store was damaged, so the notice must not speak of the downloads list.
        QVERIFY(!alertMessage().contains(QStringLiteral("list of your downloads")));
        QVERIFY(!root().session().isLoggedIn());
        QCOMPARE(setAside(QStringLiteral("norvi.store")).size(), 1);
        // The notice stays over the home page that the start goes on to.
        QVERIFY(m_app->waitForHome());
        QVERIFY(noticeShown());

        // Told once: the next start, and a logout's, say nothing.
        root().overlays().HideAlert();
        // Stopping destroys the app but keeps the harness's directory, so the next start reads the
        // store that replaced the damaged one.
        m_app->stop();
        m_app->start();
        QVERIFY(m_app->waitForHome());
        QVERIFY(!noticeShown());
        root().runStartSequence();
        QVERIFY(!noticeShown());
    }

    void unreadableDatabaseFindsKeptFiles_data()
    {
        QTest::addColumn<bool>("wholeFile");
        QTest::addColumn<int>("movieId");
        // Each row rents a movie of its own, as both run against the one service started in
        // initTestCase().
        QTest::newRow("the whole file on disk") << true << 1;
        QTest::newRow("part of the file on disk") << false << 2;
    }
    void unreadableDatabaseFindsKeptFiles()
    {
        QFETCH(bool, wholeFile);
        QFETCH(int, movieId);
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        const QString fileName = m_service->rentElsewhere(login, movieId);
        // Movie 1 gives product id 11 and movie 2 gives 21; rows and tiles are looked up by this
        // id.
        const QString productId = QString::number(movieId * 10 + 1);
        QVERIFY(!fileName.isEmpty());
        const QByteArray media = m_service->get(QStringLiteral("media/sample.mp4")).body;
        // Guards the halving below: an empty or tiny answer would make the whole and the partial
        // file hard to tell apart.
        QVERIFY(media.size() > 1000);
        const QByteArray kept = wholeFile ? media : media.left(media.size() / 2);

        m_app = std::make_unique<AppHarness>(m_service->base());
        m_app->storeLogin(login.token, login.uid);
        QVERIFY(writeFile(fileName, kept));
        QVERIFY(writeFile(QStringLiteral("norviDB.db"), QByteArray(20000, 'x')));
        // Must be registered before the start that logs the warning; QtTest also fails the test if
        // the message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be used; it is kept as")));
        m_app->start();
        // The spy can attach only once start() has built the app, so it relies on the signal
        // coming later, from the event loop.
        QSignalSpy checked(&root().downloads().keptFiles(), &KeptFiles::checked);
        QVERIFY(noticeShown());
        QVERIFY(alertMessage().contains(QStringLiteral("list of your downloads")));
        QVERIFY(alertMessage().contains(QStringLiteral("Your downloaded files are kept")));
        QVERIFY(!alertMessage().contains(QStringLiteral("logged out")));
        QVERIFY(root().session().isLoggedIn());
        QCOMPARE(setAside(QStringLiteral("norviDB.db")).size(), 1);

        // The purchase comes back from the account's list; a whole file is
        // its download, complete, and part of one is left for a tap.
        Database &db = root().downloads().database();
        // Reads the database afresh on each call and gives an empty row when the product is not
        // listed. Both returns must have the same type for the lambda's return type to be deduced.
        auto row = [&] {
            for (const Database::Row &movie : db.listMovies(login.uid))
                if (movie.value(QStringLiteral("movie_product_id")).toString() == productId)
                    return movie;
            return Database::Row();
        };
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 15000);
        QCOMPARE(checked.first().first().toBool(), wholeFile);
        QVERIFY(!row().isEmpty());
        if (wholeFile) {
            QCOMPARE(row().value(QStringLiteral("isComplete")).toInt(), 1);
            // The byte counts must equal the size of the file on disk, though this app never
            // fetched it.
            QCOMPARE(row().value(QStringLiteral("totalBytesLoaded")).toLongLong(), qint64(media.size()));
            QCOMPARE(row().value(QStringLiteral("fileSize")).toLongLong(), qint64(media.size()));
            QCOMPARE(row().value(QStringLiteral("automatic_download")).toInt(), 1);
            // Its tile shows it downloaded and fetches nothing.
            DownloadTile *tile = nullptr;
            // The tile is looked up again on each poll, and the null check keeps engine() from
            // being called too early. A timeout leaves the test here, so the next line has a valid
            // tile.
            QTRY_VERIFY_WITH_TIMEOUT((tile = tileOf(productId)) && tile->engine().isComplete, 15000);
            QVERIFY(!tile->engine().isDownloading);
        } else {
            QCOMPARE(row().value(QStringLiteral("isComplete")).toInt(), 0);
            QCOMPARE(row().value(QStringLiteral("automatic_download")).toInt(), 0);
        }
        QFile file(dataFile(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In both rows the file must hold exactly the bytes written before the start, neither
        // completed, cut nor replaced.
        QVERIFY(file.readAll() == kept);
    }
};

QTEST_MAIN(UnreadableDataTest)
#include "tst_unreadable_data.moc"
