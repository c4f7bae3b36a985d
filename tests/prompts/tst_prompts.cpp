#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "downloads/Database.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"

#include <QQuickWindow>
#include <QtTest>

// The yes/no prompts as a user answers them on a shown window: Return
// presses the default button, Escape cancels, a prompt that charges the
// wallet is never confirmed by a key, and every prompt dims what lies under
// it, the downloads box included. Real taps and keys against the
// development service; the dimming is read from the grabbed frames.
class PromptsTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    QImage grab(const QString &name) { return ScreenChecks::keptFrame(window(), QStringLiteral("prompts-") + name); }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = ScreenChecks::onWindow(item).center();
        QVERIFY(QRectF(QPointF(0, 0), window()->size()).contains(centre));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    QQuickItem *onScreen(Screen screen, const QString &name)
    {
        return Elements::find(root().element(Screens::label(screen)), name);
    }
    QString promptTitle() { return Elements::text(root().element(Box::PromptBox), QStringLiteral("title")); }

    // The test user logged in, as a previous run left it.
    void startLoggedIn()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
    }
    // The test user's rental of movie product 11, its right to watch ended
    // at the service; the purchase id, or empty.
    QString expiredRentalOfTheTestUser()
    {
        LocalStore store(m_app->dataDir() + QStringLiteral("/norvi.store"));
        const QList<QPair<QString, QString>> form{
            {"token", store.text(StoreKey::token)}, {"id", "1"}, {"type", "0"}, {"fileType", "mp4"},
            {"spaceAvailable", "100000000000"}, {"version", "1.1.58"}, {"platform", "Android"}};
        const auto rent = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/purchase/11/%1.xml?api=1.1").arg(store.text(StoreKey::uid)), form).body);
        if (!rent || !rent->isSuccess())
            return {};
        const QString purchase = rent->text(QStringLiteral("movie/ActivePurchase/id"));
        m_service->control(QStringLiteral("expire"), {{"purchase_id", purchase}});
        return purchase;
    }
    // How much of the window beside the prompt is darker than in before.
    double dimmedShare(const QImage &before, const QImage &after)
    {
        return ScreenChecks::dimmedShare(before, after, ScreenChecks::onWindow(root().element(Box::PromptBox)).toRect());
    }
    bool requested(const QString &pathPart)
    {
        for (const QUrl &url : m_app->finishedRequests())
            if (url.path().contains(pathPart))
                return true;
        return false;
    }

private slots:
    // "Confirm Logout" from the settings page: no key logs out by default
    // (Return and Space leave the question up and the login kept), Escape
    // cancels and keeps the login, only its Yes logs out; the page under the
    // prompt is dimmed.
    void logoutPromptAnswersTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("Return leaves the question up") << int(Qt::Key_Return) << false << false;
        QTest::newRow("Space leaves the question up") << int(Qt::Key_Space) << false << false;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << true << false;
        QTest::newRow("Yes logs out") << 0 << true << true;
    }
    void logoutPromptAnswersTheKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, loggedOut);
        startLoggedIn();
        tap(onScreen(root().navigation().current(), QStringLiteral("settingsBtn")));
        QQuickItem *list = onScreen(Screen::Thumbs, QStringLiteral("Container"));
        QTRY_VERIFY_WITH_TIMEOUT(Elements::find(list, QStringLiteral("Settings_257")), 15000);
        const QImage page = grab(QStringLiteral("settings"));
        tap(Elements::find(list, QStringLiteral("Settings_257")));
        QVERIFY(root().overlays().isShown(Box::PromptBox));
        QCOMPARE(promptTitle(), QStringLiteral("Confirm Logout"));
        QVERIFY(dimmedShare(page, grab(QStringLiteral("logout-prompt"))) > 0.95);

        QSignalSpy restarted(&root(), &AppRoot::startSequenceFinished);
        if (key)
            QTest::keyClick(window(), Qt::Key(key));
        else
            tap(Elements::find(root().element(Box::PromptBox), QStringLiteral("confirm")));
        QCOMPARE(root().overlays().isShown(Box::PromptBox), !closes);
        QCOMPARE(restarted.count(), loggedOut ? 1 : 0);
        QCOMPARE(root().session().isLoggedIn(), !loggedOut);
        if (closes && !loggedOut)
            QVERIFY(root().overlays().topmostBox().isEmpty());
    }

    // Over My Box: the renewal prompt charges the wallet, so Return leaves
    // it open and sends nothing; only its button renews. Nor does Return
    // delete: the delete prompt stays up until its Yes. Both dim the box
    // under them.
    void promptsOverMyBox()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        const QString purchase = expiredRentalOfTheTestUser();
        QVERIFY(!purchase.isEmpty());
        {
            Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
            QVERIFY(db.DatabaseConnection());
            db.createDownloadTables();
            QVERIFY(db.insertMovie({{"id", 1}, {"movie_product_id", "11"}, {"title", "Expired rental"},
                                    {"fileName", "movie-11.mp4"}, {"downloadUrl", ""},
                                    {"expires", "2001-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                                    {"purchaseType", "Rent"}, {"purchase_id", purchase}, {"automatic_download", 0},
                                    {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0},
                                    {"isComplete", 0}}));
        }
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        const QString balance = root().store().text(StoreKey::balance);

        tap(onScreen(root().navigation().current(), QStringLiteral("myBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(root().downloads().isDownloadBoxOpen(), 15000);
        DownloadTileBox *tile = nullptr;
        for (DownloadTile *candidate : root().downloads().box().tiles(DownloadsBox::List::Movies))
            if (candidate->movie_product_id == QLatin1String("11"))
                tile = static_cast<DownloadTileBox *>(candidate);
        QVERIFY(tile && tile->movie_has_expired);
        QTRY_VERIFY_WITH_TIMEOUT(tile->item(), 15000);
        const QImage box = grab(QStringLiteral("mybox"));

        tap(Elements::find(tile->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBox), 15000);
        QCOMPARE(promptTitle(), QStringLiteral("Renew Subscription"));
        QVERIFY(dimmedShare(box, grab(QStringLiteral("renew-prompt"))) > 0.95);
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Enter);
        QVERIFY(root().overlays().isShown(Box::PromptBox));
        QVERIFY(!root().overlays().isShown(Box::Busy));
        // A confirmed renewal would have hidden the prompt and shown "Please wait..." at once.
        QVERIFY(!requested(QStringLiteral("renew_purchase")));
        QCOMPARE(root().store().text(StoreKey::balance), balance);
        QVERIFY(tile->movie_has_expired);
        tap(Elements::find(root().element(Box::PromptBox), QStringLiteral("cancel")));
        QVERIFY(!root().overlays().isOverlayShown());

        tap(Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn")));
        QVERIFY(root().overlays().isShown(Box::PromptBox));
        QCOMPARE(promptTitle(), QStringLiteral("Confirm Delete"));
        QVERIFY(dimmedShare(box, grab(QStringLiteral("delete-prompt"))) > 0.95);
        // A delete has no default key: Return leaves the question open.
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(root().overlays().isShown(Box::PromptBox));
        QCOMPARE(root().downloads().database().CheckIfMovieExist(QStringLiteral("11")), 1);
        tap(Elements::find(root().element(Box::PromptBox), QStringLiteral("confirm")));
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
        QCOMPARE(root().downloads().database().CheckIfMovieExist(QStringLiteral("11")), 0);
        QVERIFY(root().downloads().isDownloadBoxOpen());
    }
};

QTEST_MAIN(PromptsTest)
#include "tst_prompts.moc"
