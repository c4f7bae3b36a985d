#include "DownloadRows.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"
#include "WindowInput.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "downloads/DownloadTile.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

// The orange rounded shapes (buttons, the selected tab's pill, the delete
// marks) and a download's coloured badges are solid in the frame the software scene graph draws, at the
// phone's fractional scale and in a desktop window's fitted box alike: no
// column of the dark ground beneath shows through any of them.
class SolidAccentsTest : public ServiceSuite
{
    Q_OBJECT

    // The accent (pressed or not), and the badges' fills of a download
    // tile: owned, rented or saved, streamed, expired.
    static inline const QList<QColor> fills{QColor(0xff5a36), QColor(0xd9442a), QColor(0x1f7a45),
                                            QColor(0x2a62b8), QColor(0x7440c0), QColor(0x9a3b3b)};

    QQuickWindow *window() { return root().window(); }

    // One orange rounded shape as it stands on the window.
    struct Shape
    {
        QQuickItem *item = nullptr;
        QRectF area;   // on the window, in pixels
        qreal radius;  // in pixels
        QString name;  // what a failure calls it
    };

    // Whether the point lies inside the rounded rectangle.
    static bool insideRounded(const QRectF &area, qreal radius, QPointF p)
    {
        if (!area.contains(p))
            return false;
        const qreal cx = std::clamp(p.x(), area.left() + radius, area.right() - radius);
        const qreal cy = std::clamp(p.y(), area.top() + radius, area.bottom() - radius);
        return std::hypot(p.x() - cx, p.y() - cy) <= radius;
    }

