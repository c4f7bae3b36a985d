/*
 * Plays purchases and free grants through the app's own screens and compares the outcome in three
 * places: what is shown, what the app stores, and what the service has counted. The fixture f is
 * the shared state: the service is started once for the class, while the app is dropped after each
 * case. A case logs in its account, if it needs one, before it starts the app, then opens a
 * product, chooses an offer in the prompt and waits for the download box or an alert. Service
 * faults are set just ahead of the request they should meet and cleared before a retry. Waits poll
 * up to a limit because the answers arrive asynchronously.
 */
#include "PurchaseFixture.h"

#include "home/HomeFeed.h"
#include "catalogue/DetailsPage.h"
#include "core/TapButton.h"
#include "core/Texts.h"
#include "downloads/DownloadTile.h"
#include "purchase/DownloadGrants.h"
#include "purchase/MoviePurchase.h"
#include "purchase/PurchasePrompt.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// Rent, buy, stream and free download, trailer and music-video grants, from a
// real tap to the finished download, against the development service.
class PurchaseTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;
    using List = DownloadsBox::List;

    QList<DownloadTile *> tiles(List list) { return f.downloads().box().tiles(list); }
    Database::Rows movieRows() { return f.downloads().database().listMovies(); }

    // From the details page's control to the chosen offer of the prompt.
    void buyThroughPrompt(const QString &control, const QString &offer)
    {
        // The tap only sends the request for the offers. The prompt appears once the service has
        // answered, hence the polling wait before an offer is tapped.
        QVERIFY(f.tap(f.details(), control));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), offer));
    }
    // Waits for the end of a request that leaves neither busy indicator nor prompt.
    void waitForAlert()
    {
        // The alert is the signal that the request has ended, so the busy indicator is checked
        // after it and without a further wait: it must already be gone when the alert shows.
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        QVERIFY(!f.shown(Box::Busy));
    }
    // The box opens on list, whose one row downloads by itself to a copy of
    // the service's sample file.
    Database::Rows rowsOf(List list)
    {
        Database &db = f.downloads().database();
        // Each list has its own table, and whatever is neither music nor trailers falls through to
        // the movies.
        return list == List::Music ? db.listMusicVideos() : list == List::Trailers ? db.listTrailers() : db.listMovies();
    }
    // A failed check returns from this helper alone. The test is then marked as failed, but the
    // caller still runs its next line, so code after a call must cope with an empty list.
    void downloadsIntoList(List list, const QString &sample)
    {
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QVERIFY(f.downloads().box().container(list)->isVisible());
        // The row is read once, before the download ends. Its fileName is fixed from the moment
        // the row is written, so the same copy serves to find the finished file.
        const Database::Rows rows = rowsOf(list);
        QCOMPARE(rows.size(), 1);
        // value(0) gives a null pointer for an empty list, so a missing tile is reported by the
        // next check instead of crashing the run.
        DownloadTile *tile = tiles(list).value(0);
        QVERIFY(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 60000);
        // Compares the whole content, so a truncated file fails even though the engine reports
        // completion.
        QCOMPARE(f.localFile(rows[0].value("fileName").toString()), f.media(sample));
    }
    QString alertTitle() { return Elements::text(f.root().element(Box::AlertBox), QStringLiteral("title")); }
    QString alertMessage() { return Elements::text(f.root().element(Box::AlertBox), QStringLiteral("message")); }

