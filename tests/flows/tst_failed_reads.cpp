#include "PurchaseFixture.h"
#include "ScreenCheck.h"

#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "app/Navigation.h"
#include "core/Texts.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"


// Reads the user asks for that fail, on a shown window with real taps and
// keys: a server in trouble and a broken answer say so (not "offline", not
// nothing), a lost connection says offline; the wait for a price may be given
// up with the back key; the splash says it is connecting and the back key
// gives the first load up.
class ReadFailuresTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;

    AppRoot &root() { return f.root(); }
    QQuickWindow *window() { return root().window(); }

    void startApp(bool loggedIn = false) { QVERIFY(f.startFreshApp(loggedIn)); }
    void faultOnce(const QString &path, const QString &kind, const QString &value = {})
    {
        QCOMPARE(f.service->control(QStringLiteral("fault"),
                                    {{"path", path}, {"kind", kind}, {"value", value}, {"times", "1"}}).trimmed(),
                 QByteArray("ok"));
    }
    bool tapSection(const QString &button)
    {
        QQuickItem *item = f.sectionButton(button);
        return item && f.tap(item->parentItem(), button);
    }
    void showMovies()
    {
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        QVERIFY(tapSection(QStringLiteral("boxBtn")));
        QVERIFY(shown.wait(15000));
        QTRY_VERIFY_WITH_TIMEOUT(root().catalogue().grid(Screen::Thumbs)->obj()->isAtRest(), 10000);
    }
    void search(const QString &word)
    {
        QQuickItem *field = Elements::find(root().catalogue().searchBox(), QStringLiteral("searchText"));
        QVERIFY(field);
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenCheck::centreOf(field));
        for (const QChar c : word)
            QTest::keyClick(window(), c.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
    }
    // Runs what a row asks for: a tap on a section, a tile, or a search.
    void act(const QString &what)
    {
        if (what == QLatin1String("movies")) {
            QVERIFY(tapSection(QStringLiteral("boxBtn")));
        } else if (what == QLatin1String("trailers")) {
            QVERIFY(tapSection(QStringLiteral("trailerBtn")));
        } else if (what == QLatin1String("music")) {
            QVERIFY(tapSection(QStringLiteral("musicBtn")));
        } else if (what == QLatin1String("details")) {
            TileBox *tile = f.shownTiles().value(1);
            QVERIFY(tile);
            QTest::mouseClick(window(), Qt::LeftButton, {},
                              tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 3)).toPoint());
        } else {
            search(QStringLiteral("Harbour"));
        }
    }
    // Keeps the frame under the name of the running row.
    void grabRow(const QString &prefix)
    {
        ScreenCheck::grab(window(), prefix + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }
    QString alertText(const QString &name) { return Elements::text(root().element(Box::AlertBox), name); }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void cleanup()
    {
        f.app.reset();
        f.service->clearFaults();
    }

    void aFailedReadSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString trouble = Texts::serviceTroubleMessage;
        QTest::newRow("movie list, broken answer") << "api/zarnel/index/" << "malformed" << "" << "movies"
                                                   << "Couldn't load Movies" << trouble;
        QTest::newRow("movie list, HTTP 500") << "api/zarnel/index/" << "http-status" << "500" << "movies"
                                              << "Couldn't load Movies" << trouble;
        QTest::newRow("movie list, connection lost") << "api/zarnel/index/" << "drop" << "0" << "movies"
                                                     << Texts::offlineTitle << Texts::offlineMessage;
        QTest::newRow("trailer list, HTTP 502") << "api/kelvat/index/" << "http-status" << "502" << "trailers"
                                                << "Couldn't load Trailers" << trouble;
        QTest::newRow("details, broken answer") << "api/zarnel/view/" << "malformed" << "" << "details"
                                                << "Couldn't load this movie" << trouble;
        QTest::newRow("details, HTTP 404") << "api/zarnel/view/" << "http-status" << "404" << "details"
                                           << "Couldn't load this movie" << trouble;
        QTest::newRow("music, HTTP 500") << "api/tamvor/index.xml" << "http-status" << "500" << "music"
                                         << "Couldn't load Music" << trouble;
        QTest::newRow("search, broken answer") << "api/zarnel.xml" << "malformed" << "" << "search"
                                               << "Couldn't load the search results" << trouble;
    }
    void aFailedReadSaysWhatHappened()
    {
        QFETCH(QString, faultPath);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, what);
        QFETCH(QString, title);
        QFETCH(QString, message);
        startApp();
        const bool fromMovies = what == QLatin1String("details") || what == QLatin1String("search");
        if (fromMovies)
            showMovies();
        const Screen screenBefore = root().navigation().current();
        const QString moduleBefore = root().screenState().module();
        const int lookBefore = root().navigation().navigatorLook();
        QSignalSpy listShown(&root().catalogue(), &Catalogue::listShown);
        QSignalSpy productShown(&root().catalogue(), &Catalogue::productShown);

        faultOnce(faultPath, kind, value);
        act(what);
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 30000);
        QCOMPARE(alertText(QStringLiteral("title")), title);
        QCOMPARE(alertText(QStringLiteral("message")), message);
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(ScreenCheck::insideWindow(window(), Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"))));
        grabRow(QStringLiteral("read-failure-"));
        // Nothing was shown and the screen stays as it was.
        QCOMPARE(listShown.size(), 0);
        QCOMPARE(productShown.size(), 0);
        QCOMPARE(root().navigation().current(), screenBefore);
        QCOMPARE(root().screenState().module(), moduleBefore);
        QCOMPARE(root().navigation().navigatorLook(), lookBefore);

        // OK, and the same tap again works (the fault came once).
        QVERIFY(f.tap(root().element(Box::AlertBox), QStringLiteral("ok")));
        QTRY_VERIFY(!f.shown(Box::AlertBox));
        QVERIFY(!root().overlays().isOverlayShown());
        act(what);
        if (what == QLatin1String("details"))
            QVERIFY(productShown.wait(15000));
        else if (what != QLatin1String("music"))
            QVERIFY(listShown.wait(15000));
        else
            QTRY_VERIFY_WITH_TIMEOUT(root().screenState().module() == QLatin1String("music"), 15000);
        QVERIFY(!f.shown(Box::AlertBox));
    }

    // A Home or Music load that fails leaves the search results on screen
    // and, with them, the menu's mark on Movies, the title bar's "Movies"
    // and the searched word in the field: as the frame shows them, behind
    // the alert and after its OK.
    void aFailedSectionLoadKeepsTheShownPagesMark_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("home, HTTP 500") << "logo" << "api/home/index.xml" << "http-status" << "500";
        QTest::newRow("home, broken answer") << "logo" << "api/home/index.xml" << "malformed" << "";
        QTest::newRow("music, HTTP 500") << "musicBtn" << "api/tamvor/index.xml" << "http-status" << "500";
        QTest::newRow("music, connection lost") << "musicBtn" << "api/tamvor/index.xml" << "drop" << "0";
    }
    void aFailedSectionLoadKeepsTheShownPagesMark()
    {
        QFETCH(QString, button);
        QFETCH(QString, faultPath);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        startApp();
        showMovies();
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        search(QStringLiteral("harbour"));
        QVERIFY(shown.wait(15000));
        QVERIFY(!f.shownTiles().isEmpty());
        const int moviesLook = root().navigation().navigatorLook();
        // The accent bar of a section button, dimmed or not by the overlay.
        const auto markLit = [&](const QImage &frame, const QString &name) {
            QQuickItem *mark = Elements::find(f.sectionButton(name), QStringLiteral("currentMark"));
            if (!mark || !mark->isVisible())
                return false;
            const QRect area = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height())).toRect();
            int lit = 0, all = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x, ++all)
                    lit += frame.pixelColor(x, y).red() > 2 * frame.pixelColor(x, y).green() + 20 ? 1 : 0;
            return all > 0 && lit * 2 > all;
        };
        const auto checkStillMovies = [&](const QString &step) {
            const QImage frame = ScreenCheck::grab(window(), QStringLiteral("failed-section-%1-%2").arg(
                QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')), step));
            QCOMPARE(root().navigation().navigatorLook(), moviesLook);
            QCOMPARE(root().screenState().module(), QStringLiteral("movies"));
            QVERIFY(root().screenState().searchNow());
            QVERIFY2(markLit(frame, QStringLiteral("boxBtn")), "Movies is not marked in the frame");
            QVERIFY2(!markLit(frame, button), "the page that failed is marked in the frame");
            QQuickItem *movieCaption = Elements::find(Elements::find(root().element(Screens::label(Screen::Thumbs)), QStringLiteral("Navigator")),
                                                      QStringLiteral("navTextMobileZarnelHover"));
            QVERIFY(movieCaption && movieCaption->isVisible());
            QCOMPARE(Elements::text(root().catalogue().searchBox(), QStringLiteral("searchText")), QStringLiteral("harbour"));
        };

        faultOnce(faultPath, kind, value);
        QVERIFY(tapSection(button));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::AlertBox), 30000);
        QVERIFY(!f.shown(Box::Busy));
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        checkStillMovies(QStringLiteral("alert"));
        QVERIFY(f.tap(root().element(Box::AlertBox), QStringLiteral("ok")));
        QTRY_VERIFY(!root().overlays().isOverlayShown());
        checkStillMovies(QStringLiteral("after-ok"));

        // The next tap loads the section, and marks it then.
        QVERIFY(tapSection(button));
        if (button == QLatin1String("logo")) {
            QTRY_COMPARE_WITH_TIMEOUT(root().navigation().current(), Screen::View, 15000);
            QCOMPARE(root().navigation().navigatorLook(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(root().screenState().module() == QLatin1String("music") && !f.shown(Box::Busy), 15000);
            QCOMPARE(root().navigation().navigatorLook(), Screens::lookOfSection(QStringLiteral("music")));
        }
        QTRY_VERIFY(!f.shown(Box::Busy));
        QVERIFY(!f.shown(Box::AlertBox));
    }

    // The confirmation only reads a price: the back key gives its wait up,
    // its late answer opens no prompt, and the next tap asks again.
    void theBackKeyGivesUpAPriceConfirmation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("offer");
        QTest::newRow("rent, slow") << "delay" << "rent";
        QTest::newRow("buy, slow") << "delay" << "buy";
        QTest::newRow("rent, silent") << "hang" << "rent";
    }
    void theBackKeyGivesUpAPriceConfirmation()
    {
        QFETCH(QString, kind);
        QFETCH(QString, offer);
        startApp(true);
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        // In force until cleared: the request given up may not have reached
        // the service before the key.
        f.service->setFault(QStringLiteral("api/zarnel/confirm_purchase/"), kind,
                            kind == QLatin1String("delay") ? QStringLiteral("6000") : QString());
        QVERIFY(f.tap(f.details(), offer));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::Busy), 10000);

        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(!root().overlays().isOverlayShown());
        QCOMPARE(root().navigation().current(), Screen::Info);
        ScreenCheck::grab(window(), QStringLiteral("confirmation-given-up-") + offer + QLatin1Char('-') + kind);
        if (kind == QLatin1String("delay"))
            QVERIFY(f.waitForALaterAnswer(QStringLiteral("zarnel/confirm_purchase/11.xml?api=1.1")));
        QVERIFY(!f.shown(Box::PromptBoxNew));
        QVERIFY(!f.shown(Box::AlertBox));

        // Nothing holds the next tap.
        f.service->clearFaults();
        QVERIFY(f.tap(f.details(), offer));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        QVERIFY(!f.shown(Box::Busy));
    }
    // A home refresh (the logo) the service cannot answer keeps the page
    // the user had and says so; a lost connection still leads offline.
    void aHomeRefreshThatFailsSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("keepsThePage");
        QTest::newRow("HTTP 500") << "http-status" << "500" << true;
        QTest::newRow("broken answer") << "malformed" << "" << true;
        QTest::newRow("connection lost") << "drop" << "0" << false;
    }
    void aHomeRefreshThatFailsSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(bool, keepsThePage);
        startApp();
        showMovies();
        const Screen before = root().navigation().current();
        QSignalSpy handled(&root().home(), &HomeFeed::handled);
        faultOnce(QStringLiteral("api/home/index.xml"), kind, value);
        QVERIFY(tapSection(QStringLiteral("logo")));
        QVERIFY(handled.wait(30000));
        QVERIFY(!f.shown(Box::Busy));
        grabRow(QStringLiteral("home-refresh-"));
        if (!keepsThePage) {
            QCOMPARE(root().navigation().current(), Screen::Offline);
            return;
        }
        QVERIFY(f.shown(Box::AlertBox));
        QCOMPARE(alertText(QStringLiteral("title")), Texts::couldNotLoadTitle(Texts::homeName));
        QCOMPARE(alertText(QStringLiteral("message")), Texts::serviceTroubleMessage);
        QVERIFY(ScreenCheck::insideWindow(window(), Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"))));
        QCOMPARE(root().navigation().current(), before);
        QVERIFY(!f.shownTiles().isEmpty());

        // OK, and the logo again brings the home (the fault came once).
        QVERIFY(f.tap(root().element(Box::AlertBox), QStringLiteral("ok")));
        QTRY_VERIFY(!f.shown(Box::AlertBox));
        QVERIFY(tapSection(QStringLiteral("logo")));
        QVERIFY(handled.wait(15000));
        QTRY_COMPARE_WITH_TIMEOUT(root().navigation().current(), Screen::View, 15000);
        QVERIFY(!f.shown(Box::AlertBox));
    }

    // A broken first home answer ends as a failed load: the cached home
    // with its alert, or the Offline screen whose Retry loads the home.
    void aBrokenFirstHomeIsAFailedLoad_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("home cached") << true;
        QTest::newRow("nothing cached") << false;
    }
    void aBrokenFirstHomeIsAFailedLoad()
    {
        QFETCH(bool, cached);
        f.app = std::make_unique<AppHarness>(f.service->base());
        if (cached) {
            const QByteArray home = f.service->post(QStringLiteral("api/home/index.xml?api=1.1"),
                {{"token", ""}, {"version", "1.1.58"}, {"platform", "Android"}}).body;
            QVERIFY(ServiceAnswer::parse(home));
            LocalStore store(f.app->dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::start, QString::fromUtf8(home));
            store.flush();
        }
        faultOnce(QStringLiteral("api/home/index.xml"), QStringLiteral("malformed"));
        AppRoot &app = f.app->start();
        QSignalSpy handled(&app.home(), &HomeFeed::handled);
        QVERIFY(f.app->showWindow(QSize(768, 1024)));
        QVERIFY(handled.count() > 0 || handled.wait(30000));
        grabRow(QStringLiteral("broken-first-home-"));
        QVERIFY(!app.screenState().refreshed());
        if (cached) {
            QCOMPARE(app.navigation().current(), Screen::View);
            QVERIFY(f.shown(Box::AlertBox));
            QCOMPARE(alertText(QStringLiteral("title")), Texts::cachedHomeTitle);
            QVERIFY(!f.shownTiles().isEmpty());
            return;
        }
        QCOMPARE(app.navigation().current(), Screen::Offline);
        QVERIFY(!f.shown(Box::AlertBox));
        QVERIFY(f.tap(app.element(Screens::label(Screen::Offline)), QStringLiteral("retry")));
        QTRY_COMPARE_WITH_TIMEOUT(app.navigation().current(), Screen::View, 15000);
        QVERIFY(!app.overlays().isOverlayShown());
        QVERIFY(app.screenState().refreshed());
    }


    // A first start against a silent home feed: the splash says it is
    // connecting; the back key gives the load up for the Offline screen,
    // whose Retry loads the home.
    void theSplashSaysItIsConnectingAndBackGivesUp()
    {
        f.app = std::make_unique<AppHarness>(f.service->base());
        faultOnce(QStringLiteral("api/home/index.xml"), QStringLiteral("hang"));
        AppRoot &app = f.app->start();
        QVERIFY(f.app->showWindow(QSize(768, 1024)));
        QQuickItem *splash = app.element(Screens::label(Screen::Start));
        QQuickItem *connecting = Elements::find(splash, QStringLiteral("connecting"));
        QVERIFY(connecting);
        QTRY_VERIFY_WITH_TIMEOUT(connecting->isVisible(), 10000);
        QVERIFY(ScreenCheck::insideWindow(window(), connecting));
        const QImage frame = ScreenCheck::grab(window(), QStringLiteral("splash-connecting"));
        // The turning ring is drawn: the sign is not only a flag.
        const QRect ring = connecting->mapRectToScene(QRectF(0, 0, connecting->width(), 90)).toRect();
        int lit = 0;
        for (int y = ring.top(); y < ring.bottom(); y += 2)
            for (int x = ring.left(); x < ring.right(); x += 2)
                lit += frame.pixelColor(x, y) != frame.pixelColor(2, 2) ? 1 : 0;
        QVERIFY2(lit > 50, qPrintable(QString::number(lit)));

        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(app.navigation().current(), Screen::Offline);
        QVERIFY(!connecting->isVisible());
        QVERIFY(!app.overlays().isShown(Box::PromptBox));
        ScreenCheck::grab(window(), QStringLiteral("splash-given-up"));

        QVERIFY(f.tap(app.element(Screens::label(Screen::Offline)), QStringLiteral("retry")));
        QTRY_COMPARE_WITH_TIMEOUT(app.navigation().current(), Screen::View, 15000);
        QVERIFY(!app.overlays().isOverlayShown());
        // Once a home was shown the back key asks before leaving, as ever.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(app.overlays().isShown(Box::PromptBox));
    }

    // On a phone's portrait and landscape displays the sign (ring and
    // words) stands below the splash's tagline, inside the window, and the
    // tagline is drawn whole above it.
    void theConnectingSignStandsBelowTheTagline_data()
    {
        // The window's first size leaves the splash where it is drawn; a
        // later one (the phone turned, the window resized) places it anew.
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("size");
        QTest::newRow("432x768") << QSize() << QSize(432, 768);
        QTest::newRow("360x640") << QSize() << QSize(360, 640);
        QTest::newRow("432x768, placed") << QSize(768, 432) << QSize(432, 768);
        QTest::newRow("360x640, placed") << QSize(432, 768) << QSize(360, 640);
        QTest::newRow("768x432, placed") << QSize(432, 768) << QSize(768, 432);
    }
    void theConnectingSignStandsBelowTheTagline()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, size);
        f.app = std::make_unique<AppHarness>(f.service->base());
        faultOnce(QStringLiteral("api/home/index.xml"), QStringLiteral("hang"));
        AppRoot &app = f.app->start();
        QVERIFY(f.app->showWindow(first.isValid() ? first : size));
        if (first.isValid()) {
            window()->resize(size);
            QTRY_COMPARE(window()->size(), size);
        }
        QQuickItem *splash = app.element(Screens::label(Screen::Start));
        QQuickItem *connecting = Elements::find(splash, QStringLiteral("connecting"));
        QQuickItem *tagline = Elements::find(splash, QStringLiteral("tagline"));
        QVERIFY(connecting && tagline);
        QTRY_VERIFY_WITH_TIMEOUT(connecting->isVisible(), 10000);
        QVERIFY(ScreenCheck::insideWindow(window(), connecting));
        QVERIFY(ScreenCheck::insideWindow(window(), tagline));
        const QRectF sign = connecting->mapRectToScene(QRectF(0, 0, connecting->width(), connecting->height()));
        const QRectF words = tagline->mapRectToScene(QRectF(0, 0, tagline->width(), tagline->height()));
        QVERIFY2(sign.top() >= words.bottom(), qPrintable(QStringLiteral("sign at %1, tagline ends at %2")
                                                             .arg(sign.top()).arg(words.bottom())));
        const QImage frame = ScreenCheck::grab(window(), QStringLiteral("splash-connecting-")
                                                             + QString::fromLatin1(QTest::currentDataTag()).remove(u',').replace(u' ', u'-'));
        // The tagline's band holds its words and nothing of the ring: the
        // ring's accent dot and grey circle are drawn only below it.
        const QColor background = frame.pixelColor(2, 2);
        auto litIn = [&](const QRect &area) {
            int lit = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    lit += frame.pixelColor(x, y) != background ? 1 : 0;
            return lit;
        };
        const QRect taglineBand = words.toRect() & frame.rect();
        QVERIFY(litIn(taglineBand) > 20);
        // Between the words and the sign lies bare background (the ring's
        // dot may reach a few units above the sign as it turns).
        const qreal scale = sign.width() / connecting->width();
        const int gapTop = int(std::ceil(words.bottom())) + 1;
        const int gapBottom = int(std::floor(sign.top() - 8 * scale));
        QVERIFY2(gapBottom > gapTop, qPrintable(QStringLiteral("gap %1..%2").arg(gapTop).arg(gapBottom)));
        QCOMPARE(litIn(QRect(taglineBand.left(), gapTop, taglineBand.width(), gapBottom - gapTop)), 0);
        QQuickItem *ring = connecting->childItems().value(0);
        QVERIFY(ring);
        QVERIFY(litIn(ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height())).toRect() & frame.rect()) > 50);

        // Given up, it ends on the Offline screen as ever.
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(app.navigation().current(), Screen::Offline);
        QVERIFY(!connecting->isVisible());
    }

    // A quick first load never shows the sign.
    void aQuickFirstLoadShowsNoSign()
    {
        startApp();
        QQuickItem *splash = root().peek(Screens::label(Screen::Start));
        QVERIFY(splash);
        QVERIFY(!Elements::isVisible(splash, QStringLiteral("connecting")));
        // The load has ended (the home is shown): the sign is no longer due.
        QVERIFY(!root().home().isConnectingDue());
        QVERIFY(!Elements::isVisible(splash, QStringLiteral("connecting")));
    }
};

QTEST_MAIN(ReadFailuresTest)
#include "tst_failed_reads.moc"