    // The item's opacity with its ancestors'.
    static qreal drawnOpacity(const QQuickItem *item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

    // What of the window the item's clipping ancestors let through.
    static QRectF shownPart(QQuickItem *item, const QSize &windowSize)
    {
        QRectF shown(QPointF(0, 0), windowSize);
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            if (up->clip())
                shown &= ScreenChecks::onWindow(up);
        return shown;
    }

    static QString nameOf(QQuickItem *item)
    {
        for (QQuickItem *up = item; up; up = up->parentItem())
            if (!up->objectName().isEmpty())
                return up->objectName();
        return QStringLiteral("a shape");
    }

    // Every shown, opaque, rounded accent or badge fill under scope that lies whole
    // in its part of the window.
    QList<Shape> accentShapes(QQuickItem *scope)
    {
        QList<Shape> shapes;
        QList<QQuickItem *> items{scope};
        for (int i = 0; i < items.size(); ++i) {
            QQuickItem *item = items.at(i);
            items << item->childItems();
            if (!item->inherits("QQuickRectangle") || !item->isVisible() || drawnOpacity(item) < 0.99)
                continue;
            const QColor colour = item->property("color").value<QColor>();
            const qreal radius = item->property("radius").toReal();
            if (!fills.contains(colour) || radius <= 0 || item->width() <= 0)
                continue;
            const QRectF area = ScreenChecks::onWindow(item);
            if (!shownPart(item, window()->size()).contains(area))
                continue;
            const qreal scale = area.width() / item->width();
            shapes << Shape{item, area, std::min({radius, item->width() / 2, item->height() / 2}) * scale, nameOf(item)};
        }
        return shapes;
    }

    // What is drawn over the shape on purpose: its own children and any
    // text that crosses it (a button's caption, the selected tab's name).
    QList<QRectF> drawnOver(const Shape &shape, QQuickItem *scope)
    {
        QList<QRectF> over;
        for (QQuickItem *child : shape.item->childItems())
            if (child->isVisible())
                over << ScreenChecks::onWindow(child);
        QList<QQuickItem *> items{scope};
        for (int i = 0; i < items.size(); ++i) {
            QQuickItem *item = items.at(i);
            items << item->childItems();
            if (item->inherits("QQuickText") && item->isVisible() && ScreenChecks::onWindow(item).intersects(shape.area))
                over << ScreenChecks::onWindow(item);
        }
        return over;
    }

    // The columns of the shape where the dark ground shows: pixels a full
    // pixel inside its outline, clear of what is drawn over it, that are
    // far darker than its fill. Returns how many pixels were judged.
    int judge(const QImage &frame, const Shape &shape, const QList<QRectF> &over, QStringList &faults)
    {
        int judged = 0;
        QList<int> darkColumns;
        const QRect pixels = shape.area.toAlignedRect() & frame.rect();
        // A pixel judged lies inside the outline with a pixel around it, or
        // as much as a thin shape (a tab's marker) has.
        const qreal margin = std::clamp((std::min(shape.area.width(), shape.area.height()) - 2) / 2, 0.0, 1.0);
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                const QRectF around(x - margin, y - margin, 1 + 2 * margin, 1 + 2 * margin);
                if (!insideRounded(shape.area, shape.radius, around.topLeft())
                    || !insideRounded(shape.area, shape.radius, around.topRight())
                    || !insideRounded(shape.area, shape.radius, around.bottomLeft())
                    || !insideRounded(shape.area, shape.radius, around.bottomRight()))
                    continue;
                if (std::any_of(over.begin(), over.end(), [&](const QRectF &r) { return r.intersects(QRectF(x, y, 1, 1)); }))
                    continue;
                ++judged;
                const QColor c = frame.pixelColor(x, y);
                const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
                if (luma < 70 && !darkColumns.contains(x))
                    darkColumns << x;
            }
        }
        for (int x : darkColumns)
            faults << QStringLiteral("%1 at %2,%3 %4x%5: dark at x=%6")
                          .arg(shape.name)
                          .arg(shape.area.x(), 0, 'f', 1)
                          .arg(shape.area.y(), 0, 'f', 1)
                          .arg(shape.area.width(), 0, 'f', 1)
                          .arg(shape.area.height(), 0, 'f', 1)
                          .arg(x);
        return judged;
    }

    // Judges every accent shape of scope in the frame; returns how many
    // shapes had pixels to judge, and adds what it found to faults.
    int judgeAll(const QImage &frame, QQuickItem *scope, QStringList &faults)
    {
        int shapes = 0;
        for (const Shape &shape : accentShapes(scope))
            shapes += judge(frame, shape, drawnOver(shape, scope), faults) > 0;
        if (!faults.isEmpty())
            qWarning().noquote() << faults.join(QLatin1Char('\n'));
        return shapes;
    }

    // My Box holds trailers, music videos and movies: a rental run out
    // (its Renew button is orange), a finished purchase, and a download
    // that waits for a tap.
    void fillTheBox()
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        const QString url = m_service->base() + QStringLiteral("media/gen-10.bin");
        DownloadRows::insertFinishedClips(db, m_app->dataDir(), 8, url);
        for (int n = 1; n <= 4; ++n) {
            Database::Row row = DownloadRows::movie(n, n % 2 ? "Rent" : "Buy", QStringLiteral("Kept Movie %1").arg(n), url);
            row.insert("totalBytesLoaded", 10);
            row.insert("fileSize", 10);
            row.insert("isComplete", 1);
            if (n % 2)
                row.insert("expires", "2001-01-01 00:00:00");
            QVERIFY(db.insertMovie(row));
            DownloadRows::writeFile(m_app->dataDir(), QStringLiteral("movie-%1.mp4").arg(n), 10);
        }
    }

    static QString frameName(const char *what)
    {
        return QStringLiteral("solid-") + QLatin1String(what) + QLatin1Char('-')
               + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    }

