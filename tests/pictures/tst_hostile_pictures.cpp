/*
 * Runs picture loading against local test servers at three levels: a bare fetch, a tile's loader
 * and the home banner inside a started app. Qt Test calls each test once per row of its matching
 * data function, and each call builds its own server and objects, so rows share only the stall
 * timeout set at the start. The fetch and banner tests script the server's answer and check the
 * outcome, while the name test reads back the request the server recorded.
 */
#include "AppHarness.h"
#include "HostileServer.h"
#include "../api/RecordingServer.h"

#include "api/AnswerLimits.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PictureFetch.h"
#include "social/Banner.h"
#include "social/Social.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QtTest>

// Picture fetches from a peer that sends too much, too little or nothing:
// each ends in a picture or a failure, and only a real picture is cached.
namespace {
QByteArray png()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real picture followed by padding up to size bytes: a decoder would take
// it, so only the cap stops it.
QByteArray paddedPng(qint64 size)
{
    // The zero bytes follow a complete PNG, and size must be at least the PNG's own length. For 17
    // << 20 the result is exactly 17,825,792 bytes.
    QByteArray bytes = png();
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}
}

class HostilePicturesTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the tests, and holds for all of them. At 1.5 seconds a stalled answer is
    // given up long before the 30 and 60 second waits below run out.
    void initTestCase() { AnswerLimits::setStallTimeoutMs(1500); }

    void fetch_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("picture");
        QTest::newRow("a picture") << png() << true << false << true;
        QTest::newRow("a picture, no length") << png() << false << false << true;
        QTest::newRow("17 MB, length announced") << paddedPng(17 << 20) << true << false << false;
        // With no length announced, the size shows only in the bytes as they arrive, so this row
        // needs a different check from the one above.
        QTest::newRow("17 MB, no length") << paddedPng(17 << 20) << false << false << false;
        QTest::newRow("not a picture") << QByteArray("<html>error</html>") << true << false << false;
        QTest::newRow("stall") << QByteArray() << true << true << false;
    }
    void fetch()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, withLength);
        QFETCH(bool, stall);
        QFETCH(bool, picture);
        HostileServer server;
        // Even the HTML row is labelled image/png, so the content type cannot give it away.
        server.answer(QStringLiteral("/"), {body, withLength, stall, "image/png"});
        QTemporaryDir dir;
        const QString cacheFile = dir.filePath(QStringLiteral("p.png"));
        QNetworkAccessManager network;
        PictureFetch *fetch = PictureFetch::get(&network, server.base() + QStringLiteral("image.php?src=p.png"), cacheFile);
        QSignalSpy finished(fetch, &PictureFetch::finished);
        QVERIFY(finished.wait(60000));
        // A failed fetch also emits finished, but with a null image, so one signal covers both
        // outcomes.
        QCOMPARE(!finished.first().first().value<QImage>().isNull(), picture);
        QCOMPARE(QFileInfo::exists(cacheFile), picture);
    }

    // The picture name is one value of the image script's address: characters
    // that mean something in an address do not cut the size off it.
    void pictureNameIsEncoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("hash") << "a#b.jpg";
        // Left unencoded, this name would end src at "a" and put a w of "1.jpg" ahead of the real
        // 160.
        QTest::newRow("ampersand and equals") << "a&w=1.jpg";
        QTest::newRow("space and plus") << "a b+c.jpg";
        QTest::newRow("percent") << "100%.jpg";
        QTest::newRow("accented") << "caf\u00e9.jpg";
    }
    void pictureNameIsEncoded()
    {
        QFETCH(QString, name);
        RecordingServer server;
        QTemporaryDir dir;
        QNetworkAccessManager network;
        QQuickItem tile;
        auto *loader = new PhotoCacher(&tile, &network, dir.path());
        loader->url = server.base() + QStringLiteral("image.php?src=files/movies/");
        loader->image = name;
        loader->w = QStringLiteral("160");
        loader->h = QStringLiteral("240");
        QSignalSpy failed(loader, &PhotoCacher::failed);
        loader->start();
        // The loader is expected to fail here; by then its request has been recorded, and that is
        // all this test needs.
        QVERIFY(failed.wait(30000));
        QCOMPARE(server.requests.size(), 1);
        const QUrlQuery query(server.requests.first().url);
        QCOMPARE(query.queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded), QStringLiteral("files/movies/") + name);
        QCOMPARE(query.queryItemValue(QStringLiteral("w")), QStringLiteral("160"));
        QCOMPARE(query.queryItemValue(QStringLiteral("h")), QStringLiteral("240"));
    }

    void homeBannerPicture_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("picture");
        QTest::newRow("a picture") << png() << false << true;
        QTest::newRow("17 MB") << paddedPng(17 << 20) << false << false;
        QTest::newRow("stall") << QByteArray() << true << false;
    }
    void homeBannerPicture()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, stall);
        QFETCH(bool, picture);
        HostileServer server;
        server.answer(QStringLiteral("/image.php"), {body, true, stall, "image/png"});
        server.answer(QStringLiteral("/api/"), {QByteArray("<response><status>CLOSED</status></response>")});
        // Locals are destroyed in reverse order, so the banner goes before the app, and the server
        // outlives both.
        AppHarness app(server.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome(60000));
        Banner banner;
        banner.artwork = QStringLiteral("b.jpg");
        QSignalSpy shown(&banner, &Banner::pictureShown);
        banner.show(root.ground(), root.catalogue(), root.social().adverts());
        // Waiting for the request first matters to the failure rows: before the fetch starts there
        // may be no reply either, and the check for none left would pass too early.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requested.filter(QStringLiteral("/image.php")).isEmpty(), 30000);
        if (picture) {
            QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 30000);
            QVERIFY(banner.picture() && banner.picture()->hasImage());
        } else {
            // The fetch ends (cut, or timed out) and leaves the banner empty.
            QTRY_VERIFY_WITH_TIMEOUT(root.network().findChildren<QNetworkReply *>().isEmpty(), 60000);
            QCOMPARE(shown.size(), 0);
            QVERIFY(!banner.picture());
        }
    }
};

QTEST_MAIN(HostilePicturesTest)
#include "tst_hostile_pictures.moc"
