#include "DownloadRows.h"
#include "ListScrolling.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"
#include "WindowInput.h"

#include "app/Navigation.h"
#include "core/Elements.h"
#include "core/KeyboardFocus.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Session.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "downloads/DownloadTile.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QtTest>

// My Box on a phone held sideways, upright, and turned while the box is
// open, and on desktop windows short and tall: every tile of each list (movies, trailers, music videos) can be
// brought whole into the list's window, the last row too, clear of the
// header, and the frame shows it drawn there; the list follows the finger
// as it is drawn; the header's controls keep their names, their order on
// the Tab key and a readable size. NORVI_SCREENSHOT_DIR keeps the frames.
class BoxTilesWholeTest : public ServiceSuite
{
    Q_OBJECT

    using List = DownloadsBox::List;
    static constexpr int movies = 6, trailers = 9, musicVideos = 9;
    static constexpr qreal bodyFloor = 13;
    static inline const QColor lightText{0xf4f6f8};

    QQuickWindow *window() { return root().window(); }
    DownloadsBox &box() { return root().downloads().box(); }
    ScrollUI *list() { return Elements::find<ScrollUI>(box().item(), QStringLiteral("ScrollUI")); }
    QRectF listWindow() { return ListScrolling::shownArea(window(), list()); }
    bool wholeInWindow(DownloadTile *tile)
    {
        return tile->item() && listWindow().adjusted(-0.5, -0.5, 0.5, 0.5).contains(ScreenChecks::onWindow(tile->item()));
    }
    static QString nameOf(List list)
    {
        return list == List::Movies ? QStringLiteral("movies") : list == List::Trailers ? QStringLiteral("trailers") : QStringLiteral("music");
    }
    static QString tabOf(List list)
    {
        return list == List::Movies ? QStringLiteral("my_movies") : list == List::Trailers ? QStringLiteral("my_trailers") : QStringLiteral("my_music");
    }
    static int countOf(List list) { return list == List::Movies ? movies : list == List::Trailers ? trailers : musicVideos; }

    // Finished movies of the logged-in user, trailers and music videos,
    // each with its file, as a previous run left them.
    void seedTheBox()
    {
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        m_app->storeLogin(login.token, login.uid);
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        const QString url = m_service->base() + QStringLiteral("media/gen-10.bin");
        for (int n = 1; n <= movies; ++n) {
            Database::Row row = DownloadRows::movie(n, QStringLiteral("Buy"), QStringLiteral("Film %1").arg(n), url);
            row.insert("user_id", login.uid);
            row.insert("totalBytesLoaded", 10);
            row.insert("fileSize", 10);
            row.insert("isComplete", 1);
            DownloadRows::writeFile(m_app->dataDir(), row.value("fileName").toString(), 10);
            QVERIFY(db.insertMovie(row));
        }
        for (int n = 1; n <= trailers; ++n) {
            const QString file = QStringLiteral("kept-%1.mp4").arg(n);
            DownloadRows::writeFile(m_app->dataDir(), file, 10);
            QVERIFY(db.insertTrailer({{"id", n}, {"movie_product_id", QString::number(100 + n)},
                                      {"title", QStringLiteral("Kept %1").arg(n)}, {"fileName", file},
                                      {"downloadUrl", url}, {"totalBytesLoaded", 10}, {"fileSize", 10},
                                      {"isComplete", 1}}));
        }
        for (int n = 1; n <= musicVideos; ++n) {
            const QString file = QStringLiteral("song-%1.mp4").arg(n);
            DownloadRows::writeFile(m_app->dataDir(), file, 10);
            QVERIFY(db.insertMusicVideo({{"music_id", QString::number(200 + n)}, {"title", QStringLiteral("Song %1").arg(n)},
                                         {"artist", "Band"}, {"fileName", file}, {"downloadUrl", url},
                                         {"totalBytesLoaded", 10}, {"fileSize", 10}, {"isComplete", 1}}));
        }
    }

