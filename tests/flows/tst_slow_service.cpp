#include "PurchaseFixture.h"

#include "api/ServiceClient.h"
#include "app/Navigation.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

// A slow or silent service, driven through a shown window with real taps and
// keys: stalled pictures never hold up the service's calls, and the back key
// gives up a wait that only reads, never one that changes something.
class SlowServiceTest : public QObject
{
    Q_OBJECT

    PurchaseFixture f;

    AppRoot &root() { return f.root(); }
    QQuickWindow *window() { return root().window(); }

    void startApp(bool loggedIn = false) { QVERIFY(f.startFreshApp(loggedIn)); }
    QQuickItem *sectionButton(const QString &name) { return f.sectionButton(name); }
    void tapSection(const QString &button)
    {
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        QVERIFY(f.tap(sectionButton(button)->parentItem(), button));
        QVERIFY(shown.wait(15000));
    }
    QList<TileBox *> shownTiles() { return f.shownTiles(); }
    void tapTile(TileBox *tile)
    {
        QTRY_VERIFY_WITH_TIMEOUT(root().catalogue().grid(Screen::Thumbs)->obj()->isAtRest(), 10000);
        const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 3));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Picture fetches of names never cached, the way tiles and banners ask
    // for them; finished counts those that ended.
    void fetchPictures(int count, int *finished)
    {
        for (int n = 0; n < count; ++n) {
            const QString address = PictureFetch::address(root().session().addresses().IMAGE, QStringLiteral("stalled-%1.jpg").arg(n),
                                                          QStringLiteral("&w=40&h=60"));
            PictureFetch *fetch = PictureFetch::get(&root().pictureNetwork(), address, {});
            connect(fetch, &PictureFetch::finished, this, [finished] { ++*finished; });
        }
    }

    // What the user sees of the screen and its list.
    struct Seen
    {
        Screen screen;
        int look;
        QString module;
        int page;
        QList<int> tiles;
        bool operator==(const Seen &) const = default;
    };
    Seen seen()
    {
        QList<int> ids;
        for (TileBox *tile : shownTiles())
            ids.append(tile->id);
        return {root().navigation().current(), root().navigation().navigatorLook(), root().screenState().module(), root().screenState().page(), ids};
    }

