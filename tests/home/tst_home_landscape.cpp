#include "ListScrolling.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

// Home on a phone held sideways (and upright, where it already fitted): the
// banner is drawn whole, not cropped, and the user scrolling the list with a
// finger to its end sees its last row of tiles and NEXT together, each whole.
class HomeLandscapeTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }

private slots:
    void initTestCase() { QVERIFY(startService()); }

    void theBannerAndEveryRowShowWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x360") << QSize(640, 360);
        QTest::newRow("768x432") << QSize(768, 432);
        QTest::newRow("360x640") << QSize(360, 640);
    }
    void theBannerAndEveryRowShowWhole()
    {
        QFETCH(QSize, size);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        root().overlays().HideAlert();
        QCOMPARE(root().navigation().current(), Screen::View);
        QQuickItem *home = root().element(Screens::label(Screen::View));
        QVERIFY(ScreenChecks::picturesShown(window(), home));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        ScreenChecks::keptFrame(window(), QStringLiteral("home-") + tag);
        const QRectF shown(QPointF(0, 0), window()->size());

        // The banner area is as wide for its height as a banner picture, and
        // the banner on show lies whole inside it, inside the window.
        QQuickItem *slides = Elements::find(home, QStringLiteral("Slides"));
        QVERIFY(slides && slides->isVisible());
        const QRectF area = ScreenChecks::onWindow(slides);
        QVERIFY2(shown.adjusted(-1, -1, 1, 1).contains(area), qPrintable(tag + ": the banner runs out of the window"));
        QVERIFY2(std::abs(area.width() / area.height() - 652.0 / 296.0) < 0.05,
                 qPrintable(tag + QStringLiteral(": the banner area is %1 x %2, cropping the picture").arg(area.width()).arg(area.height())));
        int banners = 0;
        for (QQuickItem *banner : slides->childItems()) {
            if (!banner->isVisible() || !banner->inherits("Banner"))
                continue;
            ++banners;
            QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(ScreenChecks::onWindow(banner)),
                     qPrintable(tag + ": a banner is cut by its area"));
        }
        QVERIFY(banners >= 1);

        // Scrolled to its end by the finger: the last row and NEXT whole in
        // the list's window, together.
        ScrollUI *list = root().catalogue().grid(Screen::View);
        QVERIFY(list);
        QVERIFY(ListScrolling::until(window(), list, [&] { return ListScrolling::atBottom(list); },
                                     ListScrolling::Scroll::Drag, false, 60));
        const QRectF listWindow = list->mapRectToScene(QRectF(0, 0, list->width(), list->scrollHeight())) & shown;
        QQuickItem *next = Elements::find(list->container(), QStringLiteral("NEXT"));
        QVERIFY(next && next->isVisible());
        const QList<TileBox *> tiles = ListScrolling::liveTiles<TileBox>(list);
        QVERIFY(!tiles.isEmpty());
        qreal lastRowY = 0;
        for (TileBox *tile : tiles)
            lastRowY = std::max(lastRowY, tile->y());
        ScreenChecks::keptFrame(window(), QStringLiteral("home-") + tag + QStringLiteral("-end"));
        const QRectF room = listWindow.adjusted(-1, -1, 1, 1);
        QVERIFY2(room.contains(ScreenChecks::onWindow(next)), qPrintable(tag + ": NEXT is not whole in the list's window"));
        for (TileBox *tile : tiles)
            if (tile->y() == lastRowY)
                QVERIFY2(room.contains(ScreenChecks::onWindow(tile)),
                         qPrintable(tag + QStringLiteral(": a tile of the last row lies at %1..%2, the list's window %3..%4")
                                              .arg(ScreenChecks::onWindow(tile).top()).arg(ScreenChecks::onWindow(tile).bottom())
                                              .arg(listWindow.top()).arg(listWindow.bottom())));
    }
};

QTEST_MAIN(HomeLandscapeTest)
#include "tst_home_landscape.moc"
