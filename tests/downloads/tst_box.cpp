/*
 * Runs the downloads box in a whole app against the development service and checks what the tiles
 * show, what the database rows hold and which bytes land on disk. A case writes its rows, files
 * and service faults first and then starts the app, because building the box from the rows is what
 * starts the automatic downloads. It then acts by emitting the buttons' tapped signals or calling
 * Downloads, waits in the event loop for an engine to complete or pause, and compares tile, row
 * and file. The service outlives a case, so init clears its faults and makes a new harness before
 * each one. The default retry waits are static and outlast a case too, so a case that changes them
 * puts them back.
 */
#include "ServiceSuite.h"
#include "ManualRetryClock.h"
#include "MediaPattern.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "api/ServiceAnswer.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/TapButton.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"
#include "platform/AppLifecycle.h"
#include "player/Player.h"

#include <QtTest>
#include <csignal>
#include <tuple>
#include <sys/resource.h>

// The downloads box in a whole app against the development service.
class BoxTest : public ServiceSuite
{
    Q_OBJECT

    using List = DownloadsBox::List;

    // Rows written before the app starts, as a previous run left them.
    void seed(const std::function<void(Database &)> &fill)
    {
        // The connection lives only in this scope, so it is gone again before the caller starts
        // the app on the same file. A failed QVERIFY returns from this helper alone: the rows are
        // then not written, and the calling test still runs on with its failure recorded.
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.createDownloadTables();
        fill(db);
    }
    // Movie rows written before the app starts, as a previous run left them.
    void seedMovies(const Database::Rows &rows)
    {
        // Rows go in one by one in the order given. The box lists the newest first, so with movies
        // 1 and 2 given in that order, tile 0 is movie 2 and tile 1 is movie 1.
        seed([&](Database &db) {
            for (const Database::Row &row : rows)
                db.insertMovie(row);
        });
    }
    // A row with some of its values set otherwise.
    static Database::Row changed(Database::Row row, const Database::Row &changes)
    {
        // Inserting under a key that is already there replaces its value, and the row is a copy,
        // so the caller's base row stays as it was. For example, changing only "expires" on
        // movie(1, "Rent", 0) keeps its 0 of 5 views and its file name.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        return row;
    }
    static Database::Row movie(int n, const QString &type, int automatic, const QString &url = {})
    {
        // The defaults describe a movie that may be watched and has no bytes yet: it expires in
        // 2099 and has 0 of 5 views used. With automatic 1 the tile downloads as soon as the box
        // is built; with 0 it waits for a tap. Tests of expiry or resuming change single values
        // through changed().
        return {{"id", n}, {"movie_product_id", QString::number(n)}, {"title", QStringLiteral("Movie %1").arg(n)},
                {"fileName", QStringLiteral("movie-%1.mp4").arg(n)}, {"downloadUrl", url},
                {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5}, {"purchaseType", type},
                {"purchase_id", "1"}, {"automatic_download", automatic}, {"totalBytesLoaded", 0},
                {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}};
    }
    // Rows of a music video and a trailer whose download never ran.
    static Database::Row freshMusicVideo(const QString &url)
    {
        // Zero counts and isComplete 0 make the engine begin at the first byte. There is no
        // automatic flag as in a movie row: music videos and trailers start at the build by
        // themselves.
        return {{"music_id", "3"}, {"title", "M"}, {"fileName", "music-3.mp4"}, {"downloadUrl", url},
                {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}};
    }
    static Database::Row freshTrailer(const QString &url, const QString &fileName)
    {
        // The file name is a parameter because one test uses a name without an extension, and the
        // bytes must still end up under exactly that name.
        return {{"movie_product_id", "8"}, {"title", "T"}, {"fileName", fileName}, {"downloadUrl", url},
                {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}};
    }
    // One fresh download of size bytes in the list: a movie, a music video or a trailer.
    void seedOneFresh(List list, qint64 size)
    {
        // Whichever list is chosen, the item downloads at the build without a tap. For the movie
        // that takes the automatic value 1; with 0 it would stay idle, and a test waiting for its
        // engine would run into the timeout.
        seed([&](Database &db) {
            if (list == List::Movies)
                db.insertMovie(movie(1, "Rent", 1, media(size)));
            else if (list == List::Music)
                db.insertMusicVideo(freshMusicVideo(media(size)));
            else
                db.insertTrailer(freshTrailer(media(size), "trailer-8.mp4"));
        });
    }
    Downloads &downloads() { return m_app->root().downloads(); }
    // One fresh item whose download at the build is refused at once (HTTP
    // 503), so that a test's tap makes the next request, with no fault left;
    // null when the tile did not come to rest.
    DownloadTile *refusedAtTheBuild(List list, qint64 size)
    {
        // The order matters: the row and the fault must both be in place before the app starts,
        // since the build sends the request at once. A fault set after the start could miss that
        // request and let the file through.
        seedOneFresh(list, size);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("http-status"), QStringLiteral("503"));
        m_app->start();
        DownloadTile *tile = tiles(list).value(0);
        // The pause is the sign that the refusal has arrived. Going on earlier would let the
        // caller's tap meet a download that still runs instead of one that has stopped.
        if (!tile || !QTest::qWaitFor([&] { return tile->engine().isPaused; }, 30000))
            return nullptr;
        // A refused movie raises an alert, a refused trailer or music video does not. Hiding it
        // gives all three lists the same start, so an alert seen later belongs to the caller's
        // tap.
        m_app->root().overlays().HideAlert();
        m_service->clearFaults();
        return tile;
    }

    // The test user rents movie 1 (product 11) at the service.
    struct Rental
    {
        // The token and uid come from the login, the purchase id from the answer to the rental.
        // The purchase stays empty when either step fails, so callers need to check that one field
        // only.
        QString token;
        QString uid;
        QString purchase;
    };
    Rental rentAsTheTestUser()
    {
        // Sent along with the rental's own fields below; the + joins the two lists into one
        // request body.
        const QList<QPair<QString, QString>> common{{"version", "1.1.58"}, {"platform", "Android"}};
        const DevService::Login login = m_service->logIn();
        // Without a login there is nothing to rent with, so all three fields go back empty and the
        // caller's check of the purchase fails.
        if (!login.isValid())
            return {};
        Rental rental{login.token, login.uid, {}};
        const auto rent = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/purchase/11/%1.xml?api=1.1").arg(rental.uid),
            QList<QPair<QString, QString>>{{"token", rental.token}, {"id", "1"}, {"type", "0"}, {"fileType", "mp4"},
                                           {"spaceAvailable", "100000000000"}} + common).body);
        // An answer can parse and still be a refusal, so the id is taken only from one that
        // reports success.
        if (rent && rent->isSuccess())
            rental.purchase = rent->text(QStringLiteral("movie/ActivePurchase/id"));
        return rental;
    }
    // The app starts logged in as the rental's user.
    void storeLogin(const Rental &rental) { m_app->storeLogin(rental.token, rental.uid); }
    // Callers mostly take value(0), which gives a null pointer for an empty list where first()
    // would not be allowed. The list follows the order on screen, so index 0 is the tile in front.
    QList<DownloadTile *> tiles(List list) { return downloads().box().tiles(list); }
    // A tile's layout item exists only while the box is shown and the tile is
    // near the window of the list shown: the box is opened on the tile's list
    // (the tiles these tests look at are near its top).
    QQuickItem *itemOf(DownloadTile *tile)
    {
        // Looking at a tile has a side effect: it may open the box and switch it to another list.
        // Items of the list left behind go away then, so an item pointer must not be kept across a
        // call for a tile of another list; the tests ask again each time. A null tile gives a null
        // item.
        for (List list : {List::Movies, List::Trailers, List::Music}) {
            if (!tiles(list).contains(tile))
                continue;
            if (!downloads().isDownloadBoxOpen())
                downloads().ShowDownloadBox();
            // The list is switched only when it is not the one on screen, so repeated looks at the
            // same tile leave the box alone.
            if (!downloads().box().container(list)->isVisible())
                downloads().showList(list);
        }
        return tile ? tile->item() : nullptr;
    }
    // The size is part of the name, and the content depends on it alone: media(900) must match
    // generatedMedia(900) byte for byte. The name also lets a fault pick out single downloads by
    // the beginning of their number, as "media/gen-1" does for 1000001 but not for 2000000.
    QString media(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }
    // A file in the storage directory, as a previous run left it.
    bool writeFile(const QString &name, const QByteArray &bytes)
    {
        // Opening with WriteOnly empties a file that is already there. The result is true only if
        // the whole array was taken, so a short write counts as a failure.
        QFile file(m_app->dataDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // A granted purchase of movie n, whose media has size bytes.
    bool buy(int n, qint64 size)
    {
        // The first arg() puts n into every %1 at once, the second puts the address into %2. Movie
        // 2 thus becomes product 2, "Bought 2" and movie-2.mp4, which is the file name the tests
        // look for afterwards.
        const auto answer = ServiceAnswer::parse(
            QStringLiteral("<answer><movie><Movie><movie_id>%1</movie_id><movie_title>Bought %1</movie_title>"
                           "<download_filename>movie-%1.mp4</download_filename><download_url>%2</download_url></Movie>"
                           "<MovieProduct><id>%1</id><max_views>4</max_views></MovieProduct>"
                           "<ActivePurchase><id>7</id><views>0</views><expires>2099-01-01 00:00:00</expires>"
                           "</ActivePurchase><PurchaseType><name>Buy</name></PurchaseType></movie></answer>")
                .arg(n)
                .arg(media(size))
                .toUtf8());
        // An answer that does not parse gives false here without reaching the app; otherwise the
        // result is what the app says about adding the movie.
        return answer && downloads().addPurchasedMovie(answer->node(QStringLiteral("movie")));
    }

private slots:
    // Qt Test runs this slot once before all others. The remaining private slots are the test
    // cases and run in the order they are declared, each one whose name ends in _data feeding the
    // slot of the same name.
    void initTestCase()
    {
        // The failure cases here show a transfer's first break; the automatic
        // retries after one are turned on by the cases about them.
        DownloadEngine::setReconnectWaitsForNewEngines({});
        // This slot hides the one of the base class, so the base's set-up has to be called by
        // name. Without it the shared preparation of the suite would not run.
        ServiceSuite::initTestCase();
    }
    void init()
    {
        // Runs before each case and before each data row. A fault left by the case before would
        // otherwise break the next one's downloads. The new harness is not started here, because
        // the tests still have to put rows, files or a login into its data directory.
        m_service->clearFaults();
        m_app = std::make_unique<AppHarness>(m_service->base());
    }

    void freshInstallShowsEmptyMarkers()
    {
        // No rows are seeded, so all three lists are built empty.
        m_app->start();
        downloads().ShowDownloadBox();
        QVERIFY(downloads().isDownloadBoxOpen());
        QQuickItem *box = downloads().box().item();
        QVERIFY(Elements::isVisible(box, QStringLiteral("Blank")));
        // Only one list is on screen, but each one carries its own marker. The check therefore
        // asks whether the marker exists, not whether it is visible.
        for (List list : {List::Movies, List::Trailers, List::Music})
            QVERIFY(Elements::find(downloads().box().container(list), QStringLiteral("Empty")));
    }

    void gridsAndTabs()
    {
        // The counts are chosen to spill over the row ends: nine movies fill rows of 4, 4 and 1,
        // five trailers need a second row of four, and four music videos a second row of three.
        // None of them has an address, and the movies have automatic 0, as only the layout
        // matters.
        seed([](Database &db) {
            for (int n = 1; n <= 9; ++n)
                db.insertMovie(movie(n, "Buy", 0));
            for (int n = 1; n <= 4; ++n)
                db.insertMusicVideo({{"music_id", QString::number(n)}, {"title", "M"}, {"fileName", ""}});
            for (int n = 1; n <= 5; ++n)
                db.insertTrailer({{"movie_product_id", QString::number(n)}, {"title", "T"}, {"fileName", ""}});
        });
        m_app->start();
        const QList<DownloadTile *> movies = tiles(List::Movies);
        QCOMPARE(movies.size(), 9);
        // Newest first.
        QCOMPARE(movies.first()->title, QStringLiteral("Movie 9"));
        // Trailers follow the same order as movies, so number 5, put in last, stands first.
        QCOMPARE(tiles(List::Trailers).first()->movie_product_id, QStringLiteral("5"));
        // Built hidden at start-up: the rows have their tiles, and not one
        // layout item is made before the box is first shown.
        for (List list : {List::Movies, List::Trailers, List::Music}) {
            // Tiles and layout items have separate lives. The tile holds the row's data and its
            // engine and exists from the build on, so a download can run with the box closed; its
            // item appears only when it is to be shown.
            QVERIFY(downloads().box().container(list)->childItems().isEmpty());
            for (DownloadTile *tile : tiles(list))
                QVERIFY(!tile->item());
        }

        downloads().ShowDownloadBox();
        QVERIFY(!Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")));
        // The box was built hidden at start-up; its scroller still knows how
        // tall the movies list is, or the lower rows could not be reached.
        QQuickItem *content = Elements::find(Elements::find(downloads().box().item(), QStringLiteral("ScrollUI")),
                                             QStringLiteral("Container"));
        // Nine movies at four to a row need three rows of 560 each, so the content is 1680 high.
        QCOMPARE(content->height(), 3 * 560.0);
        // Four to a row of 660.
        QCOMPARE(itemOf(movies.at(3))->position(), QPointF(495, 0));
        // Index 4 is the first tile of the second row, hence x 0 and y 560. Index 8 starts the
        // third row at 2 * 560 = 1120. Within a row the tiles stand 660 / 4 = 165 apart, which
        // puts index 3 at 3 * 165 = 495.
        QCOMPARE(itemOf(movies.at(4))->position(), QPointF(0, 560));
        QCOMPARE(itemOf(movies.at(8))->position(), QPointF(0, 1120));
        QQuickItem *tabs = Elements::find(downloads().box().item(), QStringLiteral("DownloadTabs"));
        auto *trailersButton = Elements::find<TapButton>(tabs, QStringLiteral("my_trailers"));
        QVERIFY(trailersButton);
        // Emitting the signal runs the tap's handler directly, without mouse events, so its
        // effects can be checked on the next line.
        emit trailersButton->tapped();
        QVERIFY(downloads().box().container(List::Trailers)->isVisible());
        QVERIFY(!downloads().box().container(List::Movies)->isVisible());
        // The tab of the list on screen cannot be tapped again, while the others can; the bar's
        // look moves with the choice.
        QVERIFY(!trailersButton->isEnabled());
        QVERIFY(Elements::find(tabs, QStringLiteral("my_movies"))->isEnabled());
        QCOMPARE(Elements::find(tabs, QStringLiteral("positionBar"))->state(), QStringLiteral("look 2"));
        // Only the list shown has items.
        QVERIFY(downloads().box().container(List::Movies)->childItems().isEmpty());
        // Trailers use the same four columns as movies but rows of 330, so index 4 wraps to (0,
        // 330).
        QCOMPARE(itemOf(tiles(List::Trailers).at(3))->position(), QPointF(495, 0));
        QCOMPARE(itemOf(tiles(List::Trailers).at(4))->position(), QPointF(0, 330));
        // Music videos stand three to a row, 225 apart: index 2 is at 2 * 225 = 450, and index 3
        // already wraps to the second row at y 260. These two looks also switch the box to the
        // music list, which the checks after the Hide tap rely on.
        QCOMPARE(itemOf(tiles(List::Music).at(2))->position(), QPointF(450, 0));
        QCOMPARE(itemOf(tiles(List::Music).at(3))->position(), QPointF(0, 260));

        emit Elements::find<TapButton>(downloads().box().item(), QStringLiteral("Hide"))->tapped();
        QVERIFY(!downloads().isDownloadBoxOpen());
        QCOMPARE(Elements::find(downloads().box().item(), QStringLiteral("BG"))->height(), 200.0);
        // A hidden box holds no items; its tiles stay.
        QVERIFY(downloads().box().container(List::Music)->childItems().isEmpty());
        QCOMPARE(tiles(List::Music).size(), 4);
    }

    void grantedMovieDownloadsByItselfAndCompletes()
    {
        // The size is well above the trailer's 900 bytes, so one long and one tiny download run
        // side by side.
        const qint64 size = 1200000;
        // The trailer's stored counts are the text "x" and a null value. Neither is a number of
        // bytes, so its download has to begin at zero and must not hold up the movie beside it.
        seed([&](Database &db) {
            db.insertMovie(movie(1, "Rent", 1, media(size)));
            db.insertTrailer({{"movie_product_id", "8"}, {"title", "T"}, {"fileName", "trailer-8.mp4"},
                              {"downloadUrl", media(900)}, {"totalBytesLoaded", "x"}, {"fileSize", QVariant()}});
        });
        m_app->start();
        DownloadTile *tile = tiles(List::Movies).value(0);
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        QVERIFY(tile && trailer);
        // Both must be done before the lifecycle is checked: while one still runs, the device has
        // to stay awake and the app alive in the background.
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isComplete && trailer->engine().isComplete; }, 30000));
        // Downloading kept the device awake and the app running in the
        // background; the completions switch both off.
        QVERIFY(m_app->lifecycle().backgroundRequested);
        // backgroundRequested remembers that the request was once made, while these two tell the
        // present state. Together they show that the switches went on and came off again.
        QVERIFY(!m_app->lifecycle().keepAwake);
        QVERIFY(!m_app->lifecycle().runInBackground);
        downloads().ShowDownloadBox();
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == generatedMedia(size));
        QVERIFY(fileBytes(m_app->dataDir() + "/trailer-8.mp4") == generatedMedia(900));
        // The row must agree with the file, as the next start builds the tile from the row alone.
        const Database::Row row = downloads().database().listMovies().value(0);
        QCOMPARE(row.value("isComplete").toInt(), 1);
        QCOMPARE(row.value("totalBytesLoaded").toLongLong(), size);
        QVERIFY(!Elements::isVisible(itemOf(tile), QStringLiteral("Progress")));
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("Complete"))->state(), QStringLiteral("look 2"));
        QCOMPARE(Elements::find(itemOf(trailer), QStringLiteral("Complete"))->state(), QStringLiteral("look 2"));
    }

    // Counts that are no byte count at all (text, infinite, negative, missing)
    // start the file again from zero instead of resuming at a nonsense offset.
    void unreadableCountsStartAgainFromZero_data()
    {
        // The columns are QVariant so that text, numbers and a null value reach the row just as
        // written here, with no conversion by the test.
        QTest::addColumn<QVariant>("loaded");
        QTest::addColumn<QVariant>("size");
        // Each row spoils one of the two values and leaves the other plausible, such as 120 loaded
        // or a size of 900. That shows that one unreadable value is enough to start over.
        QTest::newRow("text") << QVariant("x") << QVariant(900);
        QTest::newRow("infinite count") << QVariant("inf") << QVariant(900);
        QTest::newRow("infinite size") << QVariant(120) << QVariant("inf");
        QTest::newRow("negative count") << QVariant(-120) << QVariant(900);
        QTest::newRow("missing size") << QVariant(120) << QVariant();
    }
    void unreadableCountsStartAgainFromZero()
    {
        QFETCH(QVariant, loaded);
        QFETCH(QVariant, size);
        seed([&](Database &db) {
            db.insertTrailer({{"movie_product_id", "8"}, {"title", "T"}, {"fileName", "trailer-8.mp4"},
                              {"downloadUrl", media(900)}, {"totalBytesLoaded", loaded}, {"fileSize", size}});
        });
        // A leftover file of 300 wrong bytes lies in the way. Had the engine resumed at 120 or
        // appended to the file, some of these x bytes would remain and the comparison with the
        // generated media would fail.
        QVERIFY(writeFile("trailer-8.mp4", QByteArray(300, 'x')));
        m_app->start();
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        QVERIFY(trailer);
        // Waiting for either ending lets a failed download end the wait at once instead of using
        // up the 30 seconds. The next line then tells which of the two it was.
        QVERIFY(QTest::qWaitFor([&] { return trailer->engine().isComplete || trailer->engine().isPaused; }, 30000));
        QVERIFY(trailer->engine().isComplete);
        QVERIFY(fileBytes(m_app->dataDir() + "/trailer-8.mp4") == generatedMedia(900));
        const Database::Row row = downloads().database().listTrailers().value(0);
        QCOMPARE(row.value("totalBytesLoaded").toLongLong(), 900);
        QCOMPARE(row.value("isComplete").toInt(), 1);
    }

    void leavingTheForegroundPausesAndARebuildResumes()
    {
        // Large enough that both downloads are still running when the app loses the foreground
        // right after the movie's first bytes.
        const qint64 size = 60000000;
        seed([&](Database &db) {
            db.insertMovie(movie(1, "Buy", 1, media(size)));
            db.insertMusicVideo({{"music_id", "3"}, {"title", "M"}, {"fileName", "music-3.mp4"},
                                 {"downloadUrl", media(size)}, {"totalBytesLoaded", 0}, {"fileSize", 0}});
        });
        m_app->start();
        const QList<DownloadTile *> running{tiles(List::Movies).value(0), tiles(List::Music).value(0)};
        QVERIFY(QTest::qWaitFor([&] { return running[0]->engine().totalBytesLoaded > 0; }, 30000));
        // The signal's handlers have finished when emit returns, so the tiles are checked without
        // going back to the event loop. Both must be paused, whether or not the music video has
        // received a byte yet.
        emit m_app->lifecycle().foregroundLost();
        for (DownloadTile *tile : running) {
            QVERIFY(tile->engine().isPaused);
            QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("PAUSED"));
        }
        const qint64 stored = downloads().database().listMovies().value(0).value("totalBytesLoaded").toLongLong();
        // The row and the file have to agree after a pause. A row that counted more than the file
        // holds would leave a gap on resuming, and one that counted less would fetch bytes twice.
        QCOMPARE(QFileInfo(m_app->dataDir() + "/movie-1.mp4").size(), stored);

        // This builds the tiles anew, so the pointers in running are not used from here on and the
        // movie's tile is looked up again.
        downloads().RefreshDownloadBox();
        DownloadTile *again = tiles(List::Movies).value(0);
        QVERIFY(again->engine().isDownloading);
        // No event loop has run since the rebuild, so the count is still the one read from the row
        // and shows where the download takes up again.
        QCOMPARE(again->engine().totalBytesLoaded, stored);
        QVERIFY(QTest::qWaitFor([&] { return again->engine().isComplete; }, 60000));
        // Only a file that is right in every byte proves that the part before the pause and the
        // part after it meet without gap or overlap.
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == generatedMedia(size));
    }

    // A purchase puts its tile in front of the box without a rebuild: the
    // download already running goes on untouched.
    void aPurchaseJoinsWithoutStoppingRunningDownloads()
    {
        // The running download must outlast the purchase, so it is large, while the bought movie
        // has just 900 bytes.
        const qint64 size = 60000000;
        seed([&](Database &db) { db.insertMovie(movie(1, "Buy", 1, media(size))); });
        m_app->start();
        DownloadTile *running = tiles(List::Movies).value(0);
        QVERIFY(running);
        QVERIFY(QTest::qWaitFor([&] { return running->engine().totalBytesLoaded > 0; }, 30000));
        QVERIFY(buy(2, 900));
        QVERIFY(downloads().isDownloadBoxOpen());
        QCOMPARE(tiles(List::Movies).size(), 2);
        DownloadTile *bought = tiles(List::Movies).first();
        QCOMPARE(bought->movie_product_id, QStringLiteral("2"));
        // The same pointer, now at index 1, shows that the tile was moved and not replaced. A
        // replaced tile would have a new engine, and the running transfer would have ended with
        // the old one.
        QCOMPARE(tiles(List::Movies).at(1), running);
        // Index 1 of the first row is one column of 165 to the right of where the tile stood
        // before the purchase.
        QCOMPARE(itemOf(running)->position(), QPointF(165, 0));
        QVERIFY(running->engine().isDownloading);
        QVERIFY(!running->engine().isPaused);
        QVERIFY(QTest::qWaitFor([&] { return bought->engine().isComplete && running->engine().isComplete; }, 60000));
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-2.mp4") == generatedMedia(900));
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == generatedMedia(size));
    }

    // Covers the step from no rows to one: the list's marker has to go, the first tile stands at
    // the origin, and the list grows to one row of 560.
    void aFirstPurchaseReplacesTheEmptyMarker()
    {
        m_app->start();
        QVERIFY(Elements::find(downloads().box().container(List::Movies), QStringLiteral("Empty")));
        QVERIFY(buy(4, 900));
        QQuickItem *movies = downloads().box().container(List::Movies);
        QCOMPARE(tiles(List::Movies).size(), 1);
        QVERIFY(!Elements::find(movies, QStringLiteral("Empty")));
        QCOMPARE(itemOf(tiles(List::Movies).first())->position(), QPointF(0, 0));
        QCOMPARE(movies->height(), 560.0);
        QVERIFY(!Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")));
        QVERIFY(QTest::qWaitFor([&] { return tiles(List::Movies).first()->engine().isComplete; }, 30000));
    }

    void failureAlertsOnlyForAMovieTheTileStarted()
    {
        // Breaks the connection after 100 of the 900 bytes. The fault covers all media, so the
        // movie and the trailer fail in the same way and differ only in what they tell the user.
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drop"), QStringLiteral("100"));
        seed([&](Database &db) {
            db.insertMovie(movie(1, "Rent", 1, media(900)));
            db.insertTrailer({{"movie_product_id", "8"}, {"title", "T"}, {"fileName", "trailer-8.mp4"},
                              {"downloadUrl", media(900)}, {"totalBytesLoaded", 0}, {"fileSize", 0}});
        });
        m_app->start();
        DownloadTile *movieTile = tiles(List::Movies).value(0);
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        // Both have to be paused before the alert is read. An alert raised by the trailer would
        // then show up in the message, which must name the movie.
        QVERIFY(QTest::qWaitFor([&] { return movieTile->engine().isPaused && trailer->engine().isPaused; }, 30000));
        for (DownloadTile *tile : {movieTile, trailer}) {
            QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("INTERNET CONNECTIVITY LOST"));
            QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));
        }
        QQuickItem *alert = m_app->root().element(Box::AlertBox);
        QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("Download Failed."));
        QVERIFY(Elements::text(alert, QStringLiteral("message")).contains(QStringLiteral("<b>Movie 1</b>")));
    }

    // Downloads that take every connection a host allows, five of them never
    // answered and one broken off after its first bytes, as on a bad network:
    // the home request still reaches the service, and the app is not offline.
    void stalledAndBrokenDownloadsLeaveServiceCallsAlone()
    {
        // Faults are matched on the start of the path: "media/gen-1" meets sizes 1000001 to
        // 1000005, which are movies 1 to 5, and "media/gen-2" meets the 2000000 of movie 6. The
        // two faults on gen-2 work together, one delaying the answer and the other cutting it off.
        m_service->setFault(QStringLiteral("media/gen-1"), QStringLiteral("hang"));
        m_service->setFault(QStringLiteral("media/gen-2"), QStringLiteral("drop"), QStringLiteral("1000"));
        // The break comes once the start sequence's requests are all on their way.
        m_service->setFault(QStringLiteral("media/gen-2"), QStringLiteral("delay"), QStringLiteral("1500"));
        // Adding n gives each of the five hanging movies an address of its own, while all keep the
        // leading 1 that the fault looks for.
        seed([&](Database &db) {
            for (int n = 1; n <= 5; ++n)
                db.insertMovie(movie(n, "Rent", 1, media(1000000 + n)));
            db.insertMovie(movie(6, "Rent", 1, media(2000000)));
        });
        AppRoot &root = m_app->start();
        QVERIFY(m_app->waitForHome(30000));
        // A broken download alone must not be taken for a lost connection of the whole app.
        QVERIFY(root.navigation().current() != Screen::Offline);
        const QList<DownloadTile *> movies = tiles(List::Movies);
        QCOMPARE(movies.size(), 6);
        DownloadTile *broken = nullptr;
        // The tile is found by its title, so the test does not lean on the order of the list.
        for (DownloadTile *tile : movies) {
            if (tile->title == QStringLiteral("Movie 6"))
                broken = tile;
        }
        QVERIFY(broken);
        QVERIFY(QTest::qWaitFor([&] { return broken->engine().isPaused; }, 30000));
        for (DownloadTile *tile : movies) {
            // The five without an answer still count as downloading: the break of one transfer
            // must not pause its neighbours. The title is printed if one fails, as the loop alone
            // would not tell which.
            if (tile != broken)
                QVERIFY2(tile->engine().isDownloading && !tile->engine().isPaused, qPrintable(tile->title));
        }
    }

    // A write that fails because the files may grow no further (as on a full
    // disk) tells the user the device is out of space, not that the Internet
    // is gone; the row counts what the file holds.
    void fullDiskSaysTheDeviceIsOutOfSpace()
    {
        // Three times the limit set below, so the download is certain to run into it.
        const qint64 size = 6000000;
        seed([&](Database &db) { db.insertMovie(movie(1, "Rent", 1, media(size))); });
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default the system ends a process that writes past its file size limit by sending it
        // SIGXFSZ. With the signal ignored, the write fails with an error instead, and the engine
        // can report it.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit smaller = before;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        smaller.rlim_cur = 2000000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &smaller), 0);
        // The limit holds for the whole process and would break later tests. The guard also runs
        // when a failing check returns early, which plain lines at the end of the function would
        // not.
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, previousHandler);
        });
        m_app->start();
        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(tile);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isPaused; }, 30000));
        QCOMPARE(tile->engine().failure(), DownloadEngine::Failure::OutOfSpace);
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("DEVICE OUT OF SPACE"));
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));
        QQuickItem *alert = m_app->root().element(Box::AlertBox);
        QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("Download Failed."));
        QVERIFY(Elements::text(alert, QStringLiteral("message")).contains(QStringLiteral("out of space")));
        QVERIFY(!Elements::text(alert, QStringLiteral("message")).contains(QStringLiteral("Internet")));
        const qint64 stored = downloads().database().listMovies().value(0).value("totalBytesLoaded").toLongLong();
        // Some bytes must have arrived, and no more than the limit lets a file hold. The exact
        // number depends on how the data came in, so a range is checked.
        QVERIFY(stored > 0 && stored <= 2000000);
        // The file must be exactly the first stored bytes of the media, so that a later resume can
        // go on from that count.
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == generatedMedia(size).left(stored));
    }

    // A download that an earlier run began fails quietly when resumed; only
    // the error look and the status tell.
    void resumedMovieFailsWithoutAlert()
    {
        // The row says that 100 of 900 bytes are there from an earlier run, and the file written
        // next holds just those 100. Both are needed, since the row and the file have to agree for
        // a resume.
        seedMovies({changed(movie(1, "Rent", 1, media(900)),
                            {{"isOldDownload", 1}, {"totalBytesLoaded", 100}, {"fileSize", 900}})});
        QVERIFY(writeFile("movie-1.mp4", generatedMedia(900).left(100)));
        // Cuts the connection 50 bytes into the resumed transfer, before the remaining 800 are
        // through.
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drop"), QStringLiteral("50"));
        m_app->start();
        // Clears whatever alert the start may have shown, so the check after the failure speaks of
        // the download only.
        m_app->root().overlays().HideAlert();
        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(tile->engine().isDownloading);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isPaused; }, 30000));
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("INTERNET CONNECTIVITY LOST"));
        QVERIFY(!m_app->root().overlays().isShown(Box::AlertBox));
        // Even after a failed resume the row counts what is really in the file, so another try
        // starts at the right place.
        QCOMPARE(QFileInfo(m_app->dataDir() + "/movie-1.mp4").size(),
                 downloads().database().listMovies().value(0).value("totalBytesLoaded").toLongLong());
    }

    void refusedFileNameWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("outside the storage directory") << "../escaped.mp4";
        QTest::newRow("the settings file") << "norvi.conf";
    }
    void refusedFileNameWritesNothing()
    {
        QFETCH(QString, name);
        seedMovies({changed(movie(1, "Rent", 1, media(900)), {{"fileName", name}})});
        // The warning has to be announced before the start that triggers it. Qt Test also fails
        // the case if it never comes, so this line checks that the name was refused for the
        // expected reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a media file name")));
        m_app->start();
        // The movie is set to download automatically, so an idle engine here means that the name
        // stopped it before any request.
        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(!tile->engine().isDownloading);
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));
        // A bounded "nothing written within 50 ms": a refused name starts no
        // request, so no later event of the download follows.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(m_app->dataDir() + QLatin1Char('/') + name));
    }

    void expiryByPurchaseType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("expiresInSeconds");
        QTest::addColumn<int>("views");
        QTest::addColumn<int>("maxViews");
        QTest::addColumn<bool>("expired");
        // Each type is judged differently. A bought movie ignores both time and views, a rental
        // looks at the time only (99 of 5 views is still fine), and a stream ends by whichever
        // comes first, the time or the last view.
        QTest::newRow("bought, long past") << "Buy" << -86400 << 0 << 5 << false;
        QTest::newRow("rented, future") << "Rent" << 3600 << 99 << 5 << false;
        QTest::newRow("rented, past") << "Rent" << -60 << 0 << 5 << true;
        // The boundary counts as expired: the end has to lie in the future for the right to hold.
        QTest::newRow("rented, this second") << "Rent" << 0 << 0 << 5 << true;
        QTest::newRow("stream, 2 of 5") << "Stream" << 3600 << 2 << 5 << false;
        // The counts must be compared as numbers. Compared as text, "10" would sort before "9" and
        // the stream would seem to have a view left.
        QTest::newRow("stream, 10 of 9") << "Stream" << 3600 << 10 << 9 << true;
        QTest::newRow("stream, 5 of 5") << "Stream" << 3600 << 5 << 5 << true;
        QTest::newRow("stream, past") << "Stream" << -60 << 0 << 5 << true;
    }
    void expiryByPurchaseType()
    {
        QFETCH(QString, type);
        QFETCH(int, expiresInSeconds);
        QFETCH(int, views);
        QFETCH(int, maxViews);
        QFETCH(bool, expired);
        // Writes the time without leading zeros in month, day and hour, a form that parseDatetime
        // reads. Fractions of a second are dropped, so an offset of 0 gives a moment that is never
        // later than now.
        const QString expires = QDateTime::currentDateTime().addSecs(expiresInSeconds).toString("yyyy-M-d H:mm:ss");
        seedMovies({changed(movie(1, type, 0), {{"expires", expires}, {"views", views}, {"max_views", maxViews}})});
        m_app->start();
        downloads().ShowDownloadBox();
        // Movie tiles are DownloadTileBox objects, and the cast gives access to the expiry flag.
        auto *tile = static_cast<DownloadTileBox *>(tiles(List::Movies).value(0));
        QCOMPARE(tile->movie_has_expired, expired);
        // The button changes its look with the flag: look 3 when the right has ended, look 1 while
        // it holds.
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("renewButton"))->state(),
                 expired ? QStringLiteral("look 3") : QStringLiteral("look 1"));
        // A bought movie shows no expiry line at all, even when its row holds a date long past, as
        // in the first data row.
        QCOMPARE(Elements::isVisible(itemOf(tile), QStringLiteral("Expiry")), type != QLatin1String("Buy"));
        if (type == QLatin1String("Stream"))
            QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Views")),
                     QStringLiteral("Views: (%1/%2)").arg(views).arg(maxViews));
    }

    void homeFeedCopiesOnlyNewMovies()
    {
        // Movies 2 and 3 are in the database already, so of the feed below only movie 1 is new.
        seed([](Database &db) {
            db.insertMovie(movie(2, "Buy", 0));
            db.insertMovie(movie(3, "Buy", 0));
        });
        m_app->start();
        QString xml = QStringLiteral("<answer><movieProducts>");
        // The feed names movie 1 twice. The second mention must not add a second row, so the count
        // has to end at 3 and not at 4.
        for (int n : {1, 2, 3, 1})
            xml += QStringLiteral("<movie><Movie><movie_id>%1</movie_id><movie_title>Feed %1</movie_title>"
                                  "<download_filename>feed-%1.mp4</download_filename></Movie>"
                                  "<MovieProduct><id>%1</id><max_views>4</max_views></MovieProduct>"
                                  "<ActivePurchase><purchase_id>00%1</purchase_id><views>0</views>"
                                  "<expires>2099-01-01 00:00:00</expires></ActivePurchase>"
                                  "<PurchaseType><name>Rent</name></PurchaseType></movie>").arg(n);
        xml += QStringLiteral("</movieProducts></answer>");
        const auto answer = ServiceAnswer::parse(xml.toUtf8());
        QVERIFY(answer);
        const QList<XmlNode> movies = answer->childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie"));

        downloads().ShowDownloadBox();
        // Hides the movies list on purpose, so the later check proves that the sync itself brings
        // it back.
        downloads().HideDownloadMovieContainer();
        QPointer<QQuickItem> before = downloads().box().container(List::Movies);
        // The tiles are remembered by pointer, so the comparison after the sync tells tiles that
        // were moved from tiles that were built again.
        const QList<DownloadTile *> kept = tiles(List::Movies);
        downloads().SyncPrevDownloads(movies);
        QCOMPARE(downloads().database().GetMovieDownloadsNum(), 3);
        // The new movie's tile goes in front; the tiles there already stay,
        // moved one place on.
        QCOMPARE(tiles(List::Movies).size(), 3);
        QCOMPARE(tiles(List::Movies).first()->movie_product_id, QStringLiteral("1"));
        QCOMPARE(tiles(List::Movies).mid(1), kept);
        QCOMPARE(itemOf(kept.first())->position(), QPointF(165, 0));
        // The box shows the movies, and the tab bar says so.
        QVERIFY(downloads().box().container(List::Movies)->isVisible());
        QCOMPARE(downloads().box().selectedTab(), List::Movies);
        QQuickItem *tabs = Elements::find(downloads().box().item(), QStringLiteral("DownloadTabs"));
        QVERIFY(Elements::find(tabs, QStringLiteral("my_trailers"))->isEnabled());
        QVERIFY(!Elements::find(tabs, QStringLiteral("my_movies"))->isEnabled());
        const Database::Row added = downloads().database().listMovies().value(0);
        // The id "001" keeps its zeros, which means it is carried as text all the way. Read as a
        // number it would come back as 1.
        QCOMPARE(added.value("purchase_id").toString(), QStringLiteral("001"));
        // Movies copied from the feed are listed but not fetched, unlike purchases made in the
        // app; the idle engine below follows from this.
        QCOMPARE(added.value("automatic_download").toInt(), 0);
        // A listed row that was never downloaded here stays idle.
        QVERIFY(!tiles(List::Movies).value(0)->engine().isDownloading);

        // The same feed once more brings nothing new. The row count stays, and the container must
        // be the very same item, so the list was not rebuilt for nothing.
        before = downloads().box().container(List::Movies);
        downloads().SyncPrevDownloads(movies);
        QCOMPARE(downloads().database().GetMovieDownloadsNum(), 3);
        QCOMPARE(downloads().box().container(List::Movies), before.data());
    }

    void deletingATrailerWhileItDownloads()
    {
        // A large file keeps the trailer loading while it is deleted, so the test covers removal
        // with a transfer in progress.
        seed([&](Database &db) {
            db.insertTrailer({{"movie_product_id", "8"}, {"title", "T"}, {"fileName", "trailer-8.mp4"},
                              {"downloadUrl", media(60000000)}, {"totalBytesLoaded", 0}, {"fileSize", 0}});
        });
        m_app->start();
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        QVERIFY(QTest::qWaitFor([&] { return trailer->engine().totalBytesLoaded > 0; }, 30000));
        auto *button = Elements::find<TapButton>(itemOf(trailer), QStringLiteral("DeleteTrailer"));
        // The tap only asks. The row and the file go when the prompt is confirmed, and they are
        // checked directly after that signal.
        emit button->tapped();
        QQuickItem *prompt = m_app->root().element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("message")), QStringLiteral("Are you sure you want to delete T trailer?"));
        emit Elements::find<TapButton>(prompt, QStringLiteral("confirm"))->tapped();
        QVERIFY(!QFile::exists(m_app->dataDir() + "/trailer-8.mp4"));
        QCOMPARE(downloads().database().CheckIfTrailerExist("8"), 0);
        // The tile is gone as well, so the trailer pointer must not be used from here on. The box
        // stays on the trailers list although it is now empty.
        QCOMPARE(tiles(List::Trailers).size(), 0);
        QVERIFY(downloads().box().container(List::Trailers)->isVisible());
        QCOMPARE(downloads().box().selectedTab(), List::Trailers);
        // A bounded "nothing written again within 50 ms": the deleted
        // download's reply is gone, so no later event of it follows.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(m_app->dataDir() + "/trailer-8.mp4"));
    }

    void expiredMovieButtons()
    {
        seedMovies({changed(movie(1, "Rent", 0), {{"expires", "2001-01-01 00:00:00"}}),
                    changed(movie(2, "Buy", 0), {{"expires", "2001-01-01 00:00:00"}})});
        m_app->start();
        Overlays &overlays = m_app->root().overlays();
        // Newest first: movie 2, the bought one, is tile 0, and movie 1, the rental, is tile 1.
        // Both have dates long past, so only the purchase type makes them differ.
        DownloadTile *boughtTile = tiles(List::Movies).value(0);
        DownloadTile *rentedTile = tiles(List::Movies).value(1);

        // A bought movie is never renewed (its Renew is not shown and does
        // nothing), but it may be deleted, after a question.
        QVERIFY(!Elements::isVisible(itemOf(boughtTile), QStringLiteral("renewButton")));
        // The button is hidden, but its signal can still be emitted. This checks the handler
        // itself and not just the missing button.
        emit Elements::find<TapButton>(itemOf(boughtTile), QStringLiteral("renewButton"))->tapped();
        QVERIFY(!overlays.isShown(Box::PromptBox));
        QVERIFY(!overlays.isShown(Box::loginModal));
        emit Elements::find<TapButton>(itemOf(boughtTile), QStringLiteral("DeleteMovieBtn"))->tapped();
        QVERIFY(overlays.isShown(Box::PromptBox));
        QCOMPARE(Elements::text(m_app->root().element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Delete"));
        // Closes the question without confirming it, after which the row must still be there.
        overlays.HidePrompt();
        QCOMPARE(downloads().database().CheckIfMovieExist("2"), 1);

        // A tap on an expired rental explains the state in an alert instead of starting a download
        // or the player.
        emit Elements::find<TapButton>(itemOf(rentedTile), QStringLiteral("movieActionButton"))->tapped();
        QCOMPARE(Elements::text(m_app->root().element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Movie Expired."));
        overlays.HideAlert();

        // Without a login token the renewal opens the login form and asks nothing.
        m_app->root().session().setToken(std::nullopt);
        emit Elements::find<TapButton>(itemOf(rentedTile), QStringLiteral("renewButton"))->tapped();
        QVERIFY(overlays.isShown(Box::loginModal));
        overlays.HideLoginModal();

        emit Elements::find<TapButton>(itemOf(rentedTile), QStringLiteral("DeleteMovieBtn"))->tapped();
        QCOMPARE(Elements::text(m_app->root().element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Delete"));
        emit Elements::find<TapButton>(m_app->root().element(Box::PromptBox), QStringLiteral("confirm"))->tapped();
        QCOMPARE(downloads().database().CheckIfMovieExist("1"), 0);
        // Only the rental is removed. The bought movie's tile stays, and the box remains open.
        QCOMPARE(tiles(List::Movies).size(), 1);
        QVERIFY(downloads().isDownloadBoxOpen());
    }

    // A stream's last counted viewing ends its right to watch at once, while
    // the box is open: Renew and Delete act, and a tap no longer plays it.
    void streamExpiresAtItsLastCountedViewing()
    {
        // Starts at 1 of 3 views, so one more view is still allowed and the one after it is the
        // last.
        seedMovies({changed(movie(1, "Stream", 0), {{"views", 1}, {"max_views", 3}})});
        m_app->start();
        auto *tile = static_cast<DownloadTileBox *>(tiles(List::Movies).value(0));
        QVERIFY(tile);
        // Gives the two button looks as one string, "renew/delete". The item is looked up on each
        // call, so the answer is always the present state.
        const auto looks = [&] {
            return Elements::find(itemOf(tile), QStringLiteral("renewButton"))->state() + QLatin1Char('/')
                   + Elements::find(itemOf(tile), QStringLiteral("DeleteMovieBtn"))->state();
        };
        // Delete acts all along; Renew only once the right has ended.
        QCOMPARE(looks(), QStringLiteral("look 1/look 1"));
        // Counted as the player counts a stream watched to its end.
        downloads().MovieViewed(QStringLiteral("1"));
        // 2 of 3 used, so one viewing is left and the right holds.
        QVERIFY(!tile->movie_has_expired);
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Views")), QStringLiteral("Views: (2/3)"));
        downloads().MovieViewed(QStringLiteral("1"));
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Views")), QStringLiteral("Views: (3/3)"));
        // 3 of 3 used. The flag turns without a rebuild or a tap, directly from the count.
        QVERIFY(tile->movie_has_expired);
        QCOMPARE(looks(), QStringLiteral("look 3/look 1"));

        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("movieActionButton"))->tapped();
        QVERIFY(m_app->root().overlays().isShown(Box::AlertBox));
        QCOMPARE(Elements::text(m_app->root().element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Movie Expired."));
        QVERIFY(!m_app->root().player().videoPlayer());
        // The refused tap must not count as a viewing, so the row stays at 3.
        QCOMPARE(downloads().database().listMovies().value(0).value("views").toLongLong(), 3);
        m_app->root().overlays().HideAlert();

        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("DeleteMovieBtn"))->tapped();
        QCOMPARE(Elements::text(m_app->root().element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Delete"));
    }

    // The right to watch is judged again on every tap: a rental or a stream
    // whose time ran out while the box was open turns expired at the tap.
    void tapJudgesTheRightToWatchAgain_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("complete rental") << "Rent";
        QTest::newRow("stream") << "Stream";
    }
    void tapJudgesTheRightToWatchAgain()
    {
        QFETCH(QString, type);
        // Two seconds leave time to start the app and to see the tile while it is still valid.
        const QDateTime end = QDateTime::currentDateTime().addSecs(2);
        // A complete row with all 900 bytes, together with the file written next, means that no
        // download takes part and only the expiry is tested.
        seedMovies({changed(movie(1, type, 1), {{"expires", end.toString("yyyy-M-d H:mm:ss")}, {"isComplete", 1},
                                                {"totalBytesLoaded", 900}, {"fileSize", 900}})});
        QVERIFY(writeFile("movie-1.mp4", generatedMedia(900)));
        m_app->start();
        auto *tile = static_cast<DownloadTileBox *>(tiles(List::Movies).value(0));
        QVERIFY(tile);
        // Opens the box, so the right runs out while the tile is on screen.
        QVERIFY(itemOf(tile));
        QVERIFY(!tile->movie_has_expired);
        // Its time running out turns it expired by itself, with the box open.
        QTRY_VERIFY_WITH_TIMEOUT(tile->movie_has_expired, 10000);
        // The stored time has whole seconds only. If end is 12:00:07.350, the row says 12:00:07,
        // and the subtraction gives that same moment; the flag must not have turned before it.
        QVERIFY(QDateTime::currentDateTime() >= end.addMSecs(-end.time().msec()));
        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("movieActionButton"))->tapped();
        QCOMPARE(Elements::text(m_app->root().element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Movie Expired."));
        QVERIFY(tile->movie_has_expired);
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("renewButton"))->state(), QStringLiteral("look 3"));
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("DeleteMovieBtn"))->state(), QStringLiteral("look 1"));
        QVERIFY(!m_app->root().player().videoPlayer());
        // A tap on an expired movie plays nothing, so no view is counted.
        QCOMPARE(downloads().database().listMovies().value(0).value("views").toLongLong(), 0);
    }

    // What a failed download says follows its cause: a server that answered
    // without the file is no lost connection. Trailers and music videos tell
    // it on the tile only; a movie the tile started also alerts.
    void failureTextFollowsTheCause_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("alertSays");   // empty: no alert
        const QString server = QStringLiteral("DOWNLOAD FAILED");
        const QString lost = QStringLiteral("INTERNET CONNECTIVITY LOST");
        const QString quiet = QStringLiteral("THE SERVER STOPPED SENDING THIS DOWNLOAD — TAP TO RETRY");
        // The lists travel through the table as plain numbers and are turned back with List(list),
        // since a test column needs a type known to Qt's meta-type system.
        const int trailers = int(List::Trailers), music = int(List::Music), movies = int(List::Movies);
        // Trailers and music videos share the same five causes and differ only in the button that
        // starts them. addRow builds names such as "trailer, HTTP 500".
        for (const auto &[list, button, name] : {std::tuple{trailers, "StartPlayer", "trailer"},
                                                 std::tuple{music, "playMusicVideo", "music video"}}) {
            QTest::addRow("%s, HTTP 500", name) << list << button << "http-status" << "500" << server << "";
            QTest::addRow("%s, HTTP 404", name) << list << button << "http-status" << "404" << server << "";
            QTest::addRow("%s, error page", name) << list << button << "error-page" << "" << server << "";
            QTest::addRow("%s, stall", name) << list << button << "stall" << "20000" << quiet << "";
            QTest::addRow("%s, connection drop", name) << list << button << "drop" << "20000" << lost << "";
        }
        // Movies get rows of their own because they alone expect an alert, and its text differs
        // with the cause just as the status does.
        QTest::newRow("movie, HTTP 500") << movies << "movieActionButton" << "http-status" << "500" << server
                                         << "the server had a problem";
        QTest::newRow("movie, connection drop") << movies << "movieActionButton" << "drop" << "20000" << lost
                                                << "Check your Internet connectivity";
        QTest::newRow("movie, stall") << movies << "movieActionButton" << "stall" << "20000" << quiet
                                      << "the server stopped sending it";
    }
    void failureTextFollowsTheCause()
    {
        QFETCH(int, list);
        QFETCH(QString, button);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, status);
        QFETCH(QString, alertSays);
        // The tap's retry meets the case's fault, with a short stall limit on
        // its engine.
        DownloadTile *tile = refusedAtTheBuild(List(list), 300000);
        QVERIFY(tile);
        m_service->setFault(QStringLiteral("media/"), kind, value);
        // The limit belongs to this engine, which exists only once the app has built the tile. It
        // has to be set before the tap to cut the wait in the stall rows short.
        tile->engine().setStallTimeout(1000);
        // Created before the tap so that no signal is missed. The wait goes by the signal, because
        // the engine was already paused by the first refusal before the tap.
        QSignalSpy failed(&tile->engine(), &DownloadEngine::failed);
        emit Elements::find<TapButton>(itemOf(tile), button)->tapped();
        QVERIFY(tile->engine().isDownloading);
        QVERIFY(QTest::qWaitFor([&] { return failed.size() > 0; }, 30000));
        QVERIFY(tile->engine().isPaused);
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), status);
        // The longest status has to fit on the tile; a cut text would lose the hint to tap.
        QVERIFY(!Elements::find(itemOf(tile), QStringLiteral("statusShown"))->property("truncated").toBool());
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));
        Overlays &overlays = m_app->root().overlays();
        // Expected only where the table gives a text. As the helper hid the earlier alert, one
        // seen here comes from this failure.
        QCOMPARE(overlays.isShown(Box::AlertBox), !alertSays.isEmpty());
        if (!alertSays.isEmpty()) {
            QQuickItem *alert = m_app->root().element(Box::AlertBox);
            QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("Download Failed."));
            QVERIFY(Elements::text(alert, QStringLiteral("message")).contains(alertSays));
        }
    }

    // While the engine waits to ask again, the tile says why and that it will
    // (a server that went quiet, or a connection that broke off); once the
    // retry is out it says it reconnects until bytes come again. Each kind
    // of tile.
    void tileTellsItsRetries_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("waitSays");
        const QString reconnecting = QStringLiteral("RECONNECTING…");
        const QString quiet = QStringLiteral("THE SERVER STOPPED SENDING THIS DOWNLOAD; IT WILL TRY AGAIN");
        const int trailers = int(List::Trailers), music = int(List::Music), movies = int(List::Movies);
        for (const auto &[list, button, name] : {std::tuple{trailers, "StartPlayer", "trailer"},
                                                 std::tuple{music, "playMusicVideo", "music video"},
                                                 std::tuple{movies, "movieActionButton", "movie"}}) {
            // A dropped connection says the same during the wait and after it, whereas a silent
            // server has a text of its own until the retry is sent.
            QTest::addRow("%s, connection dropped", name) << list << button << "drop" << reconnecting;
            QTest::addRow("%s, server stopped sending", name) << list << button << "stall" << quiet;
        }
    }
    void tileTellsItsRetries()
    {
        QFETCH(int, list);
        QFETCH(QString, button);
        QFETCH(QString, kind);
        QFETCH(QString, waitSays);
        // The tap's request meets the fault once, on an engine with a short
        // stall limit and a clock of ours.
        const qint64 size = 300000;
        DownloadTile *tile = refusedAtTheBuild(List(list), size);
        QVERIFY(tile);
        // With times set to 1 only the tap's request is broken, after 20000 bytes, and the retry
        // gets the rest. Without it the retry would break too and the download would fail.
        m_service->control(QStringLiteral("fault"), {{"path", "media/"}, {"kind", kind}, {"value", "20000"}, {"times", "1"}});
        DownloadEngine &engine = tile->engine();
        engine.setStallTimeout(1000);
        // One wait means one retry. The real length does not matter, as the clock put in below
        // decides when the wait is over.
        engine.setReconnectWaits({1000});
        // The engine takes ownership of the clock, so a reference is kept first; it is good for as
        // long as the engine keeps that clock.
        auto ownClock = std::make_unique<ManualRetryClock>();
        ManualRetryClock &clock = *ownClock;
        engine.setRetryClock(std::move(ownClock));
        emit Elements::find<TapButton>(itemOf(tile), button)->tapped();
        QVERIFY(QTest::qWaitFor([&] { return clock.isWaiting() || engine.isPaused; }, 30000));
        // The wait above also ends on a pause, so this line tells a planned retry from a final
        // failure.
        QVERIFY(clock.isWaiting());
        // Waiting for a retry still counts as downloading, which is why the bar shows "running"
        // and not "error".
        QVERIFY(engine.isDownloading);
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), waitSays);
        QVERIFY(!Elements::find(itemOf(tile), QStringLiteral("statusShown"))->property("truncated").toBool());
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("running"));
        // Ends the wait by hand. The status is read before the event loop runs again, so no byte
        // can have arrived and the tile must still say that it reconnects.
        clock.elapse();
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("RECONNECTING…"));
        QVERIFY(QTest::qWaitFor([&] { return engine.isComplete || engine.isPaused; }, 30000));
        QVERIFY(engine.isComplete);
        // The first 20000 bytes and the retry's part have to join without a seam.
        QVERIFY(fileBytes(m_app->dataDir() + QLatin1Char('/') + tile->fileName) == generatedMedia(size));
    }

    // A download whose connection breaks off goes on by itself: the tile shows
    // it still downloads while the engine waits to ask again, and the file ends
    // byte-identical with no tap. When every retry breaks off before a byte,
    // the tile shows the lost connection, and a tap resumes it.
    void brokenDownloadGoesOnWithoutATap_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("times");   // empty: every request
        const int trailers = int(List::Trailers), music = int(List::Music), movies = int(List::Movies);
        for (const auto &[list, button, name] : {std::tuple{trailers, "StartPlayer", "trailer"},
                                                 std::tuple{music, "playMusicVideo", "music video"},
                                                 std::tuple{movies, "movieActionButton", "movie"}}) {
            QTest::addRow("%s, dropped once", name) << list << button << "1";
            QTest::addRow("%s, dropped every time", name) << list << button << "";
        }
    }
    void brokenDownloadGoesOnWithoutATap()
    {
        QFETCH(int, list);
        QFETCH(QString, button);
        QFETCH(QString, times);
        const qint64 size = 2000000;
        seedOneFresh(List(list), size);
        // Dropping at 0 breaks each request before its first byte, so no try makes any progress.
        QList<QPair<QString, QString>> fault{{"path", "media/"}, {"kind", "drop"}, {"value", "0"}};
        if (!times.isEmpty())
            fault.append({"times", times});
        m_service->control(QStringLiteral("fault"), fault);
        // Has to come before the start: the value applies to engines made afterwards, and the
        // build makes them. Three waits allow three retries.
        DownloadEngine::setReconnectWaitsForNewEngines({300, 300, 300});
        // The setting is static and would give the later tests retries that they do not expect.
        // The guard switches them off again even when a check fails early.
        const auto retriesOff = qScopeGuard([] { DownloadEngine::setReconnectWaitsForNewEngines({}); });
        m_app->start();
        DownloadTile *tile = tiles(List(list)).value(0);
        QVERIFY(tile);
        QSignalSpy failed(&tile->engine(), &DownloadEngine::failed);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isReconnecting(); }, 30000));
        QVERIFY(tile->engine().isDownloading);
        QVERIFY(Elements::text(itemOf(tile), QStringLiteral("Status")) != QStringLiteral("INTERNET CONNECTIVITY LOST"));
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("running"));
        const QString file = m_app->dataDir() + QLatin1Char('/') + tile->fileName;
        if (times.isEmpty()) {
            QVERIFY(QTest::qWaitFor([&] { return failed.size() > 0; }, 30000));
            QVERIFY(tile->engine().isPaused);
            // All three waits were used before the engine gave up, so the failure comes after the
            // first request and three more.
            QCOMPARE(tile->engine().reconnects(), 3);
            QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("INTERNET CONNECTIVITY LOST"));
            QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));
            // A movie's failure alerts, so the alert is put away and the faults are lifted before
            // the tap asks again.
            m_app->root().overlays().HideAlert();
            m_service->clearFaults();
            emit Elements::find<TapButton>(itemOf(tile), button)->tapped();
            QVERIFY(tile->engine().isDownloading);
        }
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isComplete; }, 30000));
        // A single break is never reported as a failure. In the other rows exactly one failure is
        // reported, after the last retry and not for every broken request.
        QCOMPARE(failed.size(), times.isEmpty() ? 1 : 0);
        QVERIFY(fileBytes(file) == generatedMedia(size));
    }

    void playingACompleteStreamCountsNothingButARentalCountsAView()
    {
        // The row is complete and the file holds all 900 bytes, so the tile is ready at the start
        // without any request.
        seedMovies({changed(movie(1, "Rent", 1), {{"isComplete", 1}, {"totalBytesLoaded", 900}, {"fileSize", 900}})});
        QVERIFY(writeFile("movie-1.mp4", generatedMedia(900)));
        m_app->start();
        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(tile->engine().isComplete);
        QVERIFY(!tile->engine().isDownloading);
        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("movieActionButton"))->tapped();
        // Playing the rental takes its count from 0 to 1 at the tap, and the share text for the
        // movie is prepared along with it.
        QCOMPARE(downloads().database().listMovies().value(0).value("views").toLongLong(), 1);
        QCOMPARE(m_app->root().screenState().share().messageCaption, QStringLiteral("Check out Movie 1 on zarnel."));
        QVERIFY(m_app->root().screenState().isShareVisible());
    }

    void trailerGrantAddsOnceAndAdoptsItsUser()
    {
        m_app->start();
        // The grant carries the trailer and, beside it, a user with store and wallet, so one
        // answer has to fill both the list and the session.
        const QString xml = QStringLiteral(
            "<answer><status>SUCCESS</status><movie><Movie><movie_id>8</movie_id><movie_title>T</movie_title>"
            "<movie_artwork>t.jpg</movie_artwork><trailer_url>%1</trailer_url></Movie></movie>"
            "<user><User><token>tok</token><user_id>42</user_id><name>N</name><phone>1</phone>"
            "<force_update>0</force_update></User><Store><name>S</name><symbol>$</symbol></Store>"
            "<Wallet><user_balance>5</user_balance></Wallet></user></answer>").arg(media(900));
        const auto grant = ServiceAnswer::parse(xml.toUtf8());
        QVERIFY(grant);
        downloads().DownloadTrailer(grant->node(QStringLiteral("movie")), QStringLiteral("trailer-8.mp4"), *grant);
        QCOMPARE(downloads().database().CheckIfTrailerExist("8"), 1);
        QCOMPARE(downloads().box().selectedTab(), List::Trailers);
        QVERIFY(downloads().isDownloadBoxOpen());
        QCOMPARE(m_app->root().session().token().value_or(QString()), QStringLiteral("tok"));
        // Put together from the store's symbol and the wallet's balance, "$" and "5".
        QCOMPARE(m_app->root().store().text(StoreKey::balance), QStringLiteral("$5"));
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        QVERIFY(QTest::qWaitFor([&] { return trailer->engine().isComplete; }, 30000));
        QVERIFY(fileBytes(m_app->dataDir() + "/trailer-8.mp4") == generatedMedia(900));

        // The same grant a second time adds no row; the user gets an alert instead.
        downloads().DownloadTrailer(grant->node(QStringLiteral("movie")), QStringLiteral("trailer-8.mp4"), *grant);
        QCOMPARE(downloads().database().listTrailers().size(), 1);
        QCOMPARE(Elements::text(m_app->root().element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Trailer Download"));
    }

    void musicGrantAddsOnceAdoptsItsUserAndDeletesAfterAQuestion()
    {
        m_app->start();
        // Clears the token, so the "tok" found later can only have come from the grant.
        m_app->root().session().setToken(std::nullopt);
        const QString xml = QStringLiteral(
            "<answer><status>SUCCESS</status><tamvor><Tamvor><music_id>007</music_id><music_title>Song</music_title>"
            "<music_artiste>Artist</music_artiste><music_album_art>s.jpg</music_album_art>"
            "<video_download_url>%1</video_download_url></Tamvor><Video><filename>music-7.mp4</filename></Video>"
            "</tamvor><user><User><token>tok</token><user_id>42</user_id><name>N</name><phone>1</phone></User>"
            "<Store><name>S</name><symbol>$</symbol></Store><Wallet><user_balance>5</user_balance></Wallet></user>"
            "</answer>").arg(media(900));
        const auto grant = ServiceAnswer::parse(xml.toUtf8());
        QVERIFY(grant);
        downloads().DownloadMusicVideos(grant->node(QStringLiteral("tamvor")), *grant);
        // The id is compared as text: "007" has to be found with its zeros.
        QCOMPARE(downloads().database().CheckIfMusicVideoExist("007"), 1);
        QCOMPARE(downloads().box().selectedTab(), List::Music);
        QVERIFY(downloads().box().container(List::Music)->isVisible());
        QCOMPARE(m_app->root().session().token().value_or(QString()), QStringLiteral("tok"));
        QCOMPARE(m_app->root().store().text(StoreKey::uid), QStringLiteral("42"));
        DownloadTile *music = tiles(List::Music).value(0);
        QVERIFY(music);
        QCOMPARE(Elements::text(itemOf(music), QStringLiteral("music_artist")), QStringLiteral("Artist"));
        QVERIFY(QTest::qWaitFor([&] { return music->engine().isComplete; }, 30000));
        QVERIFY(fileBytes(m_app->dataDir() + "/music-7.mp4") == generatedMedia(900));
        QCOMPARE(Elements::find(itemOf(music), QStringLiteral("Complete"))->state(), QStringLiteral("look 2"));

        downloads().DownloadMusicVideos(grant->node(QStringLiteral("tamvor")), *grant);
        QCOMPARE(downloads().database().listMusicVideos().size(), 1);
        QCOMPARE(Elements::text(m_app->root().element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Tamvor Download"));
        // Put away so that the question about deleting is the only box left to look at.
        m_app->root().overlays().HideAlert();

        emit Elements::find<TapButton>(itemOf(music), QStringLiteral("DeleteMusicVideo"))->tapped();
        QVERIFY(m_app->root().overlays().isShown(Box::PromptBox));
        // Until the question is confirmed the row stays. The confirm tap then removes the row, the
        // file and the tile, and the list shows its marker again.
        QCOMPARE(downloads().database().CheckIfMusicVideoExist("007"), 1);
        emit Elements::find<TapButton>(m_app->root().element(Box::PromptBox), QStringLiteral("confirm"))->tapped();
        QCOMPARE(downloads().database().CheckIfMusicVideoExist("007"), 0);
        QVERIFY(!QFile::exists(m_app->dataDir() + "/music-7.mp4"));
        QCOMPARE(tiles(List::Music).size(), 0);
        QCOMPARE(downloads().box().selectedTab(), List::Music);
        QVERIFY(Elements::find(downloads().box().container(List::Music), QStringLiteral("Empty")));
    }

    // The test user rents movie product 11 through the service, its right to
    // watch ends at once, and the expired tile renews it through both requests.
    void expiredRentalRenews()
    {
        // The login and the rental happen outside the app, straight at the service, so the app
        // finds an account that already owns the purchase.
        const Rental rental = rentAsTheTestUser();
        QVERIFY(!rental.purchase.isEmpty());
        const QString purchase = rental.purchase;
        // Ends the right at the service as well. The row below gets a past date too, so both sides
        // agree that the rental is over.
        m_service->control(QStringLiteral("expire"), {{"purchase_id", purchase}});
        storeLogin(rental);
        seedMovies({changed(movie(11, "Rent", 0), {{"expires", "2001-01-01 00:00:00"}, {"purchase_id", purchase}})});
        m_app->start();
        Overlays &overlays = m_app->root().overlays();
        overlays.HideAlert();
        auto *tile = static_cast<DownloadTileBox *>(tiles(List::Movies).value(0));
        QVERIFY(tile && tile->movie_has_expired);

        // The tap sends the first request, and its answer brings up the question. Confirming that
        // sends the second one, which does the renewal, so each step has a wait of its own.
        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("renewButton"))->tapped();
        QVERIFY(QTest::qWaitFor([&] { return overlays.isShown(Box::PromptBox); }, 10000));
        QQuickItem *prompt = m_app->root().element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Renew Subscription"));
        emit Elements::find<TapButton>(prompt, QStringLiteral("confirm"))->tapped();
        QQuickItem *alert = m_app->root().element(Box::AlertBox);
        QVERIFY(QTest::qWaitFor([&] { return overlays.isShown(Box::AlertBox); }, 10000));
        QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("Subscription Renewal"));
        QCOMPARE(Elements::text(alert, QStringLiteral("message")),
                 QStringLiteral("Congratulations! Your movie subscription has been renewed"));

        QVERIFY(!tile->movie_has_expired);
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("renewButton"))->state(), QStringLiteral("look 1"));
        const Database::Row row = downloads().database().listMovies().value(0);
        // The renewal extends the same purchase: the id stays, and only the expiry moves into the
        // future.
        QCOMPARE(row.value("purchase_id").toString(), purchase);
        QVERIFY(DownloadTileBox::parseDatetime(row.value("expires").toString()) > QDateTime::currentDateTime());
        // The tile takes the new date along with the row, so it is right at once and not just
        // after a rebuild.
        QCOMPARE(tile->expires, row.value("expires").toString());
        QVERIFY(m_app->root().store().text(StoreKey::balance).startsWith(QLatin1Char('N')));
    }

    // The finished download of a rental is reported to the service, which
    // starts the rental's time then; the row takes the answer's expiry.
    void completedRentalReportSetsTheExpiry()
    {
        const Rental rental = rentAsTheTestUser();
        QVERIFY(!rental.purchase.isEmpty());
        storeLogin(rental);
        // The expiry is empty because the rental's time has not begun. The automatic value 1 lets
        // the download start by itself, as the report follows from its completion.
        seedMovies({changed(movie(11, "Rent", 1, media(900000)), {{"expires", ""}, {"purchase_id", rental.purchase}})});
        m_app->start();
        // An expiry in the row is the last step of the chain from download to report to answer, so
        // waiting for it covers all of them.
        QVERIFY(QTest::qWaitFor([&] {
            return !downloads().database().listMovies().value(0).value("expires").toString().isEmpty();
        }, 30000));
        // Asked again, the service tells the expiry it set at the app's report.
        const auto again = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/download_completed/11/%1.xml").arg(rental.uid),
            {{"token", rental.token}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
        QVERIFY(again && again->isSuccess());
        const Database::Row row = downloads().database().listMovies().value(0);
        // Both texts must be equal: the row has to hold the service's own time and not one worked
        // out on the device.
        QCOMPARE(row.value("expires").toString(), again->text(QStringLiteral("expires")));
        QVERIFY(DownloadTileBox::parseDatetime(row.value("expires").toString()) > QDateTime::currentDateTime());
        QCOMPARE(row.value("isComplete").toInt(), 1);
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-11.mp4") == generatedMedia(900000));
    }

    // A database file that is no database is set aside at start; the home
    // feed's purchased movies fill the fresh one again.
    void unusableDatabaseIsRefilledFromTheHomeFeed()
    {
        const Rental rental = rentAsTheTestUser();
        QVERIFY(!rental.purchase.isEmpty());
        storeLogin(rental);
        // 30000 equal bytes in the place of the database, written before the start. The round size
        // makes the file easy to know again when it has been set aside.
        QVERIFY(writeFile("norviDB.db", QByteArray(30000, '\x5a')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be used; it is kept as")));
        m_app->start();
        QVERIFY(m_app->waitForHome());
        // The row comes first and the tile after it, so each is waited for separately.
        QVERIFY(QTest::qWaitFor([&] { return downloads().database().CheckIfMovieExist("11") == 1; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !tiles(List::Movies).isEmpty(); }, 10000));
        QCOMPARE(static_cast<DownloadTileBox *>(tiles(List::Movies).value(0))->movie_product_id, QStringLiteral("11"));
        const QStringList aside = QDir(m_app->dataDir()).entryList({QStringLiteral("norviDB.db.unusable-*")});
        // Exactly one file was set aside, and the next line shows that it kept its full length, so
        // nothing of the old content was cut off.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QFileInfo(m_app->dataDir() + QLatin1Char('/') + aside.value(0)).size(), qint64(30000));
    }

    // A file that a finished item holds is never overwritten by another row
    // naming it, nor deleted with that row.
    void secondRowNamingAFinishedFileFails()
    {
        const QByteArray finished = generatedMedia(900);
        QVERIFY(writeFile("movie-1.mp4", finished));
        seed([&](Database &db) {
            // A finished movie with 900 of 900 bytes, whose file is already on disk. The trailer
            // below names the same file but would bring 5000 bytes, so any overwriting would show.
            Database::Row done = movie(1, "Buy", 1, media(900));
            done.insert("totalBytesLoaded", 900);
            done.insert("fileSize", 900);
            done.insert("isComplete", 1);
            db.insertMovie(done);
            db.insertTrailer({{"movie_product_id", "8"}, {"title", "T"}, {"fileName", "movie-1.mp4"},
                              {"downloadUrl", media(5000)}, {"totalBytesLoaded", 0}, {"fileSize", 0}});
        });
        m_app->start();
        DownloadTile *trailer = tiles(List::Trailers).value(0);
        QVERIFY(trailer);
        // The conflict is found at the build, before a request goes out, so the status can be
        // checked without waiting.
        QCOMPARE(Elements::text(itemOf(trailer), QStringLiteral("Status")), QStringLiteral("CANNOT SAVE THE FILE"));
        QVERIFY(!trailer->engine().isDownloading);
        // Called directly because deleting is the second way to lose the file: clearing the
        // trailer's own data must not touch what belongs to the movie.
        trailer->DeleteCache();
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == finished);
    }

    // A server error before the size is known leaves nothing to resume; once
    // the server is well again a tap fetches the file from zero, and the tile
    // turns from its failure look to done.
    void failedBeforeItsSizeRetriesOnATap_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("button");
        QTest::newRow("music video") << int(List::Music) << "playMusicVideo";
        QTest::newRow("trailer") << int(List::Trailers) << "StartPlayer";
    }
    void failedBeforeItsSizeRetriesOnATap()
    {
        QFETCH(int, list);
        QFETCH(QString, button);
        const qint64 size = 48587;
        // Both items are seeded in each run and both fail, but only the one named by the data row
        // is tapped and followed.
        seed([&](Database &db) {
            db.insertMusicVideo(freshMusicVideo(media(size)));
            db.insertTrailer(freshTrailer(media(size), "trailer-8"));
        });
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("http-status"), QStringLiteral("500"));
        m_app->start();
        DownloadTile *tile = tiles(List(list)).value(0);
        QVERIFY(tile);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isPaused; }, 30000));
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("DOWNLOAD FAILED"));
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("error"));

        m_service->clearFaults();
        // No size and no bytes were stored, so this request asks for the whole file from the
        // start.
        emit Elements::find<TapButton>(itemOf(tile), button)->tapped();
        QVERIFY(tile->engine().isDownloading);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isComplete; }, 30000));
        QVERIFY(!Elements::isVisible(itemOf(tile), QStringLiteral("Progress")));
        // The bar must have left its "error" state, although the progress display is hidden by
        // now.
        QCOMPARE(Elements::find(itemOf(tile), QStringLiteral("bar"))->state(), QStringLiteral("running"));
        QQuickItem *badge = Elements::find(itemOf(tile), QStringLiteral("Complete"));
        QCOMPARE(badge->state(), QStringLiteral("look 2"));
        // Free and kept for good: never called rented.
        QCOMPARE(badge->property("label").toString(), QStringLiteral("SAVED"));
        QVERIFY(fileBytes(m_app->dataDir() + QLatin1Char('/') + tile->fileName) == generatedMedia(size));
    }

    // A movie listed from the home feed does not download by itself: it says
    // so, and only a tap fetches it, as the account's own row from then on.
    void homeFeedMovieDownloadsOnATap()
    {
        seed([&](Database &db) { db.insertMovie(movie(1, "Rent", 0, media(900))); });
        m_app->start();
        DownloadTile *tile = tiles(List::Movies).value(0);
        // With automatic 0 the build makes no request, so there is no file either and the status
        // invites a tap.
        QVERIFY(!tile->engine().isDownloading);
        QVERIFY(!QFile::exists(m_app->dataDir() + "/movie-1.mp4"));
        QCOMPARE(Elements::text(itemOf(tile), QStringLiteral("Status")), QStringLiteral("TAP TO DOWNLOAD"));
        emit Elements::find<TapButton>(itemOf(tile), QStringLiteral("movieActionButton"))->tapped();
        QVERIFY(tile->engine().isDownloading);
        QVERIFY(QTest::qWaitFor([&] { return tile->engine().isComplete; }, 30000));
        QVERIFY(fileBytes(m_app->dataDir() + "/movie-1.mp4") == generatedMedia(900));
        // The tap changes the stored flag from 0 to 1, so after a restart the movie counts as one
        // that downloads by itself.
        QCOMPARE(m_app->root().downloads().database().listMovies().value(0).value("automatic_download").toInt(), 1);
    }

    void parseDatetimeReadsLocalTime()
    {
        // Month, day and hour may have one digit, and the result is in local time, which fits the
        // comparisons with currentDateTime().
        QCOMPARE(DownloadTileBox::parseDatetime("2024-3-9 7:05:01"),
                 QDateTime(QDate(2024, 3, 9), QTime(7, 5, 1), Qt::LocalTime));
        // An empty text gives an invalid time and not a default date; rentals whose time has not
        // begun have such a text. Month 13 and day 40 are refused too and not carried over into
        // the next year.
        QVERIFY(!DownloadTileBox::parseDatetime("").isValid());
        QVERIFY(!DownloadTileBox::parseDatetime("2024-13-40 00:00:00").isValid());
    }
};

// Makes the main function that creates the application and runs the suite. The include after it
// brings in the generated meta-object code, needed because a Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(BoxTest)
#include "tst_box.moc"
