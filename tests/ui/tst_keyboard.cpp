#include "AccessibleTree.h"
#include "SampleVideo.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "core/Elements.h"
#include "core/FocusRing.h"
#include "core/LocalStore.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "widgets/ScrollUI.h"

#include <QAccessible>
#include <QtTest>

// The whole app by keys alone, on the desktop: Tab and the arrows walk to a
// control, which shows a ring; Space and Return press it. Judged by the
// frames and by the requests the service was sent.
class KeyboardTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    QImage grab(const QString &name) { return ScreenChecks::keptFrame(window(), QStringLiteral("keys-") + name); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window(), k, modifiers); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QQuickItem *focused() { return window()->activeFocusItem(); }
    // What a screen reader says the focused control is.
    QString focusedName()
    {
        QQuickItem *item = focused();
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(QAccessible::Name) : QString();
    }
    // Presses Tab (or Shift+Tab) until the focused control is the one
    // wanted, as a user watching the ring does; false when a whole lap of
    // the route never reached it.
    bool tabTo(const std::function<bool()> &wanted, bool backwards = false, int most = 150)
    {
        for (int i = 0; i < most; ++i) {
            if (wanted())
                return true;
            key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return wanted();
    }
    bool tabToName(const QString &name)
    {
        const bool reached = tabTo([&] { return focusedName() == name; });
        if (!reached)
            qWarning() << "never reached" << name << "; the box on top:" << root().overlays().topmostBox()
                       << "; focused:" << focused() << focusedName();
        return reached;
    }
    bool tabToNameStarting(const QString &start) { return tabTo([&] { return focusedName().startsWith(start); }); }

    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const QUrl &url : m_app->finishedRequests())
            count += url.path().contains(path);
        return count;
    }

    // The ring around the focused control is drawn in the frame: its colour
    // runs along the control's top edge.
    void checkRingDrawn(const QString &name)
    {
        QQuickItem *item = focused();
        QVERIFY(item);
        auto *ring = item->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY2(ring && ring->isVisible(), qPrintable(focusedName()));
        const QImage frame = grab(name);
        // The middle line of the ring's top bar, in window pixels.
        const QRectF edge = ScreenChecks::onWindow(ring);
        const qreal bar = FocusRing::thickness * edge.width() / ring->width();
        const QRect top = QRectF(edge.left() + bar, edge.top() + bar / 2, edge.width() - 2 * bar, 1).toRect();
        QVERIFY2(ScreenChecks::shareOf(frame, top, FocusRing::colour) > 0.5,
                 qPrintable(name + QStringLiteral(": no ring at the focused control's edge")));
    }

    // A finished download whose file is a real video.
    void prepareABox()
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.createDownloadTables();
        const QString file = QStringLiteral("movie-4.mp4");
        QVERIFY(makeSampleVideo(m_app->dataDir() + QLatin1Char('/') + file, 30));
        const qint64 size = QFileInfo(m_app->dataDir() + QLatin1Char('/') + file).size();
        QVERIFY(db.insertMovie({{"id", 4}, {"movie_product_id", "4"}, {"title", "Kingdom Returns"},
                                {"artwork", "zarnel-4.jpg"}, {"fileName", file},
                                {"downloadUrl", m_service->base() + QStringLiteral("media/") + file},
                                {"expires", "2099-12-26 00:00:00"}, {"views", 0}, {"max_views", 5},
                                {"purchaseType", "Buy"}, {"purchase_id", "1"}, {"automatic_download", 1},
                                {"totalBytesLoaded", size}, {"fileSize", size}, {"isOldDownload", 0},
                                {"isComplete", 1}}));
    }

    // The video area of two frames a moment apart: the same picture while
    // paused. The moment is real playback time on purpose: a video that
    // plays on shows a new picture within it, and a paused one shows none,
    // so no later event marks the end of "nothing changed".
    bool pictureStill()
    {
        QQuickItem *picture = Elements::find(root().player().videoPlayer()->item(), QStringLiteral("video"));
        const QRect area = ScreenChecks::onWindow(picture).toRect() & QRect(QPoint(0, 0), window()->size());
        const QImage before = window()->grabWindow().copy(area);
        QTest::qWait(400);
        return window()->grabWindow().copy(area) == before;
    }