    // The box opened by the user on window size, on list's tab.
    void openTheBox(const QSize &size, List shown, const QString &platform = QStringLiteral("Android"))
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        seedTheBox();
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 30000);
        WindowInput::tap(window(), Elements::find(root().element(Screens::label(root().navigation().current())), QStringLiteral("myBtn")));
        QTRY_VERIFY(root().downloads().isDownloadBoxOpen());
        WindowInput::tap(window(), Elements::find(box().item(), tabOf(shown)));
        QTRY_COMPARE(box().selectedTab(), shown);
        QCOMPARE(box().tiles(shown).size(), countOf(shown));
    }
    void turnTo(const QSize &size)
    {
        if (window()->size() == size)
            return;
        window()->resize(size);
        const int stageHeight = root().session().isDesktop() ? size.height() : 768 * size.height() / size.width();
        QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, stageHeight, 10000);
    }

    // The size a text's letters are drawn at on the window.
    static qreal drawnPixels(QQuickItem *text)
    {
        return text->property("fontInfo").toMap().value(QStringLiteral("pixelSize")).toReal()
               * ScreenChecks::onWindow(text).height() / text->height();
    }
    // The box's own controls and texts outside the list.
    QList<QQuickItem *> headerParts()
    {
        QList<QQuickItem *> parts;
        for (const char *name : {"Title", "Clear", "Hide", "DownloadTabs", "storageLine"})
            parts.append(Elements::find(box().item(), QString::fromLatin1(name)));
        return parts;
    }
    // A tile whole in the list's window, as the frame shows it: its title
    // drawn at a size a phone user reads and its picture decoded.
    void checkTileDrawn(const QImage &frame, DownloadTile *tile)
    {
        QQuickItem *title = Elements::find(tile->item(), QStringLiteral("Title"));
        QVERIFY(title);
        const QRectF drawn = title->mapRectToScene(QRectF(0, 0, title->width(), title->property("contentHeight").toReal()));
        QVERIFY2(listWindow().adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn), qPrintable(tile->title + ": its title is cut"));
        QVERIFY2(ScreenChecks::shareOf(frame, drawn.toRect(), lightText) > 0.02, qPrintable(tile->title + " has no title drawn"));
        QVERIFY2(drawnPixels(title) >= bodyFloor - 0.05,
                 qPrintable(QStringLiteral("%1: title drawn at %2 px").arg(tile->title).arg(drawnPixels(title))));
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }

    // Walked down a notch of the wheel at a time, each tile of the list lies
    // whole in the list's window at some step, drawn there, and the list's
    // end, reached by the finger, shows its last row whole; the header stands
    // clear of the list's window.
    void everyTileComesWholeIntoView_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("size");
        // The window the box was opened on before the phone turned to size.
        QTest::addColumn<QSize>("openedOn");
        // The header stands in a column left of the list, not above it.
        QTest::addColumn<bool>("beside");
        const QString phone = QStringLiteral("Android"), desktop = QStringLiteral("Desktop");
        for (const List list : {List::Movies, List::Trailers, List::Music}) {
            for (const QSize size : {QSize(640, 360), QSize(768, 432), QSize(360, 640)}) {
                const QString name = QStringLiteral("%1 %2x%3").arg(nameOf(list)).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable(name)) << int(list) << phone << size << size << (size.width() > size.height());
            }
            // Desktop windows too short for a movie row under the header.
            for (const QSize size : {QSize(1000, 700), QSize(1280, 720)}) {
                const QString name = QStringLiteral("%1 desktop %2x%3").arg(nameOf(list)).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable(name)) << int(list) << desktop << size << size << true;
            }
        }
        QTest::newRow("movies 432x768") << int(List::Movies) << phone << QSize(432, 768) << QSize(432, 768) << false;
        // A desktop window tall enough keeps the header above the list.
        QTest::newRow("movies desktop 1280x1024") << int(List::Movies) << desktop << QSize(1280, 1024) << QSize(1280, 1024) << false;
        QTest::newRow("movies turned to 640x360") << int(List::Movies) << phone << QSize(640, 360) << QSize(360, 640) << true;
        QTest::newRow("trailers turned to 640x360") << int(List::Trailers) << phone << QSize(640, 360) << QSize(360, 640) << true;
        QTest::newRow("movies turned to 360x640") << int(List::Movies) << phone << QSize(360, 640) << QSize(640, 360) << false;
    }
    void everyTileComesWholeIntoView()
    {
        QFETCH(int, list);
        QFETCH(QString, platform);
        QFETCH(QSize, size);
        QFETCH(QSize, openedOn);
        QFETCH(bool, beside);
        const auto shown = List(list);
        openTheBox(openedOn, shown, platform);
        turnTo(size);
        QVERIFY(ListScrolling::atRest(this->list()));
        QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        // Beside, the header is a column left of the list; else it stands
        // above the list, which is drawn at its full size as ever. No part's
        // box, the storage line's text box too, reaches into the list's
        // window, where a tile's picture would cover it.
        for (QQuickItem *part : headerParts()) {
            QVERIFY(part && part->isVisible());
            const QRectF at = ScreenChecks::onWindow(part);
            QVERIFY2(beside ? at.right() <= listWindow().left() : at.top() < listWindow().top(),
                     qPrintable(tag + ": " + part->objectName() + " stands over the list"));
            QVERIFY2(QRectF(QPointF(0, 0), window()->size()).adjusted(-1, -1, 1, 1).contains(at),
                     qPrintable(tag + ": " + part->objectName() + " is not whole in the window"));
            QVERIFY2(!at.intersects(listWindow()),
                     qPrintable(QStringLiteral("%1: %2 (%3..%4) reaches into the list's window (%5..%6)")
                                    .arg(tag, part->objectName()).arg(at.top()).arg(at.bottom())
                                    .arg(listWindow().top()).arg(listWindow().bottom())));
        }
        if (!beside)
            QCOMPARE(this->list()->scale(), 1.0);

        const QList<DownloadTile *> tiles = box().tiles(shown);
        const qreal tileHeight = tiles.first()->item()->height();
        QSet<DownloadTile *> seen;
        for (int step = 0; step < 100; ++step) {
            QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
            const QImage frame = step == 0 ? ScreenChecks::keptFrame(window(), QStringLiteral("box-top-") + tag) : window()->grabWindow();
            for (DownloadTile *tile : tiles) {
                if (seen.contains(tile) || !wholeInWindow(tile))
                    continue;
                checkTileDrawn(frame, tile);
                if (QTest::currentTestFailed())
                    return;
                seen.insert(tile);
            }
            if (ListScrolling::atBottom(this->list()))
                break;
            QVERIFY(ListScrolling::step(window(), this->list(), ListScrolling::Scroll::Wheel, false, tileHeight));
        }
        QCOMPARE(seen.size(), tiles.size());

        // Back to the top, and down to the end by the finger.
        QVERIFY(ListScrolling::until(window(), this->list(), [&] { return this->list()->container()->y() >= -1; },
                                     ListScrolling::Scroll::Wheel, true));
        QVERIFY(ListScrolling::until(window(), this->list(), [&] { return ListScrolling::atBottom(this->list()); },
                                     ListScrolling::Scroll::Drag));
        QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
        const QImage end = ScreenChecks::keptFrame(window(), QStringLiteral("box-end-") + tag);
        DownloadTile *last = tiles.last();
        QVERIFY2(wholeInWindow(last), qPrintable(tag + ": the last tile is not whole at the list's end"));
        checkTileDrawn(end, last);
    }

    // Held sideways the list is drawn smaller than the stage, and still a
    // finger that moves it moves it as far as the finger goes.
    void theListFollowsTheFinger_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x360") << QSize(640, 360);
        QTest::newRow("360x640") << QSize(360, 640);
    }
    void theListFollowsTheFinger()
    {
        QFETCH(QSize, size);
        openTheBox(size, List::Trailers);
        QVERIFY(ListScrolling::atRest(list()));
        DownloadTile *tile = box().tiles(List::Trailers).value(4);
        QVERIFY(tile && tile->item());
        const QPoint from = listWindow().center().toPoint();
        const int travel = -int(listWindow().height() / 4);
        const qreal before = ScreenChecks::onWindow(tile->item()).top();
        ListScrolling::TestFrames frames(list());
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window(), from + QPoint(0, travel * step / 8));
        const qreal moved = ScreenChecks::onWindow(tile->item()).top() - before;
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(0, travel));
        QVERIFY2(std::abs(moved - travel) <= 1.5, qPrintable(QStringLiteral("the finger went %1 px, the list %2 px").arg(travel).arg(moved)));
    }

    // Held sideways, or on a desktop window made short, the box's controls
    // keep their names, roles and order on the Tab key; the tabs, one under
    // another, answer the arrows up and down; the header's words are drawn
    // at a size a phone user reads.
    void theHeaderKeepsItsControls_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("openedOn");
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone turned to 640x360") << QStringLiteral("Android") << QSize(360, 640) << QSize(640, 360);
        QTest::newRow("desktop made 1000x700") << QStringLiteral("Desktop") << QSize(1280, 1024) << QSize(1000, 700);
    }
    void theHeaderKeepsItsControls()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, openedOn);
        QFETCH(QSize, size);
        openTheBox(openedOn, List::Movies, platform);
        const auto controls = [&] {
            QStringList names;
            for (QQuickItem *stop : KeyboardFocus::route(box().item()))
                if (!list()->isAncestorOf(stop))
                    if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(stop))
                        names << QString::number(node->role()) + QLatin1Char(' ') + node->text(QAccessible::Name);
            return names;
        };
        const QStringList upright = controls();
        QCOMPARE(upright.size(), 4);
        turnTo(size);
        QCOMPARE(controls(), upright);

        // Tab walks them in that order, from the box's first control.
        KeyboardFocus::give(Elements::find(box().item(), QStringLiteral("Clear")));
        QTRY_VERIFY(Elements::find(box().item(), QStringLiteral("Clear"))->hasActiveFocus());
        QQuickItem *trailersTab = Elements::find(box().item(), QStringLiteral("my_trailers"));
        QQuickItem *musicTab = Elements::find(box().item(), QStringLiteral("my_music"));
        QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(Elements::find(box().item(), QStringLiteral("Hide"))->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(trailersTab->hasActiveFocus());
        QVERIFY(ScreenChecks::onWindow(musicTab).top() >= ScreenChecks::onWindow(trailersTab).bottom() - 1);
        QTest::keyClick(window(), Qt::Key_Down);
        QVERIFY(musicTab->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Up);
        QVERIFY(trailersTab->hasActiveFocus());

        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("box-header-") + tag);
        for (QQuickItem *text : box().item()->findChildren<QQuickItem *>()) {
            if (!text->inherits("QQuickText") || !text->isVisible() || text->property("text").toString().isEmpty()
                || list()->isAncestorOf(text))
                continue;
            QVERIFY2(drawnPixels(text) >= bodyFloor - 0.05,
                     qPrintable(QStringLiteral("\"%1\" drawn at %2 px").arg(text->property("text").toString()).arg(drawnPixels(text))));
        }
        QQuickItem *indicator = Elements::find(box().item(), QStringLiteral("positionBar"));
        QVERIFY(ScreenChecks::onWindow(indicator).intersects(ScreenChecks::onWindow(Elements::find(box().item(), QStringLiteral("my_movies")))));
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(Elements::find(box().item(), QStringLiteral("my_movies"))).toRect().adjusted(12, 4, -12, -4),
                                      QColor(0xff5a36)) > 0.4);
    }
};

QTEST_MAIN(BoxTilesWholeTest)
#include "tst_box_tiles_whole.moc"
