#include "DownloadRows.h"
#include "ServiceSuite.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "downloads/DownloadTile.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QtTest>

// What a download tile says, readable on a phone. A movie tile's progress
// panel on the narrowest phone window: every state's words are drawn at a
// size a phone user reads (12 px for the muted line of a running download,
// 13 px for a failure), whole (wrapped, never cut or shrunk), and their ink
// in the grabbed frame is as tall as a font of that size draws it. A
// finished trailer's and music video's face, from the narrowest phone to a
// desktop, both ways round: its badge and title whole, and no control drawn
// over another.
class StatusLineTest : public ServiceSuite
{
    Q_OBJECT

    static constexpr qreal secondaryFloor = 12;
    static constexpr qreal bodyFloor = 13;
    static inline const QColor muted{0x9aa5b1};

    QQuickWindow *window() { return root().window(); }

    // Finished trailers and music videos, each with its file, as a previous
    // run left them.
    void seedFinishedClips(int count)
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        DownloadRows::insertFinishedClips(db, m_app->dataDir(), count, m_service->base() + QStringLiteral("media/gen-10.bin"));
    }
    // Waits until item has stood still on the window for a tenth of a second.
    static bool cameToRest(QQuickItem *item)
    {
        QRectF last = ScreenChecks::onWindow(item);
        QElapsedTimer still;
        still.start();
        return QTest::qWaitFor([&] {
            if (const QRectF now = ScreenChecks::onWindow(item); now != last) {
                last = now;
                still.restart();
            }
            return still.elapsed() >= 100;
        }, 10000);
    }
    // The text a badge draws its word with.
    static QQuickItem *captionOf(QQuickItem *badge)
    {
        for (QQuickItem *child : badge->childItems())
            if (child->property("truncated").isValid())
                return child;
        return nullptr;
    }
    // The size a text's letters are drawn at on the window.
    static qreal drawnPixels(QQuickItem *text)
    {
        return text->property("fontInfo").toMap().value(QStringLiteral("pixelSize")).toReal()
               * ScreenChecks::onWindow(text).height() / text->height();
    }

    // One movie whose download has not started, as a previous run left it.
    void seedMovie(qint64 size)
    {
        DownloadRows::insertMovie(m_app->dataDir(), DownloadRows::movie(1, QStringLiteral("Rent"), QStringLiteral("Movie 1"),
                                                                         m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size)));
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }
    void cleanup()
    {
        DownloadEngine::setReconnectWaitsForNewEngines({});
        ServiceSuite::cleanup();
    }

    void everyStateReadsOnTheNarrowestPhone_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<QString>("says");
        // A connection that breaks while the engine waits to ask again, one
        // that stays broken, and a server that refuses the file.
        QTest::newRow("reconnecting") << "drop" << "0" << QList<int>{600000} << "RECONNECTING…";
        QTest::newRow("connection lost") << "drop" << "0" << QList<int>{} << "INTERNET CONNECTIVITY LOST";
        QTest::newRow("server refuses") << "http-status" << "503" << QList<int>{} << QString();
    }
    void everyStateReadsOnTheNarrowestPhone()
    {
        QFETCH(QString, fault);
        QFETCH(QString, value);
        QFETCH(QList<int>, waits);
        QFETCH(QString, says);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        seedMovie(300000);
        m_service->control(QStringLiteral("fault"), {{"path", "media/"}, {"kind", fault}, {"value", value}});
        DownloadEngine::setReconnectWaitsForNewEngines(waits);
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        Downloads &downloads = root().downloads();
        DownloadTile *tile = downloads.box().tiles(DownloadsBox::List::Movies).value(0);
        QVERIFY(tile);
        if (waits.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isPaused, 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isReconnecting(), 30000);
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        downloads.ShowDownloadBox();
        QTRY_VERIFY(tile->item() && tile->item()->isVisible());
        if (!says.isEmpty())
            QCOMPARE(Elements::text(tile->item(), QStringLiteral("Status")), says);

        QQuickItem *line = Elements::find(tile->item(), QStringLiteral("statusShown"));
        QVERIFY(line && line->isVisible());
        const QString shown = line->property("text").toString();
        QVERIFY(!shown.isEmpty());
        QVERIFY(nextFrame(window()));
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("status-line-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QRectF onWindow = ScreenChecks::onWindow(line);
        const qreal scale = onWindow.height() / line->height();
        const qreal floorPx = line->property("color").value<QColor>() == muted ? secondaryFloor : bodyFloor;
        // The size the letters are drawn at, after any fitting of the text
        // to its width.
        const qreal drawnPx = line->property("fontInfo").toMap().value(QStringLiteral("pixelSize")).toReal() * scale;
        QVERIFY2(drawnPx >= floorPx - 0.05,
                 qPrintable(QStringLiteral("\"%1\" drawn at %2 px").arg(shown).arg(drawnPx, 0, 'f', 1)));
        // Every letter is on show: nothing elided, inside the tile.
        QVERIFY2(!line->property("truncated").toBool(), qPrintable(shown + " is cut"));
        QVERIFY(line->property("contentWidth").toReal() <= line->width() + 0.5);
        const QRectF tileArea = ScreenChecks::onWindow(tile->item());
        QVERIFY(tileArea.adjusted(-1, -1, 1, 1).contains(onWindow));
        // In the frame: the letters' ink is as tall as a font of the floor's
        // size draws its capitals.
        QFont font = line->property("font").value<QFont>();
        font.setPixelSize(qRound(floorPx));
        const qreal capHeight = QFontMetricsF(font).capHeight();
        const QRect area = onWindow.toAlignedRect().adjusted(1, 1, -1, -1) & frame.rect();
        const int ink = ScreenChecks::tallestLineInk(frame, area, frame.pixelColor(area.topLeft()));
        QVERIFY2(ink >= capHeight - 1, qPrintable(QStringLiteral("\"%1\": ink %2 px, a %3 px font's capitals %4 px")
                                                     .arg(shown).arg(ink).arg(floorPx).arg(capHeight, 0, 'f', 1)));
    }

    void finishedClipsReadWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("list");
        const int trailers = int(DownloadsBox::List::Trailers);
        const int music = int(DownloadsBox::List::Music);
        for (const QSize size : {QSize(360, 640), QSize(640, 360), QSize(432, 768), QSize(768, 432), QSize(1280, 800)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(("trailers " + name).constData()) << size << trailers;
            QTest::newRow(("music videos " + name).constData()) << size << music;
        }
    }
    void finishedClipsReadWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, list);
        const auto shown = DownloadsBox::List(list);
        m_app = std::make_unique<AppHarness>(m_service->base());
        seedFinishedClips(8);
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        Downloads &downloads = root().downloads();
        downloads.ShowDownloadBox();
        QTRY_VERIFY(downloads.isDownloadBoxOpen());
        QQuickItem *tab = Elements::find(downloads.box().item(), QLatin1String(shown == DownloadsBox::List::Trailers ? "my_trailers" : "my_music"));
        QVERIFY(tab);
        WindowInput::tap(window(), tab);
        QTRY_COMPARE(downloads.box().selectedTab(), shown);
        const QList<DownloadTile *> tiles = downloads.box().tiles(shown);
        QCOMPARE(tiles.size(), 8);
        DownloadTile *first = tiles.first();
        QTRY_VERIFY(first->item() && first->item()->isVisible());
        // A phone held sideways shows the top of a row of trailers: the
        // wheel brings the foot of its artwork into the list's window.
        const QRectF display = ScreenChecks::onWindow(Elements::find(downloads.box().item(), QStringLiteral("ScrollUI")))
                                   & QRectF(QPointF(0, 0), window()->size());
        QQuickItem *firstBadge = Elements::find(first->item(), QStringLiteral("Complete"));
        for (int notch = 0; notch < 8 && !display.contains(ScreenChecks::onWindow(firstBadge)); ++notch) {
            const QRectF was = ScreenChecks::onWindow(firstBadge);
            WindowInput::turnWheel(window(), display.center().toPoint(), -1);
            QTRY_VERIFY(ScreenChecks::onWindow(firstBadge) != was);
            QVERIFY(cameToRest(firstBadge));
        }
        QVERIFY(nextFrame(window()));
        const QString frameName = QStringLiteral("clip-face-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QImage frame = ScreenChecks::keptFrame(window(), frameName);
        const QString deleteName = shown == DownloadsBox::List::Trailers ? QStringLiteral("DeleteTrailer") : QStringLiteral("DeleteMusicVideo");
        int judged = 0;
        for (DownloadTile *tile : tiles) {
            QQuickItem *item = tile->item();
            QQuickItem *badge = item ? Elements::find(item, QStringLiteral("Complete")) : nullptr;
            QQuickItem *remove = item ? Elements::find(item, deleteName) : nullptr;
            // A tile is judged where its badge is in the list's window (a
            // phone held sideways shows no whole tile).
            if (!badge || !remove || !item->isVisible() || !display.contains(ScreenChecks::onWindow(badge)))
                continue;
            ++judged;
            const QString name = Elements::text(item, QStringLiteral("Title"));
            QQuickItem *caption = captionOf(badge);
            QQuickItem *title = Elements::find(item, QStringLiteral("Title"));
            QVERIFY(badge->isVisible() && caption && remove->isVisible());
            QCOMPARE(caption->property("text").toString(), QStringLiteral("SAVED"));
            // Words whole and large enough to read.
            QVERIFY2(caption->property("contentWidth").toReal() <= badge->width(), qPrintable(name + ": the badge's word is cut"));
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(name + ": the title is cut"));
            QVERIFY2(drawnPixels(caption) >= secondaryFloor - 0.05, qPrintable(QStringLiteral("%1: badge drawn at %2 px").arg(name).arg(drawnPixels(caption))));
            QVERIFY2(drawnPixels(title) >= bodyFloor - 0.05, qPrintable(QStringLiteral("%1: title drawn at %2 px").arg(name).arg(drawnPixels(title))));
            // Every part inside the tile, none over another.
            const QRectF tileArea = ScreenChecks::onWindow(item).adjusted(-1, -1, 1, 1);
            const QRectF badgeArea = ScreenChecks::onWindow(badge);
            const QRectF removeArea = ScreenChecks::onWindow(remove);
            const QRectF titleArea = ScreenChecks::onWindow(title);
            QVERIFY(tileArea.contains(badgeArea) && tileArea.contains(removeArea) && tileArea.contains(titleArea));
            QVERIFY2(!badgeArea.intersects(removeArea), qPrintable(name + ": the delete button stands on the badge"));
            QVERIFY2(!titleArea.intersects(removeArea), qPrintable(name + ": the delete button stands on the title"));
            QVERIFY2(!titleArea.intersects(badgeArea), qPrintable(name + ": the badge stands on the title"));
            // In the frame: the badge between its round ends is its own
            // fill and word, with nothing of the delete button on it.
            const qreal end = badgeArea.height() / 2;
            const QRect inside = badgeArea.adjusted(end, 2, -end, -2).toAlignedRect();
            const double own = ScreenChecks::shareOf(frame, inside, QColor(0x2a62b8)) + ScreenChecks::shareOf(frame, inside, QColor(0xf4f6f8));
            QVERIFY2(own > 0.75, qPrintable(QStringLiteral("%1: %2 of the badge is its own fill or word").arg(name).arg(own)));
            QVERIFY2(ScreenChecks::shareOf(frame, inside, QColor(0xff5a36)) == 0, qPrintable(name + ": the delete button is drawn on the badge"));
        }
        QVERIFY2(judged >= 2, qPrintable(QStringLiteral("%1 tiles' badges on the window").arg(judged)));
    }
};

QTEST_MAIN(StatusLineTest)
#include "tst_status_line.moc"