private slots:
    void aUserWithoutAMouseRentsNothingPlaysLogsOutAndIn()
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Desktop"));
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        prepareABox();
        QVERIFY(m_app->startOnWindow(QSize(1280, 800)));
        AppRoot &app = root();
        app.overlays().HideAlert();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        QSignalSpy lists(&app.catalogue(), &Catalogue::listShown);
        QSignalSpy products(&app.catalogue(), &Catalogue::productShown);

        // Home -> Movies: Tab to the strip, Down along it, Space.
        QVERIFY(tabToName(QStringLiteral("Home")));
        checkRingDrawn(QStringLiteral("home"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("Movies"));
        key(Qt::Key_Space);
        QVERIFY(lists.wait(15000));
        QCOMPARE(app.screenState().module(), QStringLiteral("movies"));
        QCOMPARE(requestsTo(QStringLiteral("zarnel")), 1);

        // A tile: Tab to the grid, Right to the next tile, Return opens it.
        QVERIFY(tabTo([&] { return qobject_cast<TileBox *>(focused()) != nullptr; }));
        const QString firstTile = focusedName();
        key(Qt::Key_Right);
        QVERIFY(qobject_cast<TileBox *>(focused()));
        QVERIFY(focusedName() != firstTile);
        checkRingDrawn(QStringLiteral("tile"));
        if (QTest::currentTestFailed())
            return;
        const int tileId = qobject_cast<TileBox *>(focused())->id;
        key(Qt::Key_Return);
        QVERIFY(products.wait(15000));
        QCOMPARE(requestsTo(QStringLiteral("zarnel/view/%1.xml").arg(tileId)), 1);

        // Rent -> the purchase sheet; neither Return nor Space buys; Cancel.
        QVERIFY(tabToNameStarting(QStringLiteral("Rent, ")));
        checkRingDrawn(QStringLiteral("rent"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBoxNew), 15000);
        key(Qt::Key_Return);
        key(Qt::Key_Space);
        QVERIFY(app.overlays().isShown(Box::PromptBoxNew));
        QVERIFY(tabToName(QStringLiteral("Cancel")));
        grab(QStringLiteral("purchase-cancel"));
        key(Qt::Key_Space);
        QVERIFY(!app.overlays().isShown(Box::PromptBoxNew));
        QCOMPARE(requestsTo(QStringLiteral("zarnel/purchase/")), 0);
        // The focus is back on Rent.
        QVERIFY(focusedName().startsWith(QStringLiteral("Rent, ")));

        // My Box -> play the finished download.
        QVERIFY(tabToName(QStringLiteral("My Box")));
        key(Qt::Key_Return);
        QTRY_VERIFY(app.downloads().isDownloadBoxOpen());
        QVERIFY(tabToNameStarting(QStringLiteral("Kingdom Returns")));
        checkRingDrawn(QStringLiteral("box-tile"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(app.player().videoPlayer(), 10000);
        VideoPlayer *player = app.player().videoPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(player->streamTime() > 0.5, 20000);

        // Space pauses: the notice says so and the picture stands still.
        key(Qt::Key_Space);
        QCOMPARE(player->state(), VideoPlayer::State::Paused);
        QTRY_VERIFY_WITH_TIMEOUT(pictureStill(), 10000);
        QQuickItem *bar = Elements::find(player->item(), QStringLiteral("PlayBack"));
        QCOMPARE(Elements::text(bar, QStringLiteral("Buffer")), QStringLiteral("VIDEO PAUSED"));
        QVERIFY(Elements::isVisible(bar, QStringLiteral("PlayBtn")));
        const QImage paused = grab(QStringLiteral("paused"));
        const QRectF notice = ScreenChecks::onWindow(Elements::find(bar, QStringLiteral("Buffer")));
        QVERIFY(ScreenChecks::shareOf(paused, notice.toRect(), QColor(0xf4, 0xf6, 0xf8)) > 0.02);
        // Right seeks ten seconds on, Left back again.
        const double at = player->streamTime();
        key(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(player->streamTime() >= at + 9, 10000);
        key(Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(player->streamTime() < at + 2, 10000);

        // Escape closes the player, and then the advert after it.
        key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!app.player().videoPlayer() || player->isClosed(), 10000);
        QTRY_VERIFY(!app.screenState().isPlayback());
        QVERIFY(app.overlays().isShown(Box::AdvertFullscreen));
        key(Qt::Key_Escape);
        QVERIFY(!app.overlays().isShown(Box::AdvertFullscreen));
        // Back in My Box; Escape closes it and the focus is on My Box again.
        QVERIFY(app.downloads().isDownloadBoxOpen());
        key(Qt::Key_Escape);
        QVERIFY(!app.downloads().isDownloadBoxOpen());
        QCOMPARE(focusedName(), QStringLiteral("My Box"));

        // Settings -> Log out: Return never logs out; Tab to Yes and Space.
        QVERIFY(tabToName(QStringLiteral("Settings")));
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(Elements::isVisible(app.element(Screens::label(app.navigation().current())),
                                                     QStringLiteral("Settings_257")),
                                 15000);
        QVERIFY(tabToName(QStringLiteral("Log out")));
        checkRingDrawn(QStringLiteral("logout"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Return);
        QTRY_VERIFY(app.overlays().isShown(Box::PromptBox));
        key(Qt::Key_Return);
        key(Qt::Key_Space);
        QVERIFY(app.overlays().isShown(Box::PromptBox));
        QVERIFY(!app.store().text(StoreKey::token).isEmpty());
        QVERIFY(tabToName(QStringLiteral("Yes")));
        checkRingDrawn(QStringLiteral("logout-yes"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(app.store().text(StoreKey::token).isEmpty(), 10000);
        QVERIFY(m_app->waitForHome());
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 15000);

        // Settings -> the login box, its first field focused; type, submit.
        QVERIFY(tabToName(QStringLiteral("Settings")));
        key(Qt::Key_Space);
        QTRY_VERIFY(app.overlays().isShown(Box::loginModal));
        QCOMPARE(focusedName(), QStringLiteral("Email or Mobile No"));
        type(QStringLiteral("test@norvi.local"));
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Your Password"));
        type(QStringLiteral("secret123"));
        grab(QStringLiteral("login"));
        const int logins = requestsTo(QStringLiteral("users/login.xml"));
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo(QStringLiteral("users/login.xml")) == logins + 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!app.store().text(StoreKey::token).isEmpty(), 15000);
        QTRY_VERIFY(!app.overlays().isShown(Box::loginModal));
    }

    // Down walks a grid's column to the page buttons under it, past the
    // window's bottom: the grid scrolls each focused control into sight.
    void arrowsScrollTheFocusedControlIntoSight()
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Desktop"));
        QVERIFY(m_app->startOnWindow(QSize(1280, 800)));
        AppRoot &app = root();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        QSignalSpy lists(&app.catalogue(), &Catalogue::listShown);
        QVERIFY(tabToName(QStringLiteral("Movies")));
        key(Qt::Key_Return);
        QVERIFY(lists.wait(15000));
        QVERIFY(tabTo([&] { return qobject_cast<TileBox *>(focused()) != nullptr; }));
        const QRectF shown(QPointF(0, 0), window()->size());
        QQuickItem *next = Elements::find(app.catalogue().grid(Screen::Thumbs)->container(), QStringLiteral("NEXT"));
        QVERIFY(next);
        QVERIFY(!shown.contains(ScreenChecks::onWindow(next)));
        for (int step = 0; step < 8 && focused() != next; ++step) {
            key(Qt::Key_Down);
            QVERIFY2(shown.contains(ScreenChecks::onWindow(focused())), qPrintable(focusedName()));
        }
        QCOMPARE(focused(), next);
        QVERIFY(focusedName().startsWith(QStringLiteral("Next page, page 2 of ")));
        checkRingDrawn(QStringLiteral("next-page"));
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Space);
        QVERIFY(lists.wait(15000));
        QCOMPARE(app.screenState().page(), 2);
    }

    // A box opened from the keyboard takes the focus and gives it back when
    // it closes; Tab never leaves a shown box for the screen under it, and
    // Shift+Tab walks back.
    void theFocusStaysInABoxAndComesBack()
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Desktop"));
        QVERIFY(m_app->startOnWindow(QSize(1280, 800)));
        AppRoot &app = root();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        QVERIFY(tabToName(QStringLiteral("Settings")));
        QQuickItem *settings = focused();
        key(Qt::Key_Space);
        QTRY_VERIFY(app.overlays().isShown(Box::loginModal));
        // Opened from the keyboard, the login box starts on its first field.
        QCOMPARE(focusedName(), QStringLiteral("Email or Mobile No"));
        key(Qt::Key_Escape);
        QVERIFY(!app.overlays().isShown(Box::loginModal));
        QCOMPARE(focused(), settings);

        QVERIFY(tabToName(QStringLiteral("Exit")));
        QQuickItem *exit = focused();
        key(Qt::Key_Space);
        QVERIFY(app.overlays().isShown(Box::PromptBox));
        QQuickItem *prompt = app.peek(Box::PromptBox);
        QStringList walked;
        for (int i = 0; i < 6; ++i) {
            key(Qt::Key_Tab);
            QVERIFY(prompt->isAncestorOf(focused()));
            walked << focusedName();
        }
        QCOMPARE(walked.mid(0, 2), walked.mid(2, 2));
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), walked.at(4));
        QVERIFY(tabToName(QStringLiteral("Cancel")));
        key(Qt::Key_Space);
        QVERIFY(!app.overlays().isShown(Box::PromptBox));
        QCOMPARE(focused(), exit);
    }

    // The gender pair is one stop of the route, as a radio group is: Tab
    // reaches the chosen one (the first while none is), the arrows move
    // between the two and choose, and the next Tab leaves the pair.
    void theGenderPairIsOneStopWithArrowsBetweenItsChoices()
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Desktop"));
        QVERIFY(m_app->startOnWindow(QSize(1280, 800)));
        AppRoot &app = root();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        app.overlays().ShowUpdateProfileModal();
        QQuickItem *modal = app.peek(Box::UpdateProfileModal);
        QVERIFY(modal && modal->isVisible());
        QQuickItem *gender = Elements::find(modal, QStringLiteral("gender"));
        QVERIFY(gender);
        // One lap of the box's route: the stops that lie in the pair.
        const auto lap = [&] {
            QStringList inThePair;
            key(Qt::Key_Tab);
            QQuickItem *start = focused();
            for (int i = 0; i < 40; ++i) {
                if (gender->isAncestorOf(focused()))
                    inThePair << focusedName();
                key(Qt::Key_Tab);
                if (focused() == start)
                    break;
            }
            return inThePair;
        };
        QCOMPARE(lap(), QStringList{QStringLiteral("Male")});
        QVERIFY(tabToName(QStringLiteral("Male")));
        const auto checked = [&] {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(focused());
            return node && node->role() == QAccessible::RadioButton && node->state().checked;
        };
        key(Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("Female"));
        QVERIFY(checked());
        QCOMPARE(gender->state(), QStringLiteral("female"));
        key(Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("Male"));
        QVERIFY(checked());
        key(Qt::Key_Up);
        QCOMPARE(focusedName(), QStringLiteral("Female"));
        QCOMPARE(gender->state(), QStringLiteral("female"));
        // Tab leaves the pair; Shift+Tab comes back to the chosen one.
        key(Qt::Key_Tab);
        QVERIFY(!gender->isAncestorOf(focused()));
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QStringLiteral("Female"));
        QCOMPARE(lap(), QStringList{QStringLiteral("Female")});
        QVERIFY(tabToName(QStringLiteral("Female")));
        checkRingDrawn(QStringLiteral("gender-chosen"));
    }

    // The country picker keeps the keyboard inside while it is open: Tab and
    // Shift+Tab walk its close control and its rows only, and Escape closes
    // it with the focus back on the country box that opened it.
    void theCountryPickerKeepsTabInsideAndEscapeGoesBack()
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Desktop"));
        QVERIFY(m_app->startOnWindow(QSize(1280, 800)));
        AppRoot &app = root();
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000);
        QVERIFY(tabToName(QStringLiteral("Settings")));
        key(Qt::Key_Space);
        QTRY_VERIFY(app.overlays().isShown(Box::loginModal));
        QVERIFY(tabToName(QStringLiteral("Create account")));
        key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(app.navigation().current() == Screen::Registration && !app.overlays().isShown(Box::Busy), 15000);
        QVERIFY(tabTo([&] {
            QAccessibleInterface *node = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
            return node && node->role() == QAccessible::ComboBox;
        }));
        QQuickItem *countryBox = focused();
        key(Qt::Key_Space);
        QQuickItem *picker = app.element(QStringLiteral("CountryList"));
        QTRY_VERIFY(picker && picker->isVisible());
        // The picker has the focus, and a screen reader hears it as a dialog
        // with its title.
        QVERIFY(picker == focused() || picker->isAncestorOf(focused()));
        QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(picker);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Choose your country"));
        QStringList walked;
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Tab);
            QVERIFY2(picker->isAncestorOf(focused()), qPrintable(focusedName() + " lies outside the picker"));
            walked << focusedName();
        }
        QVERIFY(walked.contains(QStringLiteral("Close")));
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY2(picker->isAncestorOf(focused()), qPrintable(focusedName() + " lies outside the picker"));
        }
        key(Qt::Key_Escape);
        QTRY_VERIFY(!picker->isVisible());
        QCOMPARE(focused(), countryBox);
        QCOMPARE(app.navigation().current(), Screen::Registration);
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
