#include "AccountDriver.h"
#include "BoxSession.h"
#include "ServiceSuite.h"
#include "AppHarness.h"
#include "DevService.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Login.h"
#include "home/HomeFeed.h"
#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QFile>
#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// A phone that has never held the account's movies (bought on another
// phone): the login itself fills My Box with them, without a Refresh and
// without leaving the page; a tap downloads one (pause and resume included)
// to a file identical to the service's; the empty-box text goes with the
// first tile and comes back for an account that owns nothing; the details
// page says "In My Box". Shown window, real taps and keys, the development
// service over loopback. NORVI_SCREENSHOT_DIR keeps the frames.
class BoxLoginTest : public ServiceSuite
{
    Q_OBJECT

    struct Account
    {
        QString email;
        DevService::Login login;
    };

    std::unique_ptr<AccountDriver> m_input;
    std::unique_ptr<BoxSession> m_session;
    Account m_owner;
    Account m_other;

    QQuickWindow *window() { return root().window(); }
    Downloads &downloads() { return root().downloads(); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }
    bool blankShown() { return Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")); }

    // A rental made elsewhere: the service lists it with the account's purchases.
    bool rentElsewhere(const Account &account, int movieId)
    {
        const auto rent = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/purchase/%1/%2.xml?api=1.1").arg(movieId * 10 + 1).arg(account.login.uid),
            {{"id", QString::number(movieId)}, {"type", "0"}, {"fileType", "mp4"}, {"spaceAvailable", "100000000000"},
             {"token", account.login.token}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
        return rent && rent->isSuccess();
    }
    QStringList boxTitles()
    {
        QStringList titles = m_session->boxTitles();
        titles.sort();
        return titles;
    }
    DownloadTileBox *boxTile(const QString &title) { return m_session->boxTile(title); }
    void tapTile(DownloadTileBox *tile)
    {
        QTRY_VERIFY_WITH_TIMEOUT(tile->item(), 15000);
        WindowInput::tap(window(), Elements::find(tile->item(), QStringLiteral("movieActionButton")));
    }
    QString statusOf(DownloadTileBox *tile)
    {
        return tile->item() ? Elements::text(tile->item(), QStringLiteral("statusShown")) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        m_owner = {QStringLiteral("test@norvi.local"), m_service->logIn(QStringLiteral("test@norvi.local"))};
        m_other = {QStringLiteral("poor@norvi.local"), m_service->logIn(QStringLiteral("poor@norvi.local"))};
        QVERIFY(m_owner.login.isValid() && m_other.login.isValid());
    }
    void cleanup()
    {
        m_session.reset();
        m_input.reset();
        ServiceSuite::cleanup();
    }

    void aLoginFillsTheBoxAndATapDownloads()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        m_input = std::make_unique<AccountDriver>(*m_app);
        m_session = std::make_unique<BoxSession>(*m_app, *m_input);
        root().overlays().HideAlert();

        // Two movies of the list are bought on another phone.
        const QList<TileBox *> listed = m_session->openMovies();
        QVERIFY(listed.size() >= 2);
        const int downloadedId = listed.at(0)->id;
        const QString downloaded = listed.at(0)->title;
        const QString idle = listed.at(1)->title;
        QVERIFY(rentElsewhere(m_owner, downloadedId));
        QVERIFY(rentElsewhere(m_owner, listed.at(1)->id));
        m_service->setFault(QStringLiteral("media/sample.mp4"), QStringLiteral("drip"), QStringLiteral("8000"));

        QSignalSpy homeShown(&root().home(), &HomeFeed::handled);
        QSignalSpy purchasesRead(&root().home(), &HomeFeed::accountPurchasesRead);
        const Screen listScreen = root().navigation().current();
        QStringList owned{downloaded, idle};
        owned.sort();
        m_session->logInFromMyBox(m_owner.email, m_owner.login.uid);
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
        // Filled by the login, with no tap on Refresh; the empty text goes.
        QTRY_COMPARE_WITH_TIMEOUT(purchasesRead.size(), 1, 15000);
        QCOMPARE(boxTitles(), owned);
        QVERIFY(!blankShown());
        // One request, and the page under the box is the one the user was on.
        QCOMPARE(homeShown.size(), 0);
        QCOMPARE(root().navigation().current(), listScreen);
        DownloadTileBox *tile = boxTile(downloaded);
        QVERIFY(tile);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(tile), QStringLiteral("Tap to download"), 15000);
        QVERIFY(!tile->engine().isDownloading);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(window(), downloads().box().item()), 15000);
        keptFrame(window(), QStringLiteral("boxlogin-filled"));

        // A tap starts it; a tap pauses it; a tap resumes it from its bytes.
        tapTile(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().bufferedBytes() > 0, 30000);
        tapTile(tile);
        QTRY_VERIFY_WITH_TIMEOUT(!tile->engine().isDownloading, 10000);
        const qint64 paused = tile->engine().totalBytesLoaded;
        QVERIFY(paused > 0 && paused < tile->engine().fileSize);
        m_service->clearFaults();
        tapTile(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QFile file(dataFile(tile->fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const DevService::Reply original = m_service->get(QStringLiteral("media/sample.mp4"));
        QVERIFY(!original.body.isEmpty());
        QVERIFY(file.readAll() == original.body);
        // The row is the account's, and now downloads as one bought here.
        bool found = false;
        for (const Database::Row &row : downloads().database().listMovies(m_owner.login.uid)) {
            if (row.value("title").toString() != downloaded)
                continue;
            found = true;
            QCOMPARE(row.value("automatic_download").toInt(), 1);
            QCOMPARE(row.value("isComplete").toInt(), 1);
        }
        QVERIFY(found);
        QCOMPARE(statusOf(boxTile(idle)), QStringLiteral("Tap to download"));
        keptFrame(window(), QStringLiteral("boxlogin-downloaded"));
        m_session->closeTheBox();

        // The details page of the other owned movie: the box says it holds it.
        m_session->openMovies();
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        WindowInput::tap(window(), m_session->movieTiles().at(1));
        QVERIFY(product.wait(15000));
        QQuickItem *page = root().element(Screens::label(Screen::Info));
        QVERIFY(Elements::isVisible(page, QStringLiteral("inMyBox")));
        QVERIFY(!Elements::isVisible(page, QStringLiteral("rent")));
        keptFrame(window(), QStringLiteral("boxlogin-details"));

        // Another account that owns nothing: only its own (none), and the text.
        m_session->logOutFromSettings();
        QSignalSpy otherRead(&root().home(), &HomeFeed::accountPurchasesRead);
        m_session->logInFromMyBox(m_other.email, m_other.login.uid);
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(otherRead.size(), 1, 15000);
        QCOMPARE(boxTitles(), QStringList());
        QVERIFY(blankShown());
        keptFrame(window(), QStringLiteral("boxlogin-other"));
    }
};

QTEST_MAIN(BoxLoginTest)
#include "tst_box_login.moc"
