#include "AccountDriver.h"
#include "AppHarness.h"
#include "DevService.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Login.h"
#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "catalogue/TileBox.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// A movie's details page stays on screen (or under a box) while the login
// changes: a login from the side strip's My Box, whose box opens over the
// page, or a logout from Settings. The page then offers what the account now
// logged in may do: "In My Box" for a movie in its own box, the offers for
// one that is not. Real taps and keys on a shown phone window against the
// development service; the grabbed frame shows the right buttons drawn.
class DetailsAccountTest : public QObject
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
    // The owner has the first movie of the Movies list in its box; the
    // other account does not.
    Account m_owner;
    Account m_other;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }
    QQuickItem *screen() { return root().element(Screens::label(root().navigation().current())); }
    QQuickItem *page() { return root().element(Screens::label(Screen::Info)); }
    QQuickItem *strip() { return Elements::find(screen(), QStringLiteral("NavButtons")); }

    Account logInAtTheService(const QString &email)
    {
        const auto answer = ServiceAnswer::parse(m_service->post(QStringLiteral("api/users/login.xml?api=1.1"),
            {{"email", email}, {"password", "secret123"}, {"version", "1.1.58"}, {"platform", "Android"},
             {"imei", ""}}).body);
        if (!answer || !answer->isSuccess())
            return {};
        return {email, answer->text(QStringLiteral("user/User/token")), answer->text(QStringLiteral("user/User/user_id"))};
    }
    const Account *accountNamed(const QString &name) const
    {
        return name == QLatin1String("owner") ? &m_owner : name == QLatin1String("other") ? &m_other : nullptr;
    }

    // The app as a previous run left it: logged in as account, or nobody.
    void startOnAPhone(const Account *account)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        if (account) {
            LocalStore store(m_app->dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, account->token);
            store.setText(StoreKey::uid, account->uid);
            store.flush();
        }
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        m_input = std::make_unique<AccountDriver>(*m_app);
        root().overlays().HideAlert();
    }
    // The owner's finished copy of the movie, in the box's table.
    bool giveTheOwner(int movieId)
    {
        QFile file(m_app->dataDir() + QStringLiteral("/owned.mp4"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1000, 'x')) != 1000)
            return false;
        return root().downloads().database().insertMovie(
            {{"id", movieId}, {"movie_product_id", "9001"}, {"title", "Owned"}, {"artwork", "movie.jpg"},
             {"fileName", "owned.mp4"}, {"downloadUrl", m_service->base() + "media/gen-1000.bin"},
             {"expires", "2099-12-26 00:00:00"}, {"views", 0}, {"max_views", 5}, {"purchaseType", "Buy"},
             {"purchase_id", "1"}, {"automatic_download", 0}, {"totalBytesLoaded", 1000}, {"fileSize", 1000},
             {"isOldDownload", 0}, {"isComplete", 1}, {"user_id", m_owner.uid}});
    }
    // The first movie of the Movies section, from the side strip, owned by
    // the owner; its id, 0 when it did not open.
    int openTheOwnedMovie()
    {
        QSignalSpy listed(&root().catalogue(), &Catalogue::listShown);
        WindowInput::tap(window(), Elements::find(strip(), QStringLiteral("boxBtn")));
        if (!listed.wait(15000))
            return 0;
        const QList<TileBox *> tiles = Elements::findAll<TileBox>(root().catalogue().grid(Screen::Thumbs)->container());
        if (tiles.isEmpty() || !giveTheOwner(tiles.first()->id))
            return 0;
        const int id = tiles.first()->id;
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        WindowInput::tap(window(), tiles.first());
        if (!product.wait(15000) || root().catalogue().details()->id != id)
            return 0;
        return id;
    }

    // The page shows "In My Box" and no offer, or the three offers and no
    // "In My Box"; the frame draws the button that is shown in the accent
    // colour, inside the window, with nothing laid over the page.
    void checkThePageOffers(bool inBox, const QString &frameName)
    {
        QCOMPARE(root().navigation().current(), Screen::Info);
        QVERIFY(!root().downloads().isDownloadBoxOpen());
        QVERIFY(root().overlays().topmostBox().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QCOMPARE(root().catalogue().details()->inMyBox(), inBox);
        QCOMPARE(Elements::isVisible(page(), QStringLiteral("inMyBox")), inBox);
        for (const char *offer : {"watchNow", "rent", "buy"})
            QVERIFY2(Elements::isVisible(page(), QString::fromLatin1(offer)) != inBox, offer);
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(window(), page()), 15000);
        const QImage frame = keptFrame(window(), QStringLiteral("detailsaccount-") + frameName);
        const QColor accent(0xff5a36);
        const QRectF display(QPointF(0, 0), window()->size());
        const QStringList shown = inBox ? QStringList{QStringLiteral("inMyBox")}
                                        : QStringList{QStringLiteral("rent"), QStringLiteral("buy")};
        for (const QString &name : shown) {
            QQuickItem *button = Elements::find(page(), name);
            QVERIFY2(display.contains(onWindow(button)), qPrintable(name));
            QVERIFY2(shareOf(frame, onWindow(button).toRect().adjusted(4, 4, -4, -4), accent) > 0.3,
                     qPrintable(name + " is not drawn"));
        }
        if (!inBox) {
            // Where "In My Box" stood, nothing of it is drawn.
            QQuickItem *gone = Elements::find(page(), QStringLiteral("inMyBox"));
            QVERIFY(gone && !gone->isVisible());
        }
    }

    // My Box on the page's side strip asks a visitor to log in; the login
    // goes on to the box, over the page, and the box's Hide returns to it.
    void logInFromMyBox(const Account &account)
    {
        WindowInput::tap(window(), Elements::find(strip(), QStringLiteral("myBtn")));
        QQuickItem *modal = root().element(Box::loginModal);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::loginModal), 5000);
        QVERIFY(m_input->typeInto(modal, QStringLiteral("Email"), account.email));
        QVERIFY(m_input->typeInto(modal, QStringLiteral("Password"), QStringLiteral("secret123")));
        QSignalSpy joined(&root().account().login(), &Login::joinFinished);
        QVERIFY(m_input->tap(modal, QStringLiteral("joinBtn")));
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 15000);
        QCOMPARE(joined.first().first().toBool(), true);
        QCOMPARE(root().store().text(StoreKey::uid), account.uid);
        QTRY_VERIFY_WITH_TIMEOUT(root().downloads().isDownloadBoxOpen(), 15000);
        QCOMPARE(root().navigation().current(), Screen::Info);
        WindowInput::tap(window(), Elements::find(root().downloads().box().item(), QStringLiteral("Hide")));
        QTRY_VERIFY_WITH_TIMEOUT(!root().downloads().isDownloadBoxOpen(), 5000);
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
        m_owner = logInAtTheService(QStringLiteral("test@norvi.local"));
        m_other = logInAtTheService(QStringLiteral("poor@norvi.local"));
        QVERIFY(!m_owner.uid.isEmpty() && !m_other.uid.isEmpty());
        QVERIFY(m_owner.uid != m_other.uid);
    }
    void cleanup()
    {
        m_input.reset();
        m_app.reset();
    }

    // A visitor's page, and then a login from My Box over it.
    void aLoginOverThePageShowsTheNewAccountsBox_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("inBox");
        QTest::newRow("the owner logs in") << "owner" << true;
        QTest::newRow("another account logs in") << "other" << false;
    }
    void aLoginOverThePageShowsTheNewAccountsBox()
    {
        QFETCH(QString, who);
        QFETCH(bool, inBox);
        startOnAPhone(nullptr);
        QVERIFY(openTheOwnedMovie() > 0);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        checkThePageOffers(false, tag + "-before");
        if (QTest::currentTestFailed())
            return;
        logInFromMyBox(*accountNamed(who));
        if (QTest::currentTestFailed())
            return;
        checkThePageOffers(inBox, tag + "-after");
        if (QTest::currentTestFailed())
            return;
        // A purchase tapped there now is the new account's: an owned movie
        // leads to its copy in the box.
        if (inBox) {
            WindowInput::tap(window(), Elements::find(page(), QStringLiteral("inMyBox")));
            QTRY_VERIFY_WITH_TIMEOUT(root().downloads().isDownloadBoxOpen(), 15000);
        }
    }

    // The owner's page, kept under the Settings page while the owner logs
    // out there: the page the visitor comes back to sells the movie again.
    void aLogoutLeavesAKeptPageOnSale()
    {
        startOnAPhone(&m_owner);
        const int owned = openTheOwnedMovie();
        QVERIFY(owned > 0);
        checkThePageOffers(true, "owner-before-logout");
        if (QTest::currentTestFailed())
            return;

        WindowInput::tap(window(), Elements::find(strip(), QStringLiteral("settingsBtn")));
        QQuickItem *settings = root().account().settings().page();
        QTRY_VERIFY_WITH_TIMEOUT(settings && settings->isVisible(), 15000);
        QVERIFY(m_input->tap(settings, QStringLiteral("Settings_257")));
        QQuickItem *prompt = root().element(Box::PromptBox);
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Logout"), 5000);
        QSignalSpy restarted(&root(), &AppRoot::startSequenceFinished);
        QVERIFY(m_input->tap(prompt, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(restarted.size(), 1, 15000);
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(m_app->waitForHome());

        // The page kept its product and was not asked for again; what it
        // offers follows the logout.
        DetailsPage *details = root().catalogue().details();
        QCOMPARE(details->id, owned);
        QVERIFY(!details->inMyBox());
        QVERIFY(!Elements::isVisible(page(), QStringLiteral("inMyBox")));
        // Back on the kept page (no refill: the page shows as it was left).
        root().navigation().gotoScreen(Screen::Info);
        checkThePageOffers(false, "visitor-after-logout");
    }
};

QTEST_MAIN(DetailsAccountTest)
#include "tst_details_account.moc"
