/*
 * Plays one long user story with two accounts, in which each step relies on the state the step
 * before has left. The accounts first log in by plain requests to the service, which gives the
 * test the tokens and user ids it needs to buy movies without the application knowing. The
 * application then logs in through its own forms. Helpers look controls up on the current screen
 * each time, and signal spies are set up before the tap whose signal they wait for.
 */
#include "AccountDriver.h"
#include "AppHarness.h"
#include "DevService.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Login.h"
#include "api/HomeFeed.h"
#include "api/ServiceAnswer.h"
#include "app/Elements.h"
#include "app/Navigation.h"
#include "app/Overlays.h"
#include "app/StoreKeys.h"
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
class BoxLoginTest : public QObject
{
    Q_OBJECT

    struct Account
    {
        QString email;
        QString token;
        QString uid;
    };

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;
    std::unique_ptr<AccountDriver> m_input;
    Account m_owner;
    Account m_other;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }
    Downloads &downloads() { return root().downloads(); }
    QQuickItem *screen() { return root().element(Navigation::label(root().navigation().current())); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }
    bool blankShown() { return Elements::isVisible(downloads().box().item(), QStringLiteral("Blank")); }

    // Logs in without the application, just to learn the token and user id. A refused or
    // unreadable answer gives an empty Account, which callers notice by its empty uid.
    Account logInAtTheService(const QString &email)
    {
        const auto answer = ServiceAnswer::parse(m_service->post(QStringLiteral("api/users/login.xml?api=1.1"),
            {{"email", email}, {"password", "secret123"}, {"version", "1.1.58"}, {"platform", "Android"},
             {"imei", ""}}).body);
        if (!answer || !answer->isSuccess())
            return {};
        return {email, answer->text(QStringLiteral("user/User/token")), answer->text(QStringLiteral("user/User/user_id"))};
    }
    // A rental made elsewhere: the service lists it with the account's purchases.
    bool rentElsewhere(const Account &account, int movieId)
    {
        // The path carries the movie id times ten plus one, the body the plain id. Movie 12 bought
        // by user 7 goes to api/zarnel/purchase/121/7.xml with an id of 12.
        const auto rent = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/purchase/%1/%2.xml?api=1.1").arg(movieId * 10 + 1).arg(account.uid),
            {{"id", QString::number(movieId)}, {"type", "0"}, {"fileType", "mp4"}, {"spaceAvailable", "100000000000"},
             {"token", account.token}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
        return rent && rent->isSuccess();
    }
    QList<TileBox *> catalogueTiles()
    {
        // Reads the grid of the screen that is current now, so the movie list must have been
        // opened first.
        return Elements::findAll<TileBox>(root().catalogue().grid(root().navigation().current())->container());
    }
    QList<TileBox *> openMovies()
    {
        // The spy has to exist before the tap. If no list is shown within 15 seconds the result is
        // empty, so a caller has to check the size before it takes an element.
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        WindowInput::tap(window(), Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")),
                                                  QStringLiteral("boxBtn")));
        if (!shown.wait(15000))
            return {};
        return catalogueTiles();
    }
    QStringList boxTitles()
    {
        QStringList titles;
        for (DownloadTile *tile : downloads().box().tiles(DownloadsBox::List::Movies))
            titles.append(tile->title);
        // Sorted, so that a comparison does not depend on the order in which the box holds its
        // tiles.
        titles.sort();
        return titles;
    }
    DownloadTileBox *boxTile(const QString &title)
    {
        // Gives the first tile with this title, or null when there is none. The cast relies on the
        // movie tiles of the box being DownloadTileBox objects.
        for (DownloadTile *tile : downloads().box().tiles(DownloadsBox::List::Movies))
            if (tile->title == title)
                return static_cast<DownloadTileBox *>(tile);
        return nullptr;
    }
    void tapMyBox()
    {
        // A tap during a wait would land on the overlay instead of the button, so the indicator
        // has to be gone first.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 30000);
        WindowInput::tap(window(), Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")),
                                                  QStringLiteral("myBtn")));
    }
    void closeTheBox()
    {
        WindowInput::tap(window(), Elements::find(downloads().box().item(), QStringLiteral("Hide")));
        QTRY_VERIFY_WITH_TIMEOUT(!downloads().isDownloadBoxOpen(), 5000);
    }
    // My Box asks a visitor to log in; the login goes on to My Box.
    void logInFromMyBox(const Account &account)
    {
        tapMyBox();
        QQuickItem *modal = root().element(Box::loginModal);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::loginModal), 5000);
        // The box may already be open along with the modal. It is closed here, so that when a
        // caller later finds it open, the login must have opened it.
        if (downloads().isDownloadBoxOpen())
            closeTheBox();
        QVERIFY(m_input->typeInto(modal, QStringLiteral("Email"), account.email));
        QVERIFY(m_input->typeInto(modal, QStringLiteral("Password"), QStringLiteral("secret123")));
        QSignalSpy joined(&root().account().login(), &Login::joinFinished);
        QVERIFY(m_input->tap(modal, QStringLiteral("joinBtn")));
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 15000);
        QCOMPARE(joined.first().first().toBool(), true);
        // The stored user id shows that the right account was logged in, not merely that some
        // login succeeded.
        QCOMPARE(root().store().text(StoreKey::uid), account.uid);
    }
    void logOutFromSettings()
    {
        WindowInput::tap(window(), Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")),
                                                  QStringLiteral("settingsBtn")));
        QQuickItem *page = root().account().settings().page();
        QTRY_VERIFY_WITH_TIMEOUT(page && page->isVisible(), 15000);
        QVERIFY(m_input->tap(page, QStringLiteral("Settings_257")));
        QQuickItem *prompt = root().element(Box::PromptBox);
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Logout"), 5000);
        // Logging out runs the start sequence again. The spy is set before the confirm and waits
        // for exactly one run, after which the home answer is awaited too, so the next step begins
        // on a settled screen.
        QSignalSpy restarted(&root(), &AppRoot::startSequenceFinished);
        QVERIFY(m_input->tap(prompt, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(restarted.size(), 1, 15000);
        QVERIFY(!root().isLoggedIn());
        QVERIFY(m_app->waitForHome());
    }
    void tapTile(DownloadTileBox *tile)
    {
        // A tile can exist before its visible item does, so the item is awaited before its button
        // is looked up.
        QTRY_VERIFY_WITH_TIMEOUT(tile->item(), 15000);
        WindowInput::tap(window(), Elements::find(tile->item(), QStringLiteral("movieActionButton")));
    }
    QString statusOf(DownloadTileBox *tile)
    {
        // Without an item the text is empty instead of a null access, which lets callers poll this
        // until the item is there.
        return tile->item() ? Elements::text(tile->item(), QStringLiteral("statusShown")) : QString();
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
        m_owner = logInAtTheService(QStringLiteral("test@norvi.local"));
        m_other = logInAtTheService(QStringLiteral("poor@norvi.local"));
        QVERIFY(!m_owner.uid.isEmpty() && !m_other.uid.isEmpty());
    }
    void cleanup()
    {
        // The driver was built on the application, so it goes first.
        m_input.reset();
        m_app.reset();
    }

    void aLoginFillsTheBoxAndATapDownloads()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        m_input = std::make_unique<AccountDriver>(*m_app);
        // An alert still open from the start would catch the taps that follow.
        root().overlays().HideAlert();

        // Two movies of the list are bought on another phone.
        const QList<TileBox *> listed = openMovies();
        // Two movies are needed: one is downloaded, and the other must stay untouched.
        QVERIFY(listed.size() >= 2);
        const int downloadedId = listed.at(0)->id;
        const QString downloaded = listed.at(0)->title;
        const QString idle = listed.at(1)->title;
        QVERIFY(rentElsewhere(m_owner, downloadedId));
        QVERIFY(rentElsewhere(m_owner, listed.at(1)->id));
        // The fault slows the media file down, so that the transfer is still running when the
        // pausing tap comes. It is lifted before the resume, which can then finish in time.
        m_service->setFault(QStringLiteral("media/sample.mp4"), QStringLiteral("drip"), QStringLiteral("8000"));

        // Both spies start before the login so that they miss nothing. This one is expected to
        // stay at zero: the login reads the purchases without the home feed being handled again.
        QSignalSpy homeShown(&root().home(), &HomeFeed::handled);
        QSignalSpy purchasesRead(&root().home(), &HomeFeed::accountPurchasesRead);
        const Screen listScreen = root().navigation().current();
        QStringList owned{downloaded, idle};
        owned.sort();
        logInFromMyBox(m_owner);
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
        // Filling the box must not start a transfer by itself; the tile waits for a tap.
        QVERIFY(!tile->engine().isDownloading);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(window(), downloads().box().item()), 15000);
        keptFrame(window(), QStringLiteral("boxlogin-filled"));

        // A tap starts it; a tap pauses it; a tap resumes it from its bytes.
        tapTile(tile);
        // Some bytes must have arrived before the pause, or the resume would have nothing to
        // continue from.
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().bufferedBytes() > 0, 30000);
        tapTile(tile);
        QTRY_VERIFY_WITH_TIMEOUT(!tile->engine().isDownloading, 10000);
        const qint64 paused = tile->engine().totalBytesLoaded;
        // The pause must fall strictly inside the file, with bytes to keep and bytes still to
        // fetch. At either end the resume would prove nothing.
        QVERIFY(paused > 0 && paused < tile->engine().fileSize);
        m_service->clearFaults();
        tapTile(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QFile file(dataFile(tile->fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const DevService::Reply original = m_service->get(QStringLiteral("media/sample.mp4"));
        // Without this check two empty contents would pass as identical.
        QVERIFY(!original.body.isEmpty());
        QVERIFY(file.readAll() == original.body);
        // The row is the account's, and now downloads as one bought here.
        bool found = false;
        for (const Database::Row &row : downloads().database().listMovies(m_owner.uid)) {
            if (row.value("title").toString() != downloaded)
                continue;
            found = true;
            QCOMPARE(row.value("automatic_download").toInt(), 1);
            QCOMPARE(row.value("isComplete").toInt(), 1);
        }
        QVERIFY(found);
        // The second movie must not have been started by the download of the first.
        QCOMPARE(statusOf(boxTile(idle)), QStringLiteral("Tap to download"));
        keptFrame(window(), QStringLiteral("boxlogin-downloaded"));
        closeTheBox();

        // The details page of the other owned movie: the box says it holds it.
        openMovies();
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        // Index 1 is the movie left idle above, provided the list comes back in the same order.
        // The tiles are fetched again because the list was reopened.
        WindowInput::tap(window(), catalogueTiles().at(1));
        QVERIFY(product.wait(15000));
        QQuickItem *page = root().element(Navigation::label(Screen::Info));
        QVERIFY(Elements::isVisible(page, QStringLiteral("inMyBox")));
        QVERIFY(!Elements::isVisible(page, QStringLiteral("rent")));
        keptFrame(window(), QStringLiteral("boxlogin-details"));

        // Another account that owns nothing: only its own (none), and the text.
        logOutFromSettings();
        // A fresh spy, since the earlier one has already counted the first account's reading.
        QSignalSpy otherRead(&root().home(), &HomeFeed::accountPurchasesRead);
        logInFromMyBox(m_other);
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(otherRead.size(), 1, 15000);
        // Neither of the first account's two movies may show here, although one of them has been
        // downloaded on this same phone.
        QCOMPARE(boxTitles(), QStringList());
        QVERIFY(blankShown());
        keptFrame(window(), QStringLiteral("boxlogin-other"));
    }
};

QTEST_MAIN(BoxLoginTest)
#include "tst_boxlogin.moc"
