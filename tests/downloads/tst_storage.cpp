#include "MediaPattern.h"
#include "PurchaseFixture.h"
#include "ScreenChecks.h"
#include "SmallVolume.h"
#include "downloads/DownloadTile.h"
#include "downloads/StorageRoom.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

using List = DownloadsBox::List;

// Room for downloads on a small storage volume (a tmpfs mounted as the
// app's storage directory, where the test may mount one): the box's line of
// used and free space, a purchase that would not fit refused before the
// service is asked (the wallet untouched, nothing written), and a running
// download that runs out of space paused with the sizes and going on from
// its count by itself once space is made. A whole app on a shown window
// against the development service.
class StorageTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;
    std::unique_ptr<SmallVolume> m_volume;

    QString dataFile(const QString &name) const { return f.app->dataDir() + QLatin1Char('/') + name; }
    // A fresh app whose storage directory is a volume of bytes.
    void prepareApp(qint64 bytes)
    {
        f.app = std::make_unique<AppHarness>(f.service->base());
        m_volume = std::make_unique<SmallVolume>();
        if (!m_volume->mount(f.app->dataDir(), bytes))
            qInfo("no tmpfs here: the platform double stands in for the small volume");
        SmallVolume *volume = m_volume.get();
        f.app->platformSetup = [volume](Platform &platform) {
            volume->useDouble(static_cast<TestStorageVolume &>(*platform.volume));
        };
    }
    void startApp()
    {
        QVERIFY(f.startApp());
    }
    QStringList mediaFiles() const
    {
        QStringList found;
        QDirIterator files(f.app->dataDir(), {QStringLiteral("*.mp4"), QStringLiteral("*.3gp")}, QDir::Files);
        while (files.hasNext())
            found.append(files.next());
        return found;
    }
    int purchaseRequests() const
    {
        int n = 0;
        for (const QUrl &url : f.app->finishedRequests())
            if (url.path().contains(QLatin1String("/purchase")) || url.path().contains(QLatin1String("/download")))
                ++n;
        return n;
    }
    QString alertText(const QString &part)
    {
        return Elements::text(f.root().element(Box::AlertBox), part);
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void init() { f.service->control(QStringLiteral("reset")); }
    void cleanup()
    {
        f.service->clearFaults();
        f.app.reset();
        m_volume.reset();
    }

    // Sizes as the service writes them in its offers, and as the app says them.
    void sizes_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<qint64>("bytes");   // -1: no size
        QTest::newRow("gigabytes") << "1.2 GB" << qint64(1288490189);
        QTest::newRow("megabytes") << "700 MB" << qint64(734003200);
        QTest::newRow("kilobytes, comma") << "12,5 KB" << qint64(12800);
        QTest::newRow("bytes") << "900 bytes" << qint64(900);
        QTest::newRow("no offer") << "0" << qint64(0);
        QTest::newRow("words") << "N/A" << qint64(-1);
        QTest::newRow("past any real file") << "99999999 GB" << qint64(-1);
    }
    void sizes()
    {
        QFETCH(QString, offered);
        QFETCH(qint64, bytes);
        const std::optional<qint64> parsed = StorageRoom::parseSize(offered);
        QCOMPARE(parsed.value_or(-1), bytes);
        QCOMPARE(StorageRoom::sizeText(1288490189), QStringLiteral("1.2 GB"));
        QCOMPARE(StorageRoom::sizeText(858993459), QStringLiteral("819.2 MB"));
    }

    // Renting the movie, its MP4 offer picked: with too little room the alert
    // names both sizes and nothing else happens; with room the purchase goes
    // through as ever. The box's line says what the downloads take and what
    // is free.
    void refusedBeforeCharge_data()
    {
        QTest::addColumn<qint64>("leave");   // bytes left free before the purchase, -1: all
        QTest::addColumn<bool>("refused");
        QTest::newRow("too little room") << qint64(8 * 1024 * 1024) << true;
        QTest::newRow("room enough") << qint64(-1) << false;
    }
    void refusedBeforeCharge()
    {
        QFETCH(qint64, leave);
        QFETCH(bool, refused);
        prepareApp(48 * 1024 * 1024);
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(!account.token.isEmpty());
        startApp();
        const QString balanceBefore = f.serviceBalance(account.token);
        if (leave >= 0)
            QVERIFY(m_volume->fill(leave));

        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        const int requestsBefore = purchaseRequests();
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));

        if (refused) {
            QTRY_VERIFY(f.shown(Box::AlertBox));
            QCOMPARE(alertText(QStringLiteral("title")), QStringLiteral("Not Enough Space"));
            // Both sizes, the need above what is free (the volume's free
            // space moves a little as the app keeps its pictures there).
            static const QRegularExpression sizes(QStringLiteral("^Needs ([0-9.]+) MB, ([0-9.]+) MB free\\. "));
            const QRegularExpressionMatch said = sizes.match(alertText(QStringLiteral("message")));
            QVERIFY2(said.hasMatch(), qPrintable(alertText("message")));
            QVERIFY(said.captured(1).toDouble() > said.captured(2).toDouble());
            QVERIFY(said.captured(2).toDouble() <= double(leave) / (1024 * 1024) + 0.05);
            ScreenChecks::keptFrame(f.root().window(), QStringLiteral("storage-refused"));
            // Nothing asked of the service, nothing charged, nothing written.
            QVERIFY(f.waitForALaterAnswer(QStringLiteral("home/index.xml?api=1.1")));
            QCOMPARE(purchaseRequests(), requestsBefore);
            QCOMPARE(f.serviceBalance(account.token), balanceBefore);
            QCOMPARE(f.servicePurchases(account.token), 0);
            QCOMPARE(f.downloads().database().listMovies().size(), 0);
            QCOMPARE(mediaFiles(), QStringList());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
            QCOMPARE(f.downloads().database().listMovies().size(), 1);
            QVERIFY(f.serviceBalance(account.token) != balanceBefore);
            DownloadTile *tile = f.downloads().box().tiles(List::Movies).value(0);
            QVERIFY(tile);
            QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
            // The line counts the finished file and the volume's free space.
            QTRY_COMPARE_WITH_TIMEOUT(Elements::text(f.downloads().box().item(), QStringLiteral("storageLine")),
                                      QStringLiteral("Downloads use %1 · %2 free")
                                          .arg(StorageRoom::sizeText(QFileInfo(tile->engine().filePath()).size()),
                                               StorageRoom::sizeText(f.downloads().room().freeBytes())),
                                      10000);
            QVERIFY(Elements::find(f.downloads().box().item(), QStringLiteral("storageLine"))->isVisible());
            ScreenChecks::keptFrame(f.root().window(), QStringLiteral("storage-line"));
        }
    }

    // The disk fills while a movie downloads: the tile pauses with the sizes
    // (not a network error), and once space is made it goes on from its
    // count and finishes with the whole file.
    void runningOutPausesAndGoesOn()
    {
        const qint64 size = 12 * 1024 * 1024;
        prepareApp(40 * 1024 * 1024);
        {
            Database db(dataFile(QStringLiteral("norviDB.db")));
            QVERIFY(db.DatabaseConnection());
            db.createDownloadTables();
            QVERIFY(db.insertMovie({{"id", 4}, {"movie_product_id", "4"}, {"title", "The Silent Harbour"},
                                    {"fileName", "harbour-4.mp4"},
                                    {"downloadUrl", f.service->base() + QStringLiteral("media/gen-%1.bin").arg(size)},
                                    {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                                    {"purchaseType", "Rent"}, {"purchase_id", "1"}, {"automatic_download", 1},
                                    {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}}));
        }
        f.service->setFault(QStringLiteral("media/gen-"), QStringLiteral("drip"), QString::number(2 * 1024 * 1024));
        startApp();
        DownloadTile *tile = f.downloads().box().tiles(List::Movies).value(0);
        QVERIFY(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().totalBytesLoaded >= 1000000, 30000);
        QVERIFY(m_volume->fill(0));

        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isPaused, 30000);
        QCOMPARE(tile->engine().failure(), DownloadEngine::Failure::OutOfSpace);
        f.downloads().ShowDownloadBox();
        QTRY_VERIFY(tile->item());
        const QString status = Elements::text(tile->item(), QStringLiteral("Status"));
        QVERIFY2(status.startsWith(QStringLiteral("Needs ")) && status.endsWith(QStringLiteral(" free")), qPrintable(status));
        QVERIFY(alertText(QStringLiteral("message")).contains(status));
        QVERIFY(!alertText(QStringLiteral("message")).contains(QStringLiteral("Internet")));
        ScreenChecks::keptFrame(f.root().window(), QStringLiteral("storage-paused"));
        const qint64 kept = tile->engine().totalBytesLoaded;
        QVERIFY(kept > 0 && kept < size);

        // Still dripping, so that the resumed download is seen under way
        // before it can finish; then at full speed to the end.
        m_volume->empty();
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isDownloading, 15000);
        f.service->clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
        QVERIFY(fileBytes(dataFile(QStringLiteral("harbour-4.mp4"))) == generatedMedia(size));
    }
};

QTEST_MAIN(StorageTest)
#include "tst_storage.moc"