private slots:
    void initTestCase() { QVERIFY(f.startService()); }
    void cleanup()
    {
        f.app.reset();
        f.service->clearFaults();
    }

    // Qt opens at most six connections to a host; with the picture server
    // silent, forty pictures hold every connection the pictures may use, and
    // still a section list and a details page answer and are shown.
    void stalledPicturesLeaveListsAndDetailsFree()
    {
        startApp();
        f.service->setFault(QStringLiteral("image.php"), QStringLiteral("hang"));
        int picturesFinished = 0;
        fetchPictures(40, &picturesFinished);

        tapSection(QStringLiteral("boxBtn"));
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QCOMPARE(root().screenState().module(), QStringLiteral("movies"));
        const QList<TileBox *> tiles = shownTiles();
        QVERIFY(tiles.size() >= 6);

        QSignalSpy productShown(&root().catalogue(), &Catalogue::productShown);
        tapTile(tiles.at(1));
        QVERIFY(productShown.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
        QCOMPARE(root().catalogue().MOVIE_INFO->text(QStringLiteral("movie/Movie/movie_id")),
                 QString::number(tiles.at(1)->id));
        QVERIFY(Elements::find(f.details(), QStringLiteral("rent"))->isVisible());
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(!f.shown(Box::AlertBox));
        // The pictures were stalled all along.
        QCOMPARE(picturesFinished, 0);
    }

    // From the movie list, a request that only reads, to a service that is
    // slow (its answer comes later) or silent.
    void backKeyGivesUpAWaitThatOnlyReads_data()
    {
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("section list, slow") << "api/kelvat/index/" << "delay" << "trailers";
        QTest::newRow("section list, silent") << "api/kelvat/index/" << "hang" << "trailers";
        QTest::newRow("details, slow") << "api/zarnel/view/" << "delay" << "details";
        QTest::newRow("details, silent") << "api/zarnel/view/" << "hang" << "details";
        QTest::newRow("music list, slow") << "api/tamvor/index.xml" << "delay" << "music";
        QTest::newRow("search, slow") << "api/zarnel.xml" << "delay" << "search";
        QTest::newRow("home refresh, slow") << "api/home/index.xml" << "delay" << "home";
    }
    void backKeyGivesUpAWaitThatOnlyReads()
    {
        QFETCH(QString, faultPath);
        QFETCH(QString, kind);
        QFETCH(QString, what);
        startApp();
        tapSection(QStringLiteral("boxBtn"));
        const Seen before = seen();
        QCOMPARE(before.module, QStringLiteral("movies"));
        const int productsShown = root().catalogue().MOVIE_INFO ? 1 : 0;
        QSignalSpy productShown(&root().catalogue(), &Catalogue::productShown);
        QSignalSpy listShown(&root().catalogue(), &Catalogue::listShown);

        f.service->setFault(faultPath, kind, kind == QLatin1String("delay") ? QStringLiteral("5000") : QString());
        QString laterPath;
        if (what == QLatin1String("trailers")) {
            QVERIFY(f.tap(sectionButton(QStringLiteral("trailerBtn"))->parentItem(), QStringLiteral("trailerBtn")));
            laterPath = QStringLiteral("kelvat/index/1.xml?api=1.1");
        } else if (what == QLatin1String("details")) {
            tapTile(shownTiles().at(2));
            laterPath = QStringLiteral("zarnel/view/%1.xml?api=1.1").arg(before.tiles.at(2));
        } else if (what == QLatin1String("home")) {
            QVERIFY(f.tap(sectionButton(QStringLiteral("logo"))->parentItem(), QStringLiteral("logo")));
            laterPath = QStringLiteral("home/index.xml?api=1.1");
        } else if (what == QLatin1String("music")) {
            QVERIFY(f.tap(sectionButton(QStringLiteral("musicBtn"))->parentItem(), QStringLiteral("musicBtn")));
            laterPath = QStringLiteral("tamvor/index.xml?api=1.1");
        } else {
            QQuickItem *field = Elements::find(root().catalogue().searchBox(), QStringLiteral("searchText"));
            QVERIFY(field);
            QTest::mouseClick(window(), Qt::LeftButton, {},
                              field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
            for (const char c : QByteArrayLiteral("Harbour"))
                QTest::keyClick(window(), c);
            QTest::keyClick(window(), Qt::Key_Return);
            laterPath = QStringLiteral("zarnel.xml?keyword=Harbour&api=1.1");
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::Busy), 10000);

        // A real back key: the wait ends at once and nothing has changed.
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(!root().overlays().isOverlayShown());
        QVERIFY(!f.shown(Box::AlertBox));
        QCOMPARE(seen(), before);

        // The answer the service still sends changes nothing either.
        if (kind == QLatin1String("delay"))
            QVERIFY(f.waitForALaterAnswer(laterPath));
        QCOMPARE(seen(), before);
        QCOMPARE(productShown.size(), 0);
        QCOMPARE(listShown.size(), 0);
        QCOMPARE(root().catalogue().MOVIE_INFO ? 1 : 0, productsShown);
        QVERIFY(!f.shown(Box::Busy));
        QVERIFY(!f.shown(Box::AlertBox));

        // The screen is free again: the next tap loads its list.
        f.service->clearFaults();
        tapSection(QStringLiteral("trailerBtn"));
        QCOMPARE(root().screenState().module(), QStringLiteral("trailers"));
        QCOMPARE(root().navigation().navigatorLook(), 8);
    }

    // A wait for a request that changes something stays: the back key does
    // not give it up, and its answer lands. (The confirmation before it only
    // reads a price; tests/flows/tst_failed_reads gives that wait up.)
    void backKeyNeverGivesUpAPurchase_data()
    {
        QTest::addColumn<QString>("faultPath");
        QTest::newRow("payment") << "api/zarnel/purchase/";
    }
    void backKeyNeverGivesUpAPurchase()
    {
        QFETCH(QString, faultPath);
        const bool payment = faultPath.contains(QLatin1String("zarnel/purchase"));
        startApp(true);
        QVERIFY(f.openProduct(1, QStringLiteral("movies")));
        if (payment) {
            QVERIFY(f.tap(f.details(), QStringLiteral("rent")));
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 15000);
        }
        f.service->setFault(faultPath, QStringLiteral("delay"), QStringLiteral("8000"));
        QVERIFY(f.tap(payment ? f.prompt() : f.details(), payment ? QStringLiteral("BtnMp4") : QStringLiteral("rent")));
        QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::Busy), 10000);

        QTest::keyClick(window(), Qt::Key_Escape);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(f.shown(Box::Busy));
        QVERIFY(root().overlays().isOverlayShown());

        if (payment) {
            // The granted rental lands in the box.
            QTRY_VERIFY_WITH_TIMEOUT(f.downloads().isDownloadBoxOpen(), 30000);
            const Database::Rows rows = f.downloads().database().listMovies();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].value("id").toString(), QStringLiteral("1"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(f.shown(Box::PromptBoxNew), 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f.shown(Box::Busy), 15000);
    }
};

QTEST_MAIN(SlowServiceTest)
#include "tst_slow_service.moc"