private slots:
    void theBoxsOrangeShapesAreSolid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("fewestShapes");
        // The selected tab's pill; on the trailers' tab the delete marks of
        // the first row at least; on the movies' tab the Renew buttons of
        // the two rentals run out, where a portrait window shows them.
        for (const QSize size : {QSize(360, 640), QSize(1280, 800), QSize(640, 360), QSize(432, 768)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            const bool portrait = size.height() > size.width();
            QTest::newRow(("movies " + name).constData()) << size << "my_movies" << (portrait ? 3 : 1);
            QTest::newRow(("trailers " + name).constData()) << size << "my_trailers" << 3;
            QTest::newRow(("music videos " + name).constData()) << size << "my_music" << 1;
        }
    }
    void theBoxsOrangeShapesAreSolid()
    {
        QFETCH(QSize, size);
        QFETCH(QString, tab);
        QFETCH(int, fewestShapes);
        m_app = std::make_unique<AppHarness>(m_service->base());
        fillTheBox();
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        Downloads &downloads = root().downloads();
        downloads.ShowDownloadBox();
        QTRY_VERIFY(downloads.isDownloadBoxOpen());
        QQuickItem *box = downloads.box().item();
        QQuickItem *tabButton = Elements::find(box, tab);
        QVERIFY(tabButton);
        WindowInput::tap(window(), tabButton);
        QTRY_VERIFY(!tabButton->isEnabled());
        const QList<DownloadTile *> tiles = downloads.box().tiles(downloads.box().selectedTab());
        QVERIFY(!tiles.isEmpty());
        QTRY_VERIFY(tiles.first()->item() && tiles.first()->item()->isVisible());
        // The pill has come to rest under the tab.
        QQuickItem *pill = Elements::find(Elements::find(box, QStringLiteral("DownloadTabs")), QStringLiteral("positionBar"));
        QTRY_COMPARE(pill->x(), tabButton->x());
        const QImage frame = ScreenChecks::keptFrame(window(), frameName("box"));
        QStringList faults;
        const int shapes = judgeAll(frame, box, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0)));
        QVERIFY2(shapes >= fewestShapes, qPrintable(QStringLiteral("%1 orange shapes judged").arg(shapes)));
    }

    // The music section's tab bar (the shown tab's marker) and its tiles'
    // play buttons, on a phone either way round and in a desktop window.
    void theMusicTabBarsMarkerIsSolid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("360x640") << QSize(360, 640);
        QTest::newRow("640x360") << QSize(640, 360);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void theMusicTabBarsMarkerIsSolid()
    {
        QFETCH(QSize, size);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        QSignalSpy shown(&root().catalogue().music(), &MusicCatalogue::tabsShown);
        root().navigation().DoNavigateTo(QStringLiteral("music"));
        QVERIFY(shown.wait(15000));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QQuickItem *screen = root().window()->contentItem();
        QQuickItem *marker = Elements::find(Elements::find(screen, QStringLiteral("TamvorTab")), QStringLiteral("positionBar"));
        QVERIFY(marker && marker->isVisible());
        const QImage frame = ScreenChecks::keptFrame(window(), frameName("music"));
        QStringList faults;
        const int shapes = judgeAll(frame, screen, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0)));
        const QList<Shape> all = accentShapes(screen);
        const auto markerShape = std::find_if(all.begin(), all.end(), [&](const Shape &shape) { return shape.item == marker; });
        QVERIFY2(markerShape != all.end(), "the tab's marker is not among the shapes");
        QVERIFY2(judge(frame, *markerShape, drawnOver(*markerShape, screen), faults) > 0, "no pixel of the tab's marker is judged");
        QVERIFY2(shapes >= 2, qPrintable(QStringLiteral("%1 orange shapes judged").arg(shapes)));
    }

    // The details page's orange offers, on a phone and in a desktop window.
    void theDetailsPagesOffersAreSolid_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("360x640") << QSize(360, 640);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void theDetailsPagesOffersAreSolid()
    {
        QFETCH(QSize, size);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        QSignalSpy shown(&root().catalogue(), &Catalogue::productShown);
        // A movie the box does not hold: its offers show.
        root().catalogue().LoadProduct(QStringLiteral("6"));
        QVERIFY(shown.wait(15000));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QQuickItem *page = root().element(QStringLiteral("Info"));
        QVERIFY(page && page->isVisible());
        const QImage frame = ScreenChecks::keptFrame(window(), frameName("details"));
        QStringList faults;
        const int shapes = judgeAll(frame, page, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0)));
        QVERIFY2(shapes >= 1, qPrintable(QStringLiteral("%1 orange shapes judged").arg(shapes)));
    }
};

QTEST_MAIN(SolidAccentsTest)
#include "tst_solid_accents.moc"
