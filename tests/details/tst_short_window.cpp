#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QWheelEvent>
#include <QtTest>

using namespace ScreenChecks;

// A phone held sideways (768 x 432): the details page is taller than the
// window, so it scrolls by wheel and by drag until its offers are in reach,
// and the purchase prompt they open fits inside the window, title and Cancel
// included. Real wheel turns, drags and taps on a shown window against the
// development service; what fits is read from the items and the kept frames.
class ShortWindowTest : public ServiceSuite
{
    Q_OBJECT

    quint64 m_wheelTime = 0;

    QQuickWindow *window() { return root().window(); }
    QQuickItem *page() { return root().element(Screens::label(Screen::Info)); }
    QQuickItem *scroller() { return Elements::find(page(), QStringLiteral("DetailsScroller")); }
    QImage grab(const QString &name) { return keptFrame(window(), QStringLiteral("short-") + name); }
    bool inWindow(QQuickItem *item) { return item && QRectF(QPointF(0, 0), window()->size()).contains(onWindow(item)); }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY2(inWindow(item), "the control lies inside the window");
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(item).center().toPoint());
    }
    // The first Home tile, a movie with offers, opened upright; then the
    // phone is turned.
    void openHomeMovieAndTurn()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
        const QList<TileBox *> tiles = Elements::findAll<TileBox>(root().catalogue().grid(Screen::View)->container());
        QVERIFY(!tiles.isEmpty());
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        tap(tiles.first());
        QVERIFY(product.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
        window()->resize(768, 432);
        QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 432, 10000);
    }
    void turnWheel(QPoint at)
    {
        QWheelEvent turn(at, window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // Each turn a moment after the one before, as a hand turns a wheel.
        m_wheelTime += 250;
        turn.setTimestamp(m_wheelTime);
        QCoreApplication::sendEvent(window(), &turn);
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window(), from + (to - from) * step / 8, 30);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to, 30);
    }

private slots:
    void theDetailsPageScrollsToItsOffersAndThePromptFits_data()
    {
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("drag") << false;
    }
    void theDetailsPageScrollsToItsOffersAndThePromptFits()
    {
        QFETCH(bool, byWheel);
        openHomeMovieAndTurn();
        QQuickItem *rent = Elements::find(page(), QStringLiteral("rent"));
        QVERIFY(rent && rent->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(picturesShown(window(), page()), 15000);
        const QImage top = grab(QStringLiteral("details-top"));
        QVERIFY2(!inWindow(rent), "the offers start below the window's edge");

        // Over the synopsis, beside every button.
        QQuickItem *synopsis = Elements::find(page(), QStringLiteral("Synopsis"));
        QVERIFY(inWindow(synopsis));
        const QPoint over = onWindow(synopsis).center().toPoint();
        for (int attempt = 0; attempt < 30 && !inWindow(rent); ++attempt) {
            if (byWheel)
                turnWheel(over);
            else
                drag(QPoint(over.x(), window()->height() - 40), QPoint(over.x(), window()->height() - 190));
            QTRY_VERIFY_WITH_TIMEOUT(!scroller()->property("moving").toBool(), 10000);
        }
        QVERIFY2(inWindow(rent), "the page scrolled its offers into the window");
        QVERIFY2(grab(QStringLiteral("details-scrolled-") + QTest::currentDataTag()) != top, "the frame shows the page moved");
        const qreal scrolled = scroller()->property("contentY").toReal();
        QVERIFY(scrolled > 0);

        // A drag that began on the page never counts as a tap on a button.
        QVERIFY(!root().overlays().isShown(Box::PromptBoxNew));

        QSignalSpy shown(root().element(Box::PromptBoxNew), &QQuickItem::visibleChanged);
        tap(rent);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBoxNew) && !root().overlays().isShown(Box::Busy),
                                 15000);
        QQuickItem *prompt = root().element(Box::PromptBoxNew);
        QTRY_VERIFY_WITH_TIMEOUT(inWindow(prompt), 5000);
        for (const char *part : {"title", "cancel", "BtnMp4"})
            QVERIFY2(inWindow(Elements::find(prompt, QString::fromLatin1(part))), part);
        QVERIFY(prompt->scale() < 1);
        const QImage framed = grab(QStringLiteral("prompt-") + QTest::currentDataTag());
        // The window's top and bottom rows show the dimmed page, not the prompt's face.
        const QRectF drawn = onWindow(prompt);
        QVERIFY(drawn.top() > 2 && drawn.bottom() < window()->height() - 2);
        Q_UNUSED(framed);

        tap(Elements::find(prompt, QStringLiteral("cancel")));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::PromptBoxNew), 5000);
        // Where the user scrolled to stays.
        QCOMPARE(scroller()->property("contentY").toReal(), scrolled);
    }

    // Scrolled down to "More like this", a tap on a related title opens it,
    // once; a wheel turn over the related titles moves the page.
    void aRelatedTitleAtThePageBottomOpensOnce()
    {
        openHomeMovieAndTurn();
        ScrollUI *related = Elements::find<ScrollUI>(page(), QStringLiteral("ScrollUI"));
        QVERIFY(related);
        QVERIFY(!related->allowScroll());
        const QList<TileBox *> tiles = Elements::findAll<TileBox>(related->container());
        QVERIFY(!tiles.isEmpty());
        QQuickItem *synopsis = Elements::find(page(), QStringLiteral("Synopsis"));
        const QPoint over = onWindow(synopsis).center().toPoint();
        for (int attempt = 0; attempt < 40 && !inWindow(tiles.first()); ++attempt) {
            // Over the related titles once they show, over the synopsis before.
            const QRectF list = onWindow(related).intersected(QRectF(QPointF(0, 0), window()->size()));
            turnWheel(list.height() > 40 ? list.center().toPoint() : over);
            QTRY_VERIFY_WITH_TIMEOUT(!scroller()->property("moving").toBool(), 10000);
        }
        QVERIFY2(inWindow(tiles.first()), "the first related title came whole into the window");
        QCOMPARE(related->container()->y(), 0.0);
        grab(QStringLiteral("details-related"));
        const QString firstTitle = Elements::text(page(), QStringLiteral("Title"));
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        tap(tiles.first());
        QVERIFY(product.wait(15000));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QCOMPARE(product.size(), 1);
        QVERIFY(Elements::text(page(), QStringLiteral("Title")) != firstTitle);
        // The new page starts at its top.
        QCOMPARE(scroller()->property("contentY").toReal(), 0.0);
    }

    // Turning the phone back upright puts the page back at its top, where it
    // fits whole and does not move.
    void uprightAgainThePageFitsAndStands()
    {
        openHomeMovieAndTurn();
        QQuickItem *synopsis = Elements::find(page(), QStringLiteral("Synopsis"));
        for (int notch = 0; notch < 5; ++notch)
            turnWheel(onWindow(synopsis).center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(scroller()->property("contentY").toReal() > 0, 10000);
        window()->resize(432, 768);
        QTRY_VERIFY_WITH_TIMEOUT(root().scaling().SH > 1000, 10000);
        QCOMPARE(scroller()->property("contentY").toReal(), 0.0);
        QVERIFY(!scroller()->property("interactive").toBool());
        QVERIFY(inWindow(Elements::find(page(), QStringLiteral("rent"))));
        grab(QStringLiteral("details-upright"));
    }
};

QTEST_MAIN(ShortWindowTest)
#include "tst_short_window.moc"
