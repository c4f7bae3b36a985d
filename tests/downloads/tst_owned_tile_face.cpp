/*
 * Runs the app against the development service with movie rows seeded in its data folder, then
 * compares what a tile says with what is drawn. Each test seeds the login and rows first, starts
 * the app and opens the box second, and waits for a tile's item before reading any element from
 * it. Tile state, element texts and looks, and the colour share in a captured frame are checked
 * side by side, so a right flag with a wrong picture still fails. The harness, token and user id
 * are shared by the helpers and renewed before every test.
 */
#include "ServiceSuite.h"
#include "OwnedRows.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"

#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// What a movie tile's face says about its right to watch, on a shown phone
// window with real taps against the development service: an expired rental or
// stream says so (badge and expiry line) when the box is shown, when its time
// runs out with the box open and at a stream's last viewing; a paid renewal
// shows its new expiry and views at once. NORVI_SCREENSHOT_DIR keeps the frames.
class FaceTest : public ServiceSuite
{
    Q_OBJECT

    QString m_token;
    // Set by init() and used twice: finished() makes rows for this user and seed() stores the same
    // id as the login, so the rows belong to whoever the app starts as.
    QString m_uid;

    QQuickWindow *window() { return root().window(); }
    Downloads &downloads() { return root().downloads(); }
    // Looked up afresh on each call from the current navigation entry, so the result follows a
    // change of screen; don't keep it across one.
    QQuickItem *screen() { return root().element(Screens::label(root().navigation().current())); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }

    // A finished download of the test user's, with its file.
    Database::Row finished(int n, const QString &type, const QString &expires)
    {
        // Needs init() to have run, for the user id and the data folder. The title joins type and
        // number, so type Rent with n = 1 gives "Rent 1", which tests use to tell tiles apart.
        Database::Row row = OwnedRows::movie(n, m_uid, type);
        row.insert("title", QStringLiteral("%1 %2").arg(type).arg(n));
        row.insert("expires", expires);
        row.insert("downloadUrl", m_service->base() + QStringLiteral("media/gen-1000.bin"));
        row.insert("totalBytesLoaded", 1000);
        row.insert("fileSize", 1000);
        row.insert("isComplete", 1);
        // The file is 1000 bytes long to agree with totalBytesLoaded and fileSize in the row;
        // change the three together.
        QFile file(dataFile(row.value("fileName").toString()));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1000, 'x'));
        return row;
    }
    // Must come before openTheBox(), which starts the app: the login and the rows have to be in
    // the data folder by then.
    void seed(const QList<Database::Row> &rows)
    {
        LocalStore store(dataFile(QStringLiteral("norvi.store")));
        store.setText(StoreKey::token, m_token);
        store.setText(StoreKey::uid, m_uid);
        store.flush();
        Database db(dataFile(QStringLiteral("norviDB.db")));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        for (const Database::Row &row : rows)
            QVERIFY(db.insertMovie(row));
    }
    // The app on a phone-sized window, My Box opened by a tap.
    void openTheBox()
    {
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
        // The tap waits until the Busy box has gone, and the button is looked up only then, on the
        // screen that is current at that moment.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 30000);
        WindowInput::tap(window(), Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")),
                                                  QStringLiteral("myBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
    }
    // Gives null when there is no tile at that index, so callers verify the pointer before use.
    // The cast is unchecked and relies on the movie list holding DownloadTileBox objects.
    DownloadTileBox *tile(int i)
    {
        return static_cast<DownloadTileBox *>(downloads().box().tiles(DownloadsBox::List::Movies).value(i));
    }
    // True only if the badge and the expiry line agree. A tile without an item yet gives false, so
    // a negated check means something only once the item exists. A stream ended by its views also
    // gives false, because its line reads "Views used up"; use movie_has_expired for that case.
    static bool saysExpired(DownloadTileBox *tile)
    {
        QQuickItem *item = tile->item();
        return item && Elements::find(item, QStringLiteral("Complete"))->property("expired").toBool()
               && Elements::text(item, QStringLiteral("Expiry")).startsWith(QStringLiteral("Expired: "));
    }
    // Renew comes first, Delete second: "look 3/look 1" means Renew is in look 3 and Delete in
    // look 1.
    QString buttonLooks(DownloadTileBox *tile)
    {
        return Elements::find(tile->item(), QStringLiteral("renewButton"))->state() + QLatin1Char('/')
               + Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn"))->state();
    }
    // The badge is drawn on the frame in the expired colour, or not.
    bool badgeDrawnExpired(DownloadTileBox *tile, const QString &frameName)
    {
        QQuickItem *badge = Elements::find(tile->item(), QStringLiteral("Complete"));
        const QRect area = onWindow(badge).toRect();
        const QImage frame = keptFrame(window(), frameName);
        // The badge must lie wholly inside the window, be visible and have over 30% of its area in
        // the expired colour. A false result can therefore also mean a hidden or off-window badge,
        // not just another colour.
        return QRect(QPoint(0, 0), window()->size()).contains(area) && badge->isVisible()
               && shareOf(frame, area, QColor(0x9a3b3b)) > 0.3;
    }

private slots:
    // Qt Test calls this before every test function and every data row, so each starts with a new
    // harness and a new login.
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        m_token = login.token;
        m_uid = login.uid;
    }

    // Shown expired at once, next to a valid one: the badge, the line, the buttons.
    void expiredTilesSayWhenTheyExpired()
    {
        seed({finished(1, QStringLiteral("Rent"), QStringLiteral("2001-01-01 00:00:00")),
              finished(2, QStringLiteral("Rent"), QStringLiteral("2099-01-01 00:00:00"))});
        openTheBox();
        // The row seeded last is the first tile: row 2 is at index 0 and row 1 at index 1. The
        // title check below guards this order.
        DownloadTileBox *valid = tile(0);
        DownloadTileBox *expired = tile(1);
        QVERIFY(valid && expired && expired->title == QStringLiteral("Rent 1"));
        QTRY_VERIFY_WITH_TIMEOUT(expired->item() && valid->item(), 15000);
        QCOMPARE(Elements::text(expired->item(), QStringLiteral("Expiry")), QStringLiteral("Expired: 2001-01-01 00:00:00"));
        QVERIFY(saysExpired(expired));
        QCOMPARE(buttonLooks(expired), QStringLiteral("look 3/look 1"));
        QCOMPARE(Elements::text(valid->item(), QStringLiteral("Expiry")), QStringLiteral("Expires: 2099-01-01 00:00:00"));
        QVERIFY(!saysExpired(valid));
        QVERIFY(badgeDrawnExpired(expired, QStringLiteral("face-expired-at-show")));
        QVERIFY(!badgeDrawnExpired(valid, QStringLiteral("face-expired-at-show")));
    }

    // A rental whose time runs out while the box is open turns expired by
    // itself; a stream turns expired at its last counted viewing.
    void tilesTurnExpiredWhileTheBoxIsOpen()
    {
        const QDateTime end = QDateTime::currentDateTime().addSecs(4);
        // Two of three views are used, so the single MovieViewed() call below is the one that
        // reaches the limit.
        Database::Row stream = finished(2, QStringLiteral("Stream"), QStringLiteral("2099-01-01 00:00:00"));
        stream.insert("views", 2);
        stream.insert("max_views", 3);
        seed({finished(1, QStringLiteral("Rent"), end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))), stream});
        openTheBox();
        DownloadTileBox *streamTile = tile(0);
        DownloadTileBox *rental = tile(1);
        QVERIFY(rental && streamTile && rental->purchaseType == QStringLiteral("Rent"));
        QTRY_VERIFY_WITH_TIMEOUT(rental->item() && streamTile->item(), 15000);
        QVERIFY(Elements::isVisible(streamTile->item(), QStringLiteral("Type")));
        QVERIFY(!saysExpired(streamTile));

        QTRY_VERIFY_WITH_TIMEOUT(saysExpired(rental), 20000);
        // The row's text has whole seconds only. With an end of 12:00:04.700 the row says
        // 12:00:04, so the tile may expire 700 ms before that end; taking off the milliseconds
        // compares with the moment the row really names.
        QVERIFY(QDateTime::currentDateTime() >= end.addMSecs(-end.time().msec()));
        QVERIFY(rental->movie_has_expired);
        QCOMPARE(buttonLooks(rental), QStringLiteral("look 3/look 1"));

        // The checks that follow don't wait, so the count, the flag and the face must all have
        // changed by the time this call returns.
        downloads().MovieViewed(streamTile->movie_product_id);
        QCOMPARE(Elements::text(streamTile->item(), QStringLiteral("Views")), QStringLiteral("Views: (3/3)"));
        QVERIFY(streamTile->movie_has_expired);
        QVERIFY(!Elements::isVisible(streamTile->item(), QStringLiteral("Type")));
        // Used up by its views, not by its date: the line names no date to come.
        QCOMPARE(Elements::text(streamTile->item(), QStringLiteral("Expiry")), QStringLiteral("Views used up"));
        QVERIFY(badgeDrawnExpired(rental, QStringLiteral("face-expired-while-open")));
        QVERIFY(badgeDrawnExpired(streamTile, QStringLiteral("face-expired-while-open")));
        // An expired movie answers its action button with an alert.
        WindowInput::tap(window(), Elements::find(rental->item(), QStringLiteral("movieActionButton")));
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(root().element(Box::AlertBox), QStringLiteral("title")),
                                  QStringLiteral("Movie Expired."), 5000);
    }

    // The expiry line of a tile shown when the box opens says what ended the
    // right to watch, or when it ends; the badge agrees.
    void theExpiryLineSaysWhatEndedIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expires");
        QTest::addColumn<int>("views");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("expired");
        QTest::newRow("stream, views left") << "Stream" << "2099-01-01 00:00:00" << 1 << "Expires: 2099-01-01 00:00:00" << false;
        QTest::newRow("stream, views used up") << "Stream" << "2099-01-01 00:00:00" << 3 << "Views used up" << true;
        QTest::newRow("stream, time ran out") << "Stream" << "2001-01-01 00:00:00" << 1 << "Expired: 2001-01-01 00:00:00" << true;
        // When both limits are passed, the date wins over the views in the wording.
        QTest::newRow("stream, both ran out") << "Stream" << "2001-01-01 00:00:00" << 3 << "Expired: 2001-01-01 00:00:00" << true;
        QTest::newRow("rental, time ran out") << "Rent" << "2001-01-01 00:00:00" << 0 << "Expired: 2001-01-01 00:00:00" << true;
        // Views don't end a rental: three of three are counted here, yet it stays valid until its
        // date.
        QTest::newRow("rental, views counted") << "Rent" << "2099-01-01 00:00:00" << 3 << "Expires: 2099-01-01 00:00:00" << false;
    }
    void theExpiryLineSaysWhatEndedIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, expires);
        QFETCH(int, views);
        QFETCH(QString, line);
        QFETCH(bool, expired);
        Database::Row row = finished(1, type, expires);
        row.insert("views", views);
        // The same limit for every data row, so 3 views means used up and 1 leaves two.
        row.insert("max_views", 3);
        seed({row});
        openTheBox();
        DownloadTileBox *shown = tile(0);
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->item(), 15000);
        QQuickItem *expiry = Elements::find(shown->item(), QStringLiteral("Expiry"));
        QVERIFY(expiry->isVisible());
        QVERIFY(QRect(QPoint(0, 0), window()->size()).contains(onWindow(expiry).toRect()));
        QCOMPARE(Elements::text(shown->item(), QStringLiteral("Expiry")), line);
        QCOMPARE(shown->movie_has_expired, expired);
        // Makes a file-friendly name from the data tag: "stream, views left" becomes
        // "face-line-stream-views-left".
        const QString frame = QStringLiteral("face-line-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        QCOMPARE(badgeDrawnExpired(shown, frame), expired);
    }

    // A paid renewal, tapped through its prompt: the face shows the new
    // expiry at once, valid again, and the row holds the same.
    void renewalShowsTheNewExpiryAtOnce()
    {
        const QList<QPair<QString, QString>> common{{"token", m_token}, {"version", "1.1.58"}, {"platform", "Android"}};
        const auto rent = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/purchase/11/%1.xml?api=1.1").arg(m_uid),
            QList<QPair<QString, QString>>{{"id", "1"}, {"type", "0"}, {"fileType", "mp4"},
                                           {"spaceAvailable", "100000000000"}} + common).body);
        // Also guards the next line, which reads through the parsed answer.
        QVERIFY(rent && rent->isSuccess());
        const QString purchase = rent->text(QStringLiteral("movie/ActivePurchase/id"));
        // The purchase is expired on the service as well, to match the past date seeded in the
        // local row.
        m_service->control(QStringLiteral("expire"), {{"purchase_id", purchase}});
        Database::Row row = finished(1, QStringLiteral("Rent"), QStringLiteral("2001-01-01 00:00:00"));
        // Product 11 is the one bought above; with the purchase id, it ties the local row to a
        // purchase the service knows.
        row.insert("movie_product_id", "11");
        row.insert("purchase_id", purchase);
        seed({row});
        openTheBox();
        DownloadTileBox *rental = tile(0);
        QVERIFY(rental);
        QTRY_VERIFY_WITH_TIMEOUT(rental->item(), 15000);
        QVERIFY(saysExpired(rental));
        QVERIFY(badgeDrawnExpired(rental, QStringLiteral("face-before-renewal")));

        WindowInput::tap(window(), Elements::find(rental->item(), QStringLiteral("renewButton")));
        QQuickItem *prompt = root().element(Box::PromptBox);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBox), 15000);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Renew Subscription"));
        WindowInput::tap(window(), Elements::find(prompt, QStringLiteral("confirm")));
        QQuickItem *alert = root().element(Box::AlertBox);
        // The alert's title is the signal that the renewal is through. Everything after it is read
        // without waiting, so the row and the face must be updated before the alert appears.
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(alert, QStringLiteral("title")), QStringLiteral("Subscription Renewal"),
                                  15000);
        const QString renewed = downloads().database().listMovies().value(0).value("expires").toString();
        QVERIFY(DownloadTileBox::parseDatetime(renewed) > QDateTime::currentDateTime());
        // The line must carry the row's own text unchanged, not merely some later date.
        QCOMPARE(Elements::text(rental->item(), QStringLiteral("Expiry")), QStringLiteral("Expires: ") + renewed);
        QVERIFY(!saysExpired(rental));
        // Renew rests again; Delete acts on every movie.
        QCOMPARE(buttonLooks(rental), QStringLiteral("look 1/look 1"));
        keptFrame(window(), QStringLiteral("face-renewed-alert"));
        // The alert is put away before the next frame is taken, so that it can't cover the badge
        // being measured.
        root().overlays().HideAlert();
        QVERIFY(!badgeDrawnExpired(rental, QStringLiteral("face-after-renewal")));
        // The negated badge check above would also pass for a hidden badge, so the look is checked
        // by itself.
        QCOMPARE(Elements::find(rental->item(), QStringLiteral("Complete"))->state(), QStringLiteral("look 2"));
    }
};

// The tests show a window and so need the GUI application this macro creates; QTEST_GUILESS_MAIN
// would give only a core one.
QTEST_MAIN(FaceTest)
#include "tst_owned_tile_face.moc"
