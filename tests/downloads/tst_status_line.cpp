#include "DownloadRows.h"
#include "ServiceSuite.h"
#include "ScreenChecks.h"

#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "downloads/DownloadTile.h"

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QtTest>

// What a movie tile's progress panel says about its download, on the
// narrowest phone window: every state's words are drawn at a size a phone
// user reads (12 px for the muted line of a running download, 13 px for a
// failure), whole (wrapped, never cut or shrunk), and their ink in the
// grabbed frame is as tall as a font of that size draws it.
class StatusLineTest : public ServiceSuite
{
    Q_OBJECT

    static constexpr qreal secondaryFloor = 12;
    static constexpr qreal bodyFloor = 13;
    static inline const QColor muted{0x9aa5b1};

    QQuickWindow *window() { return root().window(); }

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
        QTest::qWait(50);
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
};

QTEST_MAIN(StatusLineTest)
#include "tst_status_line.moc"
