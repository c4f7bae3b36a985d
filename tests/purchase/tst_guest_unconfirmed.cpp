#include "PurchaseFixture.h"

#include "core/Session.h"
#include "core/Texts.h"
#include "purchase/MoviePurchase.h"

// A guest's purchase whose answer cannot be read: had it gone through, the
// service made an account for it that this phone was never told of, and
// nothing the app may ask finds it. The guest is told so, nothing is stored
// as if it had been granted, and no tap sells the movie to a guest again,
// also after a relaunch; logged in, the user buys it as usual.
class GuestUnconfirmedTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;
    const QString guestRent = QStringLiteral("api/zarnel/purchase/11/undefined.xml");

    int receivedOf(const QString &path) { return int(f.received().filter(path).size()); }
    QString alertTitle() { return Elements::text(f.root().element(Box::AlertBox), QStringLiteral("title")); }
    QString alertMessage() { return Elements::text(f.root().element(Box::AlertBox), QStringLiteral("message")); }
    void dismissAlert() { QVERIFY(f.tap(f.root().element(Box::AlertBox), QStringLiteral("ok"))); }
    // Nothing of an account or a purchase is kept: no login, no wallet
    // figure, no row, no box opened, no guard left held.
    void checkNothingClaimed()
    {
        QVERIFY(!f.root().session().isLoggedIn());
        for (const QString &key : {StoreKey::token, StoreKey::uid, StoreKey::balance})
            QVERIFY2(f.root().store().text(key).isEmpty(), qPrintable(key));
        QCOMPARE(f.downloads().database().listMovies().size(), 0);
        QVERIFY(!f.downloads().isDownloadBoxOpen());
        QVERIFY(!f.purchases().movies().isUnderWay());
        QVERIFY(!f.shown(Box::Busy));
    }
    // Another tap on an offer of the movie, and the prompt's choice that
    // would follow: refused here, the service asked nothing.
    void checkNotSoldAgain(const QString &control)
    {
        const int confirmations = receivedOf(QStringLiteral("api/zarnel/confirm_purchase/"));
        const int purchases = receivedOf(QStringLiteral("api/zarnel/purchase/"));
        QVERIFY(f.tap(f.details(), control));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 5000);
        QCOMPARE(alertTitle(), Texts::purchaseUnknownTitle);
        QVERIFY(alertMessage().contains(QStringLiteral("please log in or sign up first")));
        QVERIFY(!f.shown(Box::PromptBoxNew));
        dismissAlert();
        f.purchases().movies().DoRentMovie(QStringLiteral("mp4"));
        QVERIFY(f.shown(Box::AlertBox));
        dismissAlert();
        QVERIFY(f.waitForALaterAnswer(QStringLiteral("countries.xml?api=1.1")));
        QCOMPARE(receivedOf(QStringLiteral("api/zarnel/confirm_purchase/")), confirmations);
        QCOMPARE(receivedOf(QStringLiteral("api/zarnel/purchase/")), purchases);
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void init() { f.freshCase(); }
    void cleanup()
    {
        f.service->clearFaults();
        f.app.reset();
    }

    void aGuestsUnconfirmedPurchaseIsNotChargedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("cut off after it was made") << "drop" << "0";
        QTest::newRow("broken after it was made") << "garble" << "";
        QTest::newRow("broken, not made") << "malformed" << "";
        QTest::newRow("server error") << "http-status" << "502";
    }
    void aGuestsUnconfirmedPurchaseIsNotChargedAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QVERIFY(f.startApp());
        QVERIFY(!f.root().session().isLoggedIn());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        f.service->setFault(guestRent, kind, value);
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));

        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        QCOMPARE(alertTitle(), Texts::purchaseUnknownTitle);
        QVERIFY(alertMessage().contains(QStringLiteral("norvi made a new account for it")));
        QCOMPARE(receivedOf(guestRent), 1);
        // A guest has no purchases to read again: the home is not asked.
        QVERIFY(f.waitForALaterAnswer(QStringLiteral("countries.xml?api=1.1")));
        QCOMPARE(receivedOf(QStringLiteral("api/home/index.xml")), 1);
        checkNothingClaimed();
        dismissAlert();

        f.service->clearFaults();
        checkNotSoldAgain(QStringLiteral("rent"));
        checkNotSoldAgain(QStringLiteral("buy"));
        checkNothingClaimed();

        // A relaunch still knows.
        f.app->stop();
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        checkNotSoldAgain(QStringLiteral("rent"));
        QCOMPARE(receivedOf(guestRent), 1);

        // Logged in, the purchase is the account's, and goes as usual.
        f.app->stop();
        QVERIFY(!f.logIn(QStringLiteral("test@norvi.local")).token.isEmpty());
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QCOMPARE(f.downloads().database().listMovies().size(), 1);
        QCOMPARE(receivedOf(guestRent), 1);
    }

    // Another movie is not held back: only the unconfirmed one is.
    void anotherMovieIsSoldToTheGuest()
    {
        QVERIFY(f.startApp());
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        f.service->setFault(guestRent, QStringLiteral("garble"));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 15000);
        dismissAlert();
        f.service->clearFaults();

        QVERIFY(f.openProduct(2, QStringLiteral("movies")));
        QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(f.tap(f.prompt(), QStringLiteral("BtnMp4")));
        QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 15000);
        QVERIFY(f.root().session().isLoggedIn());
        QCOMPARE(f.downloads().database().listMovies().size(), 1);
        QCOMPARE(receivedOf(QStringLiteral("api/zarnel/purchase/21/undefined.xml")), 1);
    }
};

QTEST_MAIN(GuestUnconfirmedTest)
#include "tst_guest_unconfirmed.moc"
