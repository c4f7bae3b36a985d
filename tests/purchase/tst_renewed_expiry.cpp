#include "PurchaseFixture.h"

#include "core/Texts.h"
#include "downloads/DownloadTileBox.h"
#include "home/HomeFeed.h"

// A purchase renewed here (its answer read or lost) or on another phone of
// the account is listed by the service with its new expiry: the rows already
// in the box take it, in the database file and on their tiles at once, and a
// relaunch shows it. A download that runs meanwhile goes on untouched.
class RenewedExpiryTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;
    const QString renewals = QStringLiteral("api/zarnel/renew_purchase/");

    static int cents(const QString &balance) { return qRound(QStringView(balance).mid(1).toDouble() * 100); }
    Database::Row rowOfMovie(const QString &movieId)
    {
        for (const Database::Row &row : f.downloads().database().listMovies())
            if (row.value(QStringLiteral("id")).toString() == movieId)
                return row;
        return {};
    }
    DownloadTileBox *movieTile(const QString &movieId)
    {
        for (DownloadTile *tile : f.downloads().box().tiles(DownloadsBox::List::Movies))
            if (auto *movie = qobject_cast<DownloadTileBox *>(tile); movie && movie->id == movieId)
                return movie;
        return nullptr;
    }
    // The box open over the page, the movie's tile drawn in it.
    DownloadTileBox *shownTile(const QString &movieId)
    {
        f.downloads().ShowDownloadBox();
        DownloadTileBox *tile = movieTile(movieId);
        return tile && QTest::qWaitFor([tile] { return tile->item() != nullptr; }, 5000) ? tile : nullptr;
    }
    QString alertTitle() { return Elements::text(f.root().element(Box::AlertBox), QStringLiteral("title")); }
    // The box's Clear control: the home is read again, and with it the
    // account's purchases.
    bool refreshThroughTheBox()
    {
        return f.tap(f.downloads().box().item(), QStringLiteral("Clear")) && f.app->waitForHome();
    }
    // What the tile shows of its right to watch, as the user sees it.
    void checkFace(DownloadTileBox *tile, const QString &expires, bool expired)
    {
        QCOMPARE(tile->expires, expires);
        QCOMPARE(tile->movie_has_expired, expired);
        QCOMPARE(Elements::text(tile->item(), QStringLiteral("Expiry")),
                 (expired ? QStringLiteral("Expired: ") : QStringLiteral("Expires: ")) + expires);
        QCOMPARE(Elements::isVisible(tile->item(), QStringLiteral("renewButton")), expired);
        QCOMPARE(Elements::find(tile->item(), QStringLiteral("Complete"))->property("expired").toBool(), expired);
    }

    // A rental of movie 3 bought on another phone and ended there, and the
    // app started on it: its tile drawn in the box, offering a renewal.
    struct EndedRental
    {
        PurchaseFixture::Account account;
        QString purchase;
        DownloadTileBox *tile = nullptr;
    };
    EndedRental startOnAnEndedRental()
    {
        EndedRental ended{f.logIn(QStringLiteral("test@norvi.local")), {}, nullptr};
        ended.purchase = f.purchaseAtService(ended.account, 3, 0);
        if (ended.purchase.isEmpty())
            return ended;
        f.service->control(QStringLiteral("expire"), {{"purchase_id", ended.purchase}});
        if (f.startApp())
            ended.tile = shownTile(QStringLiteral("3"));
        return ended;
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void init() { f.freshCase(); }
    void cleanup()
    {
        f.service->clearFaults();
        f.service->control(QStringLiteral("release"), {{"path", QStringLiteral("api/")}});
        f.app.reset();
    }

    void aRenewalReachesTheRowsInTheBox_data()
    {
        QTest::addColumn<int>("type");       // 0 rent, 3 stream
        QTest::addColumn<QString>("where");  // "here" or "another phone"
        QTest::addColumn<QString>("fault");  // of the renewal's answer
        QTest::addColumn<QString>("value");
        QTest::newRow("rental, renewed here, answered") << 0 << "here" << "" << "";
        QTest::newRow("rental, renewed here, answer cut off") << 0 << "here" << "drop" << "0";
        QTest::newRow("rental, renewed here, answer broken") << 0 << "here" << "garble" << "";
        QTest::newRow("rental, renewed on another phone") << 0 << "another phone" << "" << "";
        // Its views used up here too: the renewal gives it its views again.
        QTest::newRow("stream, renewed here, answer broken") << 3 << "here" << "garble" << "";
    }
    void aRenewalReachesTheRowsInTheBox()
    {
        QFETCH(int, type);
        QFETCH(QString, where);
        QFETCH(QString, fault);
        QFETCH(QString, value);
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        QVERIFY(!account.token.isEmpty());
        // Bought on another phone and ended there: this phone lists it.
        const QString purchase = f.purchaseAtService(account, 3, type);
        QVERIFY(!purchase.isEmpty());
        f.service->control(QStringLiteral("expire"), {{"purchase_id", purchase}});
        const QString ended = f.serviceExpiry(account.token, purchase);
        QVERIFY(!ended.isEmpty());
        QVERIFY(f.startApp());
        QCOMPARE(rowOfMovie(QStringLiteral("3")).value(QStringLiteral("expires")).toString(), ended);
        const bool stream = type == 3;
        if (stream)
            for (int viewing = 0; viewing < 3; ++viewing)
                f.downloads().MovieViewed(QStringLiteral("33"));
        DownloadTileBox *tile = shownTile(QStringLiteral("3"));
        QVERIFY(tile);
        checkFace(tile, ended, true);
        const int walletBefore = cents(f.serviceBalance(account.token));

        if (where == QLatin1String("here")) {
            if (!fault.isEmpty())
                f.service->setFault(renewals, fault, value);
            QSignalSpy purchasesRead(&f.root().home(), &HomeFeed::accountPurchasesRead);
            QVERIFY(f.tap(tile->item(), QStringLiteral("renewButton")));
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBox), 15000);
            QVERIFY(f.tap(f.root().element(Box::PromptBox), QStringLiteral("confirm")));
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
            QCOMPARE(alertTitle(), fault.isEmpty() ? QStringLiteral("Subscription Renewal") : Texts::purchaseUnknownTitle);
            QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.count(), fault.isEmpty() ? 0 : 1, 15000);
            QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));
        } else {
            QVERIFY(f.renewAtService(account, purchase));
            QVERIFY(refreshThroughTheBox());
        }

        // One renewal, charged once; the wallet here says what the service does.
        QCOMPARE(f.received().filter(renewals).size(), 1);
        QCOMPARE(cents(f.serviceBalance(account.token)), walletBefore - (stream ? 15000 : 30000));
        QCOMPARE(f.root().store().text(StoreKey::balance), f.serviceBalance(account.token));
        const QString renewed = f.serviceExpiry(account.token, purchase);
        QVERIFY(DownloadTileBox::parseDatetime(renewed) > QDateTime::currentDateTime());
        // The same tile, not a rebuilt one, shows the new right at once.
        QCOMPARE(movieTile(QStringLiteral("3")), tile);
        checkFace(tile, renewed, false);
        const Database::Row row = rowOfMovie(QStringLiteral("3"));
        QCOMPARE(row.value(QStringLiteral("expires")).toString(), renewed);
        QCOMPARE(row.value(QStringLiteral("purchase_id")).toString(), purchase);
        QCOMPARE(row.value(QStringLiteral("views")).toInt(), 0);
        if (stream)
            QCOMPARE(Elements::text(tile->item(), QStringLiteral("Views")), QStringLiteral("Views: (0/3)"));
        // A listed purchase that may be watched again offers its download.
        QCOMPARE(tile->isDownload, !stream);
        QCOMPARE(Elements::isVisible(tile->item(), QStringLiteral("Progress")), !stream);
        if (!stream)
            QCOMPARE(Elements::text(tile->item(), QStringLiteral("Status")), QStringLiteral("TAP TO DOWNLOAD"));

        // A relaunch reads the new expiry from the file, before any answer:
        // the home is held until the tiles have been judged.
        f.app->stop();
        f.service->clearFaults();
        f.service->setFault(QStringLiteral("api/home/"), QStringLiteral("hold"));
        AppRoot &relaunch = f.app->start();
        relaunch.window()->resize(768, 1024);
        relaunch.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(relaunch.window()));
        QCOMPARE(rowOfMovie(QStringLiteral("3")).value(QStringLiteral("expires")).toString(), renewed);
        DownloadTileBox *relaunched = shownTile(QStringLiteral("3"));
        QVERIFY(relaunched);
        checkFace(relaunched, renewed, false);
    }

    // A renewal whose answer was lost may have been charged: asked for
    // again before the account's purchases, read again, have come in, it is
    // not sent; once they have, the tile shows the right they bring.
    void aRenewalIsNotAskedAgainBeforeTheLostOneIsChecked()
    {
        const auto [account, purchase, tile] = startOnAnEndedRental();
        QVERIFY(tile);
        const int walletBefore = cents(f.serviceBalance(account.token));
        f.service->setFault(renewals, QStringLiteral("garble"));
        f.service->setFault(QStringLiteral("api/home/"), QStringLiteral("hold"));
        QSignalSpy purchasesRead(&f.root().home(), &HomeFeed::accountPurchasesRead);
        QVERIFY(f.tap(tile->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBox), 15000);
        QVERIFY(f.tap(f.root().element(Box::PromptBox), QStringLiteral("confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        QCOMPARE(alertTitle(), Texts::purchaseUnknownTitle);
        QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));

        // Still ended here, while the service's list is on its way.
        QVERIFY(tile->movie_has_expired);
        QVERIFY(f.tap(tile->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 5000);
        QCOMPARE(alertTitle(), QStringLiteral("Subscription Renewal"));
        QVERIFY(Elements::text(f.root().element(Box::AlertBox), QStringLiteral("message")).contains(
            QStringLiteral("not confirmed yet")));
        QVERIFY(!f.shown(Box::PromptBox));
        QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok")));

        f.service->clearFaults();
        f.service->control(QStringLiteral("release"), {{"path", QStringLiteral("api/home/")}});
        QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.count(), 1, 15000);
        checkFace(tile, f.serviceExpiry(account.token, purchase), false);
        QVERIFY(f.waitForALaterAnswer(QStringLiteral("countries.xml?api=1.1")));
        QCOMPARE(f.received().filter(QStringLiteral("api/zarnel/confirm_purchase/31/1.xml")).size(), 1);
        QCOMPARE(f.received().filter(renewals).size(), 1);
        QCOMPARE(cents(f.serviceBalance(account.token)), walletBefore - 30000);
        QVERIFY(!f.downloads().renewals().isUnderWay());
        QVERIFY(!f.downloads().renewalsHeld());
    }

    // The right comes back while the renewal's prompt is up (renewed on
    // another phone, the account's purchases read meanwhile): the prompt's
    // confirm then charges nothing.
    void aRenewalConfirmedOnceTheRightCameBackIsNotSent()
    {
        const auto [account, purchase, tile] = startOnAnEndedRental();
        QVERIFY(tile);
        const int walletBefore = cents(f.serviceBalance(account.token));
        QVERIFY(f.tap(tile->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBox), 15000);

        QVERIFY(f.renewAtService(account, purchase));
        QSignalSpy purchasesRead(&f.root().home(), &HomeFeed::accountPurchasesRead);
        f.root().home().refreshAccountPurchases();
        QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.count(), 1, 15000);
        checkFace(tile, f.serviceExpiry(account.token, purchase), false);

        QVERIFY(f.tap(f.root().element(Box::PromptBox), QStringLiteral("confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        QCOMPARE(alertTitle(), QStringLiteral("Subscription Renewal"));
        QVERIFY(Elements::text(f.root().element(Box::AlertBox), QStringLiteral("message")).contains(
            QStringLiteral("nothing more was charged")));
        QVERIFY(f.waitForALaterAnswer(QStringLiteral("countries.xml?api=1.1")));
        QCOMPARE(f.received().filter(renewals).size(), 1);
        QCOMPARE(cents(f.serviceBalance(account.token)), walletBefore - 30000);
    }

    // The service's later expiry reaches a tile whose download is running:
    // the download goes on, its bytes kept. A list that says less (one asked
    // for before the renewal, answered after it) never takes it back.
    void aRunningDownloadGoesOnWhileItsRowTakesTheExpiry()
    {
        const auto account = f.logIn(QStringLiteral("test@norvi.local"));
        const QString purchase = f.purchaseAtService(account, 3, 0);
        QVERIFY(!purchase.isEmpty());
        f.service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("2000"));
        QVERIFY(f.startApp());
        DownloadTileBox *tile = shownTile(QStringLiteral("3"));
        QVERIFY(tile);
        QVERIFY(f.tap(tile->item(), QStringLiteral("movieActionButton")));
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isDownloading && tile->engine().totalBytesLoaded > 0, 20000);
        // A renewal now ends later than the purchase (its expiry counts in
        // whole seconds from the moment it is made).
        const QDateTime bought = DownloadTileBox::parseDatetime(tile->expires);
        QVERIFY(bought.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime().addSecs(48 * 3600) >= bought.addSecs(1), 5000);

        QVERIFY(f.renewAtService(account, purchase));
        const QString renewed = f.serviceExpiry(account.token, purchase);
        qint64 bytesBefore = tile->engine().totalBytesLoaded;
        QVERIFY(refreshThroughTheBox());
        QCOMPARE(movieTile(QStringLiteral("3")), tile);
        checkFace(tile, renewed, false);
        QCOMPARE(rowOfMovie(QStringLiteral("3")).value(QStringLiteral("expires")).toString(), renewed);
        QVERIFY(tile->engine().isDownloading && !tile->engine().isPaused);
        QVERIFY(tile->engine().totalBytesLoaded >= bytesBefore);

        // The service now lists an end before the row's, as a list asked for
        // before the renewal would: the row and tile keep theirs.
        f.service->control(QStringLiteral("expire"), {{"purchase_id", purchase}});
        bytesBefore = tile->engine().totalBytesLoaded;
        QVERIFY(refreshThroughTheBox());
        checkFace(tile, renewed, false);
        QCOMPARE(rowOfMovie(QStringLiteral("3")).value(QStringLiteral("expires")).toString(), renewed);
        QVERIFY(tile->engine().isDownloading && !tile->engine().isPaused);
        QVERIFY(tile->engine().totalBytesLoaded >= bytesBefore);
        // Its stored count is still the download's own.
        QTRY_VERIFY_WITH_TIMEOUT(rowOfMovie(QStringLiteral("3")).value(QStringLiteral("totalBytesLoaded")).toLongLong() > 0,
                                 10000);
    }
};

QTEST_MAIN(RenewedExpiryTest)
#include "tst_renewed_expiry.moc"