private slots:
    // Runs once before the tests. If the service does not start, Qt Test skips the test functions
    // instead of letting them time out one by one.
    void initTestCase() { QVERIFY(f.startService()); }
    // Qt Test calls init and cleanup around every data row as well as every plain test, so rows of
    // one table do not inherit each other's app state.
    void init() { f.freshCase(); }
    // Runs after a failed case too, so the app of that case is gone before the next one begins.
    // The service stays up.
    void cleanup() { f.app.reset(); }

    // An empty offer means that no prompt is expected. The column downloads tells whether the new
    // row should fetch its file by itself.
    void purchaseEndToEnd_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("movie");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("downloads");
        QTest::newRow("rent, mp4") << "rent" << 1 << "BtnMp4" << "RENT MP4" << "Rent" << true;
        QTest::newRow("rent, 3gp") << "rent" << 2 << "Btn3gp" << "RENT 3GP" << "Rent" << true;
        QTest::newRow("buy") << "buy" << 3 << "BtnMp4" << "BUY MP4" << "Buy" << true;
        // A stream is bought and charged like the others and gets its row in the box, but no file
        // may follow.
        QTest::newRow("stream") << "watchNow" << 1 << "BtnMp4" << "STREAM MP4" << "Stream" << false;
        // The layout keeps the free control hidden; its tap reaches the same code.
        QTest::newRow("free download") << "free" << 7 << QString() << QString() << "Rent" << true;
    }
    void purchaseEndToEnd()
    {
        QFETCH(QString, control);
        QFETCH(int, movie);
        QFETCH(QString, offer);
        QFETCH(QString, caption);
        QFETCH(QString, typeName);
        QFETCH(bool, downloads);
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(!account.token.isEmpty());
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(movie, QStringLiteral("movies")));
        // The free control skips the prompt: the request goes out directly, so the prompt has to
        // be absent right after the signal.
        if (offer.isEmpty()) {
            emit Elements::find<TapButton>(f.details(), control)->tapped();
            QVERIFY(!f.shown(Box::PromptBoxNew));
        } else {
            QVERIFY(f.tap(f.details(), control));
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
            QCOMPARE(Elements::text(Elements::find(f.prompt(), offer), QStringLiteral("downloadCaption")), caption);
            QVERIFY(f.tap(f.prompt(), offer));
            // No wait here: the prompt has to close with the choice itself, not with the service's
            // answer, or a second choice could be made meanwhile.
            QVERIFY(!f.shown(Box::PromptBoxNew));
        }
        // The free row has an empty offer and so expects mp4, the same as BtnMp4.
        const QString fileType = offer == QLatin1String("Btn3gp") ? QStringLiteral("3gp") : QStringLiteral("mp4");

        // The box opens on its movies with the new row.
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QVERIFY(f.downloads().box().container(List::Movies)->isVisible());
        const Database::Rows rows = movieRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("id").toString(), QString::number(movie));
        QCOMPARE(rows[0].value("purchaseType").toString(), typeName);
        QVERIFY(rows[0].value("fileName").toString().endsWith(QLatin1Char('.') + fileType));
        // This holds for the stream row as well, so the flag alone does not start a download; the
        // check of the engine below tells the two apart.
        QCOMPARE(rows[0].value("automatic_download").toInt(), 1);

        // The balance kept is the service's, charged once.
        const QString balance = f.serviceBalance(account.token);
        // The app must store the very text the service reports, not a sum worked out locally.
        QCOMPARE(f.root().store().text(StoreKey::balance), balance);
        // Both sides are truth values. Renting movie 1 leaves N4700.00, so both are false and
        // agree; the free movie leaves N5000.00 and both are true. A free grant that charges, or a
        // purchase that does not, makes them differ.
        QCOMPARE(balance == QLatin1String("N5000.00"), control == QLatin1String("free"));

        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(tile);
        // For a stream the tile must be idle and no content may exist under the row's file name.
        // The steps after this concern the finished download, so the case ends here.
        if (!downloads) {
            QVERIFY(!tile->engine().isDownloading);
            QVERIFY(f.localFile(rows[0].value("fileName").toString()).isEmpty());
            return;
        }
        // The download starts by itself and completes byte for byte; its
        // completion reaches the service.
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 60000);
        QCOMPARE(f.localFile(rows[0].value("fileName").toString()), f.media(QStringLiteral("sample.") + fileType));
        // The completion report travels on its own after the file is finished. Each poll therefore
        // asks the service for a new home answer until it shows the purchase as downloaded.
        QTRY_COMPARE_WITH_TIMEOUT(
            f.serviceHome(account.token)->text(QStringLiteral("movieProducts/movie/ActivePurchase/downloaded")),
            QStringLiteral("1"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown(Box::Busy), 15000);
        // Completion must also be written to the row and not live only in the tile's engine, since
        // the row is what remains after the app closes.
        QCOMPARE(movieRows().value(0).value("isComplete").toInt(), 1);
    }

    // The choice of a movie that the box holds already asks the service nothing.
    // A free movie reads "Free" on its details page and in its prompt's
    // sentence, as its offers do; a priced one keeps the service's price.
    void freeMovieSaysFreeEverywhere_data()
    {
        QTest::addColumn<int>("movie");
        QTest::addColumn<bool>("free");
        QTest::newRow("free movie") << 7 << true;
        QTest::newRow("priced movie") << 1 << false;
    }
    void freeMovieSaysFreeEverywhere()
    {
        QFETCH(int, movie);
        QFETCH(bool, free);
        QVERIFY(!f.logIn(QStringLiteral("test@norvi.local")).token.isEmpty());
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(movie, QStringLiteral("movies")));
        QQuickItem *rent = Elements::find(f.details(), QStringLiteral("rent"));
        const QString price = Elements::text(rent, QStringLiteral("Price"));
        QCOMPARE(price == QLatin1String("Free"), free);
        // Applies to the free movie alone, because an ordinary price such as N300.00 contains the
        // text 0.00 too.
        QVERIFY2(!price.contains(QLatin1String("0.00")) || !free, qPrintable(price));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        const QString message = Elements::text(f.prompt(), QStringLiteral("message"));
        QCOMPARE(message.contains(QLatin1String("for free")), free);
        QCOMPARE(message.contains(QLatin1String("N0.00")), false);
        // The comparison is case-sensitive. For the free movie the price reads "Free" while the
        // sentence says "for free", so the price is not found in it; for a priced movie the exact
        // price must appear.
        QCOMPARE(message.contains(price), !free);
    }

    void movieInTheBoxIsNotBoughtAgain()
    {
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        // The movie reaches the box after its page was shown (the service
        // knows it), so the page still offers it and the service refuses.
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        // The row is written behind the page's back, with no file name and no address. It is a
        // Stream row while the test then tries to rent, so the movie's id has to be enough to
        // refuse, whatever the purchase type.
        QVERIFY(f.downloads().database().insertMovie(
            {{"id", 1}, {"movie_product_id", "13"}, {"title", "Movie 1"}, {"fileName", ""},
             {"downloadUrl", ""}, {"expires", "2099-01-01 00:00:00"}, {"views", 0},
             {"max_views", 3}, {"purchaseType", "Stream"}, {"purchase_id", "9"},
             {"automatic_download", 0}, {"totalBytesLoaded", 0}, {"fileSize", 0},
             {"isOldDownload", 0}, {"isComplete", 0}}));
        buyThroughPrompt(QStringLiteral("rent"), QStringLiteral("BtnMp4"));
        // Checked without a wait: the refusal must be there as soon as the offer is chosen. The
        // untouched purchase count and balance below confirm that nothing was bought.
        QVERIFY(f.shown(Box::AlertBox));
        QCOMPARE(alertTitle(), QStringLiteral("Movie Download"));
        QCOMPARE(alertMessage(),
                 QStringLiteral("Sorry your request has been terminated. The selected movie exist in your Download Box"));
        QVERIFY(!f.shown(Box::Busy));
        QCOMPARE(f.servicePurchases(account.token), 0);
        QCOMPARE(f.serviceBalance(account.token), QStringLiteral("N5000.00"));
        // Still the single inserted row: the refused attempt neither added a second one nor
        // removed the first.
        QCOMPARE(movieRows().size(), 1);

        // Opened again, the page offers the way to the box instead.
        QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));
        // Opening the product again makes the page look at the box afresh. The page shown earlier
        // kept its rent control because the row did not exist when it was opened.
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        QVERIFY(Elements::isVisible(f.details(), QStringLiteral("inMyBox")));
        QVERIFY(!Elements::isVisible(f.details(), QStringLiteral("rent")));
    }

    // A visitor's first purchase makes an account at the service, which then
    // is the logged-in user here; the purchase path names no user.
    void guestIsLoggedInByTheirPurchase()
    {
        // The last part of the path stands where a user would be named, and a visitor sends
        // "undefined" there. The fault names that exact path, so the Service Notice below also
        // shows that the app asked for it.
        f.service->setFault(QStringLiteral("api/zarnel/purchase/11/undefined.xml"), QStringLiteral("status"),
                            QStringLiteral("NOT_ALLOWED"));
        QVERIFY(f.startApp());
        QVERIFY(!f.root().session().isLoggedIn());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        buyThroughPrompt(QStringLiteral("rent"), QStringLiteral("BtnMp4"));
        waitForAlert();
        QCOMPARE(alertTitle(), QStringLiteral("Service Notice"));
        // A refused purchase must not leave a half-made login behind.
        QVERIFY(!f.root().session().isLoggedIn());
        QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));

        f.service->clearFaults();
        // The details page is still open below the closed alert, so the same control can be tapped
        // again. This time the purchase goes through.
        buyThroughPrompt(QStringLiteral("rent"), QStringLiteral("BtnMp4"));
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QVERIFY(f.root().session().isLoggedIn());
        LocalStore &store = f.root().store();
        const QString token = store.text(StoreKey::token);
        // The session in memory and the store on disk must hold the same token, or requests after
        // a restart would run under another account.
        QCOMPARE(*f.root().session().token(), token);
        QVERIFY(!store.text(StoreKey::uid).isEmpty());
        // A new visitor's account starts with N1000.00, as the music video test shows, and renting
        // movie 1 costs N300.00, which leaves N700.00.
        QCOMPARE(store.text(StoreKey::balance), QStringLiteral("N700.00"));
        QCOMPARE(f.serviceBalance(token), QStringLiteral("N700.00"));
        QCOMPARE(f.servicePurchases(token), 1);
        // The account needs a profile: its form opens over the box.
        QVERIFY(store.boolean(StoreKey::force_update));
        QVERIFY(f.shown(Box::UpdateProfileModal));
        // What the store holds survives a relaunch.
        LocalStore reread(f.app->dataDir() + QStringLiteral("/norvi.store"));
        QCOMPARE(reread.text(StoreKey::token), token);
    }

    // One tap, one charge: nothing that happens while the purchase waits for
    // its answer sends a second one. The service holds the answer until the
    // test lets it go, so the purchase is surely still waiting.
    void oneTapOneCharge()
    {
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        // The fault matches the purchase path but not confirm_purchase, so the prompt can still
        // load its offers and only the purchase itself is held.
        f.service->setFault(QStringLiteral("api/zarnel/purchase/"), QStringLiteral("hold"));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        // The position has to be taken before the offer is tapped, because the prompt closes with
        // that tap. The point lies inside the button and is converted to scene coordinates, which
        // the click on the window needs.
        const QPoint offer = Elements::find(f.prompt(), QStringLiteral("BtnMp4"))->mapToScene({300, 60}).toPoint();
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        // The second tap of a double tap lands where the offer was.
        QTest::mouseClick(f.root().window(), Qt::LeftButton, {}, offer);
        QVERIFY(f.shown(Box::Busy));
        QCOMPARE(f.overlays().busyText(), QStringLiteral("Attempting Payment"));
        // These direct calls pass by the screen, so the busy indicator cannot be what stops them.
        // The purchase code itself has to turn down a new request while one is waiting.
        f.purchases().PreRentMovie(11);
        f.purchases().movies().DoRentMovie(QStringLiteral("mp4"));
        QVERIFY(!f.shown(Box::PromptBoxNew));

        // The fault is cleared first so that later requests are answered normally; the release
        // then lets go of the answer already held.
        f.service->clearFaults();
        f.service->control(QStringLiteral("release"), {{"path", "api/"}});
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QVERIFY(!f.shown(Box::PromptBoxNew));
        // The service lists the requests it received one per line, which allows counting what was
        // really sent and not only what was charged.
        const QStringList received =
            QString::fromUtf8(f.service->control(QStringLiteral("requests"))).split(u'\n', Qt::SkipEmptyParts);
        // The filter looks for a part of the line. The confirm_purchase path does not contain
        // "zarnel/purchase/", so the two counts do not mix.
        QCOMPARE(received.filter(QStringLiteral("api/zarnel/purchase/")).size(), 1);
        // One confirmation means that the extra PreRentMovie call did not even ask for offers.
        QCOMPARE(received.filter(QStringLiteral("api/zarnel/confirm_purchase/")).size(), 1);
        QCOMPARE(f.servicePurchases(account.token), 1);
        QCOMPARE(f.serviceBalance(account.token), QStringLiteral("N4700.00"));
        QCOMPARE(movieRows().size(), 1);
    }

    // An answer lost on its way back: nothing is recorded from it, the user is
    // told the outcome is not known, and the account's purchases, read again,
    // bring the purchase that the service had made; asking again charges
    // nothing.
    void lostAnswerIsNotChargedTwice()
    {
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        // The fault is limited to one time, so it uses itself up on the first purchase. The
        // reading of the account's purchases and the second attempt then meet a normal service.
        f.service->control(QStringLiteral("fault"), {{"path", "api/zarnel/purchase/"}, {"kind", "drop"},
                                                     {"value", "0"}, {"times", "1"}});
        // The spy must exist before the purchase starts, because a signal sent before it is
        // attached is not counted.
        QSignalSpy purchasesRead(&f.root().home(), &HomeFeed::accountPurchasesRead);
        buyThroughPrompt(QStringLiteral("rent"), QStringLiteral("BtnMp4"));
        waitForAlert();
        QCOMPARE(alertTitle(), Texts::purchaseUnknownTitle);
        QVERIFY(!f.downloads().isDownloadBoxOpen());
        QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.count(), 1, 15000);
        QCOMPARE(movieRows().size(), 1);
        // A row restored from the account does not download by itself, unlike a row written
        // straight from a purchase answer, which carries 1.
        QCOMPARE(movieRows().value(0).value("automatic_download").toInt(), 0);
        QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));
        QVERIFY(f.root().catalogue().details()->inMyBox());

        // The page now reports the movie as in the box, so the request is made directly instead of
        // through the rent control.
        f.purchases().movies().DoRentMovie(QStringLiteral("mp4"));
        waitForAlert();
        QCOMPARE(alertTitle(), QStringLiteral("Movie Download"));
        QCOMPARE(movieRows().size(), 1);
        QCOMPARE(f.servicePurchases(account.token), 1);
        QCOMPARE(f.serviceBalance(account.token), QStringLiteral("N4700.00"));
        // The answer with the new balance was lost, yet the stored balance must catch up from the
        // later reading: N5000.00 less N300.00.
        QCOMPARE(f.root().store().text(StoreKey::balance), QStringLiteral("N4700.00"));
    }

    // The meaning of value depends on kind: a status word for "status", a response code for
    // "http-status". An empty faultPath sets no fault, and an empty email runs the flow as a
    // visitor.
    void refusalsAndFailures_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("onGrant");   // the fault meets the request after the prompt
        QTest::addColumn<QString>("title");  // empty: no alert at all
        const QString test = QStringLiteral("test@norvi.local");
        const QString offline = Texts::offlineTitle;
        const QString noSpace = QStringLiteral("Insufficient Disk Space");
        QTest::newRow("rent offer, no space") << "rent" << test << "api/zarnel/confirm_purchase/" << "status"
                                              << "INSUFFICIENT_DISK_SPACE" << false << noSpace;
        QTest::newRow("rent offer, offline") << "rent" << test << "api/zarnel/confirm_purchase/" << "http-status"
                                             << "503" << false << offline;
        // A broken answer to the offer request ends quietly, since nothing has been asked for yet
        // that could have been charged.
        QTest::newRow("rent offer, broken answer") << "rent" << test << "api/zarnel/confirm_purchase/"
                                                   << "malformed" << "" << false << "";
        // No fault is set: the account's own low balance causes the refusal, and only after the
        // offer is chosen.
        QTest::newRow("rent, wallet too low") << "rent" << "poor@norvi.local" << "" << "" << "" << true
                                              << "Insufficient Balance";
        QTest::newRow("rent, no space") << "rent" << test << "api/zarnel/purchase/" << "status"
                                        << "INSUFFICIENT_DISK_SPACE" << true << noSpace;
        // The service's answer to a purchase is lost: whether it charged is
        // not known to the app, which says so.
        const QString unknown = Texts::purchaseUnknownTitle;
        QTest::newRow("rent, server error") << "rent" << test << "api/zarnel/purchase/" << "http-status" << "502"
                                            << true << unknown;
        QTest::newRow("rent, broken answer") << "rent" << test << "api/zarnel/purchase/" << "malformed" << "" << true
                                             << unknown;
        QTest::newRow("trailer offer, no space") << "trailer" << test << "api/kelvat/confirm_download/" << "status"
                                                 << "INSUFFICIENT_DISK_SPACE" << false << noSpace;
        QTest::newRow("trailer offer, offline") << "trailer" << test << "api/kelvat/confirm_download/" << "drop" << "0"
                                                << false << offline;
        // A lost grant of a trailer gives the plain offline notice. The notice of an unknown
        // outcome belongs to purchases, where money may have moved.
        QTest::newRow("trailer grant, offline") << "trailer" << test << "api/kelvat/download/" << "drop" << "0"
                                                << true << offline;
        QTest::newRow("music offer, no space") << "music" << test << "api/tamvor/confirm_download/" << "status"
                                               << "INSUFFICIENT_DISK_SPACE" << false << noSpace;
        QTest::newRow("music offer, offline") << "music" << "" << "api/tamvor/confirm_download/" << "http-status"
                                              << "500" << false << offline;
        QTest::newRow("music grant, offline") << "music" << test << "api/tamvor/download/" << "drop" << "0" << true
                                              << offline;
        QTest::newRow("music grant, refused") << "music" << "" << "api/tamvor/download/" << "status" << "NOT_FOUND"
                                              << true << "Service Notice";
        // Unlike a broken answer to a purchase, this one shows no alert; the busy indicator just
        // disappears.
        QTest::newRow("music grant, broken answer") << "music" << "" << "api/tamvor/download/" << "malformed" << ""
                                                    << true << "";
    }
    void refusalsAndFailures()
    {
        QFETCH(QString, flow);
        QFETCH(QString, email);
        QFETCH(QString, faultPath);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(bool, onGrant);
        QFETCH(QString, title);
        const auto account = email.isEmpty() ? PurchaseFixture::Account{} : f.logIn(email);
        QVERIFY(f.startApp());
        // Read after the start, so it is the balance the app holds before the flow. For a visitor
        // it is whatever the store gives without an account, and that must not change either.
        const QString balanceBefore = f.root().store().text(StoreKey::balance);
        if (!faultPath.isEmpty())
            f.service->setFault(faultPath, kind, value);
        const QString start = flow == QLatin1String("rent") ? QStringLiteral("rent") : QStringLiteral("downloadTrailer");
        // The music flow is started by a direct call with the video's id, without opening a
        // product page.
        if (flow == QLatin1String("music")) {
            f.purchases().TamvorConfirmation(5);
        } else {
            QVERIFY(f.openProduct(flow == QLatin1String("rent") ? 1 : 101,
                                  flow == QLatin1String("rent") ? QStringLiteral("movies") : QStringLiteral("trailers")));
            QVERIFY(f.tap(f.details(), start));
        }
        // When the fault meets the offer request, the prompt never appears and there is nothing to
        // choose, so this step is left out.
        if (onGrant) {
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
            QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        }
        if (title.isEmpty()) {
            // A broken answer only removes the busy indicator.
            QTRY_VERIFY_WITH_TIMEOUT(!f.shown(Box::Busy), 15000);
            QVERIFY(!f.shown(Box::AlertBox));
        } else {
            waitForAlert();
            QCOMPARE(alertTitle(), title);
        }
        QCOMPARE(f.shown(Box::PromptBoxNew), false);
        QVERIFY(!f.downloads().isDownloadBoxOpen());
        // The three tables are checked whatever the flow, so a failure that writes a row into the
        // wrong list is caught too.
        QCOMPARE(movieRows().size(), 0);
        QCOMPARE(f.downloads().database().listTrailers().size(), 0);
        QCOMPARE(f.downloads().database().listMusicVideos().size(), 0);
        // A visitor must stay logged out after a failure, and a logged-in user must not lose the
        // session.
        QCOMPARE(f.root().session().isLoggedIn(), !email.isEmpty());
        QCOMPARE(f.root().store().text(StoreKey::balance), balanceBefore);
        // A visitor has no token to ask the service with. Dropped answers are left out, because
        // the service may have acted on the request before its answer was lost.
        if (!account.token.isEmpty() && kind != QLatin1String("drop"))
            QCOMPARE(f.servicePurchases(account.token), 0);

        // Nothing is left waiting: the same flow runs again once the fault is gone.
        if (f.shown(Box::AlertBox))
            QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));
        f.service->clearFaults();
        if (flow == QLatin1String("music"))
            f.purchases().TamvorConfirmation(5);
        else
            QVERIFY(f.tap(f.details(), start));
        // The prompt can only come back if the failed attempt has cleared its waiting state;
        // otherwise the new request would be turned down like the ones in oneTapOneCharge.
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
    }

    // A trailer download: offer, prompt, grant, the trailers list, the file;
    // asked again, it is reported and the user told it is there.
    void trailerGrant()
    {
        f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(101, QStringLiteral("trailers")));
        QVERIFY(f.tap(f.details(), QStringLiteral("downloadTrailer")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        // The prompt is shared by the flows, and this field records which one opened it. The music
        // video test expects "tamvor" here.
        QCOMPARE(f.purchases().prompt().confirm_section, QStringLiteral("kelvat"));
        QQuickItem *mp4 = Elements::find(f.prompt(), QStringLiteral("BtnMp4"));
        QCOMPARE(Elements::text(mp4, QStringLiteral("downloadCaption")), QStringLiteral("DOWNLOAD MP4"));
        QCOMPARE(Elements::text(mp4, QStringLiteral("prize")), QStringLiteral("Free"));
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        downloadsIntoList(List::Trailers, QStringLiteral("sample.mp4"));
        // For a trailer the product number from the page is itself the stored movie_product_id.
        QCOMPARE(rowsOf(List::Trailers).value(0).value("movie_product_id").toString(), QStringLiteral("101"));

        // The box opened by itself after the grant, so it is closed before the details page is
        // used again.
        f.downloads().HideDownloadBox();
        QVERIFY(f.tap(f.details(), QStringLiteral("downloadTrailer")));
        // The prompt still opens for a trailer that is already there; the notice comes only after
        // an offer is chosen.
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        waitForAlert();
        QCOMPARE(alertTitle(), QStringLiteral("Trailer Download"));
        QCOMPARE(alertMessage(), QStringLiteral("This Trailer already exist in your Download Box"));
        QCOMPARE(f.downloads().database().listTrailers().size(), 1);
    }

    // A music video asked for by a visitor: the grant logs the visitor in.
    void musicVideoGrantLogsInAGuest()
    {
        QVERIFY(f.startApp());
        f.purchases().TamvorConfirmation(5);
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QCOMPARE(f.purchases().prompt().confirm_section, QStringLiteral("tamvor"));
        // The id is kept as text between the prompt and the grant, as the prompt's choice carries
        // only the format.
        QCOMPARE(f.purchases().grants().tamvor_download_id, QStringLiteral("5"));
        QCOMPARE(Elements::text(Elements::find(f.prompt(), QStringLiteral("Btn3gp")), QStringLiteral("downloadCaption")),
                 QStringLiteral("DOWNLOAD 3GP"));
        QVERIFY(f.tap(f.prompt(), QStringLiteral("Btn3gp")));
        downloadsIntoList(List::Music, QStringLiteral("sample.3gp"));
        // The name joins the section, the video's id and the chosen format: video 5 as 3gp gives
        // tamvor-5.3gp.
        QCOMPARE(rowsOf(List::Music).value(0).value("fileName").toString(), QStringLiteral("tamvor-5.3gp"));

        QVERIFY(f.root().session().isLoggedIn());
        const QString token = f.root().store().text(StoreKey::token);
        // The full starting amount of a new visitor's account: the grant creates the account but
        // charges nothing.
        QCOMPARE(f.root().store().text(StoreKey::balance), QStringLiteral("N1000.00"));
        QCOMPARE(f.serviceBalance(token), QStringLiteral("N1000.00"));
        QVERIFY(!f.root().store().text(StoreKey::uid).isEmpty());
        QVERIFY(f.shown(Box::UpdateProfileModal));
    }

    // A granted purchase whose file name or address cannot be used is kept,
    // but its download fails in a clear state without writing anything.
    void unusableMediaIsRecordedButNotDownloaded_data()
    {
        // The first three rows vary the file name with a usable address; the last three keep a
        // good name and vary the address, so each case has a single reason to be refused.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("url");
        const QString good = QStringLiteral("zarnel-1-1.mp4");
        QTest::newRow("name climbs out") << "../escaped.mp4" << "media/sample.mp4";
        QTest::newRow("no name") << "" << "media/sample.mp4";
        QTest::newRow("the app's store") << "norvi.store" << "media/sample.mp4";
        QTest::newRow("a local file") << good << "file:///etc/hostname";
        QTest::newRow("not the web") << good << "ftp://127.0.0.1/sample.mp4";
        QTest::newRow("no address") << good << "";
    }
    void unusableMediaIsRecordedButNotDownloaded()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, url);
        f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        // Only addresses starting with media/ are completed with the service's base. The others
        // reach the app exactly as written in the table.
        const QString address = url.startsWith(QLatin1String("media/")) ? f.service->base() + url : url;
        // The answer is built here and handed straight to the handler, so the service sees no
        // purchase. Both values are escaped to keep the XML well formed, and the two-argument arg
        // fills them in one pass, so text in the file name is not taken for a placeholder.
        const auto answer = ServiceAnswer::parse(QStringLiteral(
            "<response><status>SUCCESS</status><caption>Payment Successful</caption><statusMessage>ok</statusMessage>"
            "<balance>N4700.00</balance><movie><Movie><movie_id>1</movie_id><movie_title>One</movie_title>"
            "<movie_artwork>zarnel-1.jpg</movie_artwork><download_filename>%1</download_filename>"
            "<download_url>%2</download_url></Movie><MovieProduct><id>11</id><max_views>0</max_views></MovieProduct>"
            "<ActivePurchase><id>1</id><expires>2099-01-01 00:00:00</expires><views>0</views></ActivePurchase>"
            "<PurchaseType><name>Rent</name></PurchaseType></movie></response>")
                                                     .arg(fileName.toHtmlEscaped(), address.toHtmlEscaped())
                                                     .toUtf8());
        QVERIFY(answer);
        // The listing is taken before the answer is handled; whatever appears later can then be
        // told apart from files the app had already made.
        const QStringList before = QDir(f.app->dataDir()).entryList(QDir::Files);
        // Must be set before the call that logs the warning. It also acts as a check: Qt Test
        // fails the case if the expected message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a media")));
        f.purchases().movies().onGetMovie(*answer);
        QVERIFY(f.downloads().isDownloadBoxOpen());
        QCOMPARE(movieRows().size(), 1);
        // The row takes its product id from MovieProduct, which is 11, and not the movie_id 1 of
        // the Movie element.
        QCOMPARE(movieRows()[0].value("movie_product_id").toString(), QStringLiteral("11"));
        DownloadTile *tile = tiles(List::Movies).value(0);
        QVERIFY(tile);
        QVERIFY(!tile->engine().isDownloading);
        // The refusal has to show on the tile itself, since no alert is raised for it.
        QCOMPARE(Elements::find(tile->item(), QStringLiteral("bar"))->state(), QStringLiteral("error"));
        QCOMPARE(Elements::text(tile->item(), QStringLiteral("Status")), QStringLiteral("DOWNLOAD UNAVAILABLE"));
        QVERIFY(!f.shown(Box::AlertBox));
        // A tap on the tile does not try either.
        emit Elements::find<TapButton>(tile->item(), QStringLiteral("movieActionButton"))->tapped();
        // Nothing signals that a download did not start, so a short fixed wait gives a wrongly
        // started one time to show itself.
        QTest::qWait(300);
        QVERIFY(!tile->engine().isDownloading);
        QStringList after = QDir(f.app->dataDir()).entryList(QDir::Files);
        for (const QString &name : before)
            after.removeAll(name);
        // The store is the app's own file and may be written at any moment, so its presence proves
        // nothing about the download.
        after.removeAll(QStringLiteral("norvi.store"));
        // The picture cache may have stored artwork meanwhile.
        after.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".jpg")); });
        QVERIFY2(after.isEmpty(), qPrintable(after.join(u',')));
        // The listing covers the data directory only. A name starting with ../ would land one
        // level above it and needs a check of its own.
        QVERIFY(!QFile::exists(f.app->dataDir() + QStringLiteral("/../escaped.mp4")));
    }

    // A purchase granted while its row cannot be written: nothing opens, and
    // the next home refresh brings the purchase into the box.
    void unwritableRowComesBackWithTheHomeFeed()
    {
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        {
            // A second connection to the same database file drops the table under the running app,
            // so that its next insert fails. The inner block ends the life of this handle before
            // removeDatabase, which requires that no copy of the connection is still in use.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saboteur"));
            other.setDatabaseName(f.app->dataDir() + QStringLiteral("/norviDB.db"));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("DROP TABLE moviedownloads")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("saboteur"));
        buyThroughPrompt(QStringLiteral("rent"), QStringLiteral("BtnMp4"));
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown(Box::Busy), 15000);
        // The service has recorded the purchase although the app could not. That gap is what the
        // home refresh has to close.
        QTRY_COMPARE_WITH_TIMEOUT(f.servicePurchases(account.token), 1, 15000);
        // The balance lives in the store and not in the database, so it is updated even when the
        // row cannot be written.
        QCOMPARE(f.root().store().text(StoreKey::balance), QStringLiteral("N4700.00"));
        QVERIFY(!f.downloads().isDownloadBoxOpen());
        QVERIFY(!f.shown(Box::AlertBox));

        // The dropped table has to exist again before the refresh, or the restored purchase could
        // not be written either.
        f.downloads().openDatabase();
        // Attached before the refresh is requested. The rows may be read only after this signal,
        // when the answer has been worked into the box.
        QSignalSpy handled(&f.root().home(), &HomeFeed::handled);
        f.root().home().DoRefreshHomeView();
        QVERIFY(handled.wait(15000));
        QCOMPARE(movieRows().size(), 1);
        QCOMPARE(movieRows()[0].value("id").toString(), QStringLiteral("1"));
        // As with a lost answer, a purchase that returns through the account's list waits for the
        // user and does not download by itself.
        QCOMPARE(movieRows()[0].value("automatic_download").toInt(), 0);
    }
};

// Supplies main with the application object and event loop that the timed waits rely on. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(PurchaseTest)
#include "tst_purchase.moc"
