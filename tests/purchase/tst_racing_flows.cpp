#include "PurchaseFixture.h"

#include "api/AnswerLimits.h"

#include "catalogue/DetailsPage.h"
#include "core/TapButton.h"
#include "core/Texts.h"
#include "downloads/DownloadTileBox.h"
#include "home/HomeFeed.h"
#include "purchase/MoviePurchase.h"

// One tap, one charge, whatever else finishes while a purchase waits for its
// answer: a movie's completion report, a trailer or music-video grant, a
// home refresh, a renewal. And a purchase whose answer cannot be read records
// nothing, says so, and finds what was granted among the account's
// purchases. The service holds the purchase's answer until the test lets it
// go (the "hold" fault), so what happens meanwhile is never a race of timers.
class RacingFlowsTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;
    const QString rentOfMovie1 = QStringLiteral("api/zarnel/purchase/11/");

    // The paths of the API requests the service has received since the reset.
    QStringList received()
    {
        return QString::fromUtf8(f.service->control(QStringLiteral("requests"))).split(u'\n', Qt::SkipEmptyParts);
    }
    // Purchases of movie 1 (its rent, buy and stream products, 11 to 13).
    int receivedPurchases()
    {
        return int(received().filter(QStringLiteral("api/zarnel/purchase/1")).size());
    }
    // The app's requests whose address holds part, once their answers were handled.
    int finished(const QString &part)
    {
        int count = 0;
        for (const QUrl &url : f.app->finishedRequests())
            if (url.toString().contains(part))
                ++count;
        return count;
    }
    Database::Rows rowsOfMovie(const QString &movieId)
    {
        Database::Rows rows;
        for (const Database::Row &row : f.downloads().database().listMovies())
            if (row.value(QStringLiteral("id")).toString() == movieId)
                rows.append(row);
        return rows;
    }
    static int cents(const QString &balance)
    {
        return qRound(QStringView(balance).mid(1).toDouble() * 100);
    }
    // A rental made at the service, as another phone of the account would.
    QString rentAtService(const PurchaseFixture::Account &account, int movieId)
    {
        const auto answer = ServiceAnswer::parse(
            f.service->post(QStringLiteral("api/zarnel/purchase/%1/%2.xml?api=1.1").arg(movieId * 10 + 1).arg(account.uid),
                            {{"token", account.token}, {"id", QString::number(movieId)}, {"type", "0"},
                             {"version", "1.1.58"}, {"platform", "Android"}, {"fileType", "mp4"},
                             {"spaceAvailable", "100000000000"}})
                .body);
        return answer && answer->isSuccess() ? answer->text(QStringLiteral("movie/ActivePurchase/id")) : QString();
    }
    TapButton *offer(const QString &name) { return Elements::find<TapButton>(f.details(), name); }
    DownloadTileBox *movieTile(const QString &movieId)
    {
        for (DownloadTile *tile : f.downloads().box().tiles(DownloadsBox::List::Movies))
            if (auto *movie = qobject_cast<DownloadTileBox *>(tile); movie && movie->id == movieId)
                return movie;
        return nullptr;
    }

    // Starts the flow named finishing while the purchase waits, and returns
    // once its answer has been handled.
    void finishMeanwhile(const QString &finishing, const PurchaseFixture::Account &account)
    {
        if (finishing == QLatin1String("report")) {
            const Database::Rows rows = rowsOfMovie(QStringLiteral("2"));
            QCOMPARE(rows.size(), 1);
            f.downloads().MovieDownloaded(rows[0].value(QStringLiteral("movie_product_id")).toString(), 1000,
                                          account.uid, rows[0].value(QStringLiteral("SN")).toLongLong());
            // The report waits under the payment, whose words stay shown.
            QCOMPARE(f.overlays().busyText(), QStringLiteral("Attempting Payment"));
            QTRY_COMPARE_WITH_TIMEOUT(finished(QStringLiteral("zarnel/download_completed/")), 1, 15000);
        } else if (finishing == QLatin1String("trailer grant") || finishing == QLatin1String("music-video grant")) {
            const bool trailer = finishing == QLatin1String("trailer grant");
            if (trailer)
                f.purchases().ProcessTrailerDownload(101, QStringLiteral("kelvat-101"));
            else
                f.purchases().TamvorConfirmation(5);
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
            QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
            QTRY_COMPARE_WITH_TIMEOUT(finished(trailer ? QStringLiteral("kelvat/download/101")
                                                       : QStringLiteral("tamvor/download/5")),
                                      1, 15000);
            QCOMPARE(trailer ? f.downloads().database().listTrailers().size()
                             : f.downloads().database().listMusicVideos().size(),
                     1);
        } else if (finishing == QLatin1String("home refresh")) {
            f.root().screenState().setRefreshed(true);
            f.root().home().DoRefreshHomeView();
            QVERIFY(f.app->waitForHome());
        } else if (finishing == QLatin1String("renewal")) {
            DownloadTileBox *tile = movieTile(QStringLiteral("3"));
            QVERIFY(tile);
            tile->renew_subscription();
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBox), 15000);
            QVERIFY(f.tap(f.root().element(Box::PromptBox), QStringLiteral("confirm")));
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
            QCOMPARE(Elements::text(f.root().element(Box::AlertBox), QStringLiteral("title")),
                     QStringLiteral("Subscription Renewal"));
            QCOMPARE(finished(QStringLiteral("zarnel/renew_purchase/")), 1);
        } else {
            QFAIL("unknown flow");
        }
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void init() { f.freshCase(); }
    void cleanup() { f.app.reset(); }

    void onePurchasePerTap_data()
    {
        QTest::addColumn<QString>("finishing");
        QTest::addColumn<QString>("secondOffer");
        for (const char *finishing : {"report", "trailer grant", "music-video grant", "home refresh", "renewal"}) {
            QTest::addRow("%s, same offer", finishing) << finishing << "rent";
            QTest::addRow("%s, another offer", finishing) << finishing << "buy";
        }
    }
    void onePurchasePerTap()
    {
        QFETCH(QString, finishing);
        QFETCH(QString, secondOffer);
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(!account.token.isEmpty());
        // In the box already: movie 2, whose download is about to complete,
        // and movie 3, expired, to renew.
        QVERIFY(!rentAtService(account, 2).isEmpty());
        const QString expiring = rentAtService(account, 3);
        QVERIFY(!expiring.isEmpty());
        f.service->control(QStringLiteral("expire"), {{"purchase_id", expiring}});
        QVERIFY(f.startApp());
        QCOMPARE(f.downloads().database().listMovies().size(), 2);
        const int walletBefore = cents(f.serviceBalance(account.token));
        QCOMPARE(walletBefore, 440000);

        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        f.service->setFault(rentOfMovie1, QStringLiteral("hold"));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        QTRY_COMPARE_WITH_TIMEOUT(receivedPurchases(), 1, 15000);
        QCOMPARE(f.overlays().busyText(), QStringLiteral("Attempting Payment"));

        finishMeanwhile(finishing, account);
        // The payment still waits, on top, and its guard holds.
        QVERIFY(f.shown(Box::Busy));
        QCOMPARE(f.overlays().busyText(), QStringLiteral("Attempting Payment"));
        QVERIFY(f.purchases().movies().isUnderWay());

        // A second tap on an offer of the page, and the prompt's choice that
        // would follow it: neither asks the service anything.
        TapButton *control = offer(secondOffer);
        QVERIFY(control);
        emit control->tapped();
        if (secondOffer == QLatin1String("rent"))
            f.purchases().movies().DoRentMovie(QStringLiteral("mp4"));
        else
            f.purchases().movies().DoBuyMovie(QStringLiteral("mp4"));

        f.service->control(QStringLiteral("release"), {{"path", rentOfMovie1}});
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfMovie(QStringLiteral("1")).size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.purchases().movies().isUnderWay(), 15000);
        // Anything that came late is let go too, and handled.
        f.service->clearFaults();
        f.service->control(QStringLiteral("release"), {{"path", QStringLiteral("api/")}});
        QTRY_COMPARE_WITH_TIMEOUT(finished(QStringLiteral("zarnel/purchase/1")), receivedPurchases(), 15000);

        QCOMPARE(receivedPurchases(), 1);
        // Only the first tap asked for the rent's (or buy's) price.
        QCOMPARE(received().filter(QStringLiteral("api/zarnel/confirm_purchase/1")).size(), 1);
        QCOMPARE(rowsOfMovie(QStringLiteral("1")).size(), 1);
        QCOMPARE(f.servicePurchases(account.token), 3);
        // The details page knows the movie is in the box without a reopen.
        QVERIFY(f.root().catalogue().details()->inMyBox());
        const int renewal = finishing == QLatin1String("renewal") ? 30000 : 0;
        QCOMPARE(cents(f.serviceBalance(account.token)), walletBefore - 30000 - renewal);
        QCOMPARE(f.root().store().text(StoreKey::balance), f.serviceBalance(account.token));
        QVERIFY(!f.shown(Box::Busy));
    }

    // An answer that cannot be read: the user is told the outcome is not
    // known, nothing is recorded from it, and the account's purchases, asked
    // for again, put into the box what the service granted.
    void unreadableAnswerLeavesTheOutcomeToTheService_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("granted"); // whether the service made the purchase
        // The longest silence the app waits through (0: the shipped one);
        // shortened where the answer stops coming, so the case takes seconds.
        QTest::addColumn<int>("stallMs");
        QTest::newRow("cut off after it was made") << "drop" << "0" << true << 0;
        QTest::newRow("broken after it was made") << "garble" << "" << true << 0;
        QTest::newRow("broken, not made") << "malformed" << "" << false << 0;
        QTest::newRow("server error") << "http-status" << "502" << false << 0;
        QTest::newRow("stalled after it was made") << "stall" << "40" << true << 3000;
    }
    void unreadableAnswerLeavesTheOutcomeToTheService()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(bool, granted);
        QFETCH(int, stallMs);
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        const int shippedStallMs = AnswerLimits::stallTimeoutMs();
        const auto restoreStall = qScopeGuard([shippedStallMs] { AnswerLimits::setStallTimeoutMs(shippedStallMs); });
        AnswerLimits::setStallTimeoutMs(stallMs > 0 ? stallMs : shippedStallMs);
        f.service->setFault(rentOfMovie1, kind, value);
        QSignalSpy purchasesRead(&f.root().home(), &HomeFeed::accountPurchasesRead);
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));

        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        QCOMPARE(Elements::text(f.root().element(Box::AlertBox), QStringLiteral("title")), Texts::purchaseUnknownTitle);
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(!f.downloads().isDownloadBoxOpen());
        QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.count(), 1, 15000);
        QCOMPARE(receivedPurchases(), 1);
        QCOMPARE(received().filter(QStringLiteral("api/home/index.xml")).size(), 2);
        QCOMPARE(f.servicePurchases(account.token), granted ? 1 : 0);
        const Database::Rows rows = rowsOfMovie(QStringLiteral("1"));
        QCOMPARE(rows.size(), granted ? 1 : 0);
        // Only the account's own list put it there: not a row of this phone's purchase.
        for (const Database::Row &row : rows)
            QCOMPARE(row.value(QStringLiteral("automatic_download")).toInt(), 0);
        QCOMPARE(f.root().catalogue().details()->inMyBox(), granted);
        QCOMPARE(f.serviceBalance(account.token), granted ? QStringLiteral("N4700.00") : QStringLiteral("N5000.00"));
        QCOMPARE(f.root().store().text(StoreKey::balance), f.serviceBalance(account.token));
        QVERIFY(!f.purchases().movies().isUnderWay());
    }
};

QTEST_MAIN(RacingFlowsTest)
#include "tst_racing_flows.moc"
