#include "../ui/AccessibleTree.h"
#include "../ui/ScreenChecks.h"
#include "ServiceSuite.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PurchaseCalls.h"
#include "core/Elements.h"
#include "core/FocusRing.h"
#include "core/KeyboardFocus.h"
#include "core/Overlays.h"
#include "player/Player.h"
#include "purchase/PurchasePrompt.h"
#include "social/AdvertBanner.h"
#include "social/AdvertRotator.h"
#include "social/Adverts.h"
#include "social/Banner.h"
#include "social/Social.h"
#include "platform/SystemBrowser.h"

#include <QtTest>

// An advert that opens a page, reached and pressed by keys alone wherever
// adverts show (the home's banner area, the details page, the purchase
// confirmation, the advert after a video): a stop of the Tab route with a
// ring in the frame, a link a screen reader names, opened by Return. Only
// the advert on top of its rotator is a stop, and the rotator holds still
// under the focus.
class AdvertKeysTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window(), k, modifiers); }
    QQuickItem *focused() { return window()->activeFocusItem(); }

    // The area of an advert place once it holds banners with pictures.
    AdvertRotator *openPlace(const QString &place)
    {
        AppRoot &app = root();
        if (place == QLatin1String("home"))
            return Elements::find<AdvertRotator>(app.element(QStringLiteral("View")), QStringLiteral("Slides"));
        if (place == QLatin1String("details")) {
            QSignalSpy shown(&app.catalogue(), &Catalogue::productShown);
            app.catalogue().LoadProduct(QStringLiteral("1"));
            if (!shown.wait(15000))
                return nullptr;
            return Elements::find<AdvertRotator>(app.element(QStringLiteral("Info")), QStringLiteral("adsContainer"));
        }
        if (place == QLatin1String("confirmation")) {
            const ServiceAnswer offer = *ServiceAnswer::parse(
                "<response><status>SUCCESS</status><caption>RENT One</caption><statusMessage>Rent One</statusMessage>"
                "<amount>N300.00</amount><fileDetails><file_mp4>1 MB</file_mp4><file_3gp>1 MB</file_3gp></fileDetails>"
                "</response>");
            app.catalogue().purchases().prompt().ShowPromptNew(offer.caption(), offer.statusMessage(), offer,
                                                               QStringLiteral("zarnel"), [](const QString &) {});
            return Elements::find<AdvertRotator>(app.element(Box::PromptBoxNew), QStringLiteral("adsContainer"));
        }
        app.player().requestFullscreenAds();
        return Elements::find<AdvertRotator>(app.element(Box::AdvertFullscreen), QStringLiteral("adsContainer"));
    }

    // The click address of a banner of either kind; empty when it opens
    // nothing.
    static QString clickUrlOf(QQuickItem *banner)
    {
        if (auto *advert = qobject_cast<AdvertBanner *>(banner))
            return advert->click_url;
        auto *home = qobject_cast<Banner *>(banner);
        return home && home->is_advert ? home->click_url : QString();
    }
    static bool opensNothing(QQuickItem *banner)
    {
        auto *home = qobject_cast<Banner *>(banner);
        return clickUrlOf(banner).isEmpty() && (!home || home->is_advert);
    }
    static bool pictureShown(QQuickItem *banner)
    {
        if (auto *advert = qobject_cast<AdvertBanner *>(banner))
            return advert->picture() != nullptr;
        auto *home = qobject_cast<Banner *>(banner);
        return home && home->picture();
    }

    // The stops of one whole lap of the Tab route that lie in area.
    QList<QQuickItem *> stopsInLap(QQuickItem *area)
    {
        QList<QQuickItem *> seen, inArea;
        for (int i = 0; i < 200; ++i) {
            key(Qt::Key_Tab);
            QQuickItem *now = focused();
            if (seen.contains(now))
                break;
            seen << now;
            if (now && area->isAncestorOf(now))
                inArea << now;
        }
        return inArea;
    }

    AccessibleTree::Node nodeOf(QQuickItem *item)
    {
        for (const AccessibleTree::Node &node : AccessibleTree::nodes(window()))
            if (node.item == item && !node.state.invisible)
                return node;
        return {};
    }

    // The ring's colour runs along the middle of the focused control's top
    // bar in the frame.
    void checkRingDrawn(const QString &name)
    {
        auto *ring = focused()->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY2(ring && ring->isVisible(), "the focused advert has no ring");
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("advert-keys-") + name);
        const QRectF edge = ScreenChecks::onWindow(ring) & QRectF(QPointF(0, 0), window()->size());
        const qreal bar = FocusRing::thickness * ScreenChecks::onWindow(ring).width() / ring->width();
        const QRect top = QRectF(edge.left() + bar, edge.top() + bar / 2, edge.width() - 2 * bar, 1).toRect();
        QVERIFY2(ScreenChecks::shareOf(frame, top, FocusRing::colour) > 0.5,
                 qPrintable(name + QStringLiteral(": no ring at the advert's edge")));
    }

private slots:
    void anAdvertThatOpensAPageIsAStopALinkAndOpensOnReturn_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QSize>("size");
        QTest::newRow("home banners") << "home" << QSize(432, 768);
        QTest::newRow("details page") << "details" << QSize(800, 1280);
        QTest::newRow("confirmation") << "confirmation" << QSize(432, 768);
        QTest::newRow("after a video") << "fullscreen" << QSize(432, 768);
    }
    void anAdvertThatOpensAPageIsAStopALinkAndOpensOnReturn()
    {
        QFETCH(QString, place);
        QFETCH(QSize, size);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        AppRoot &app = root();
        app.overlays().HideAlert();
        app.overlays().HideUpdateProfileModal();
        AdvertRotator *area = openPlace(place);
        QVERIFY(area && area->isVisible());
        QVERIFY(area->childItems().size() > 0);
        // The advert that opens a page on top, its picture shown.
        for (int turns = 0; turns < area->childItems().size() && clickUrlOf(area->top()).isEmpty(); ++turns)
            area->turn();
        QQuickItem *banner = area->top();
        const QString clickUrl = clickUrlOf(banner);
        QVERIFY(!clickUrl.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(banner), 10000);

        // One stop in the area: the advert on top, however many lie under it.
        const QList<QQuickItem *> stops = stopsInLap(area);
        QCOMPARE(stops.size(), 1);
        QVERIFY(banner == stops.first() || banner->isAncestorOf(stops.first()));
        for (int i = 0; i < 200 && focused() != stops.first(); ++i)
            key(Qt::Key_Tab);
        QCOMPARE(focused(), stops.first());

        const AccessibleTree::Node node = nodeOf(focused());
        QCOMPARE(node.role, QAccessible::Link);
        QCOMPARE(node.name, QStringLiteral("Advert: ") + QUrl(clickUrl).host());
        checkRingDrawn(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (QTest::currentTestFailed())
            return;

        // Return opens the advert's page once; so does a screen reader's press.
        key(Qt::Key_Return);
        QTRY_COMPARE(m_app->browser().opened.size(), 1);
        QCOMPARE(m_app->browser().opened.first(), QUrl(clickUrl));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(focused());
        QVERIFY(reader && reader->actionInterface());
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(m_app->browser().opened.size(), 2);
    }

    // An advert that opens nothing is a picture to a screen reader and no
    // stop of the route: the details page's advert without an address, and
    // a home banner advert without one.
    void anAdvertThatOpensNothingIsNoStop_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("details page") << "details";
        QTest::newRow("home banners") << "home";
    }
    void anAdvertThatOpensNothingIsNoStop()
    {
        QFETCH(QString, place);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(place == QLatin1String("home") ? QSize(432, 768) : QSize(800, 1280)));
        root().overlays().HideAlert();
        root().overlays().HideUpdateProfileModal();
        AdvertRotator *area = openPlace(place);
        QVERIFY(area && area->isVisible());
        if (place == QLatin1String("home")) {
            // The service's own advert banner, once more on top, without its address.
            Banner *advert = nullptr;
            for (Banner *each : Elements::findAll<Banner>(area))
                if (each->is_advert)
                    advert = each;
            QVERIFY(advert);
            auto *bare = qobject_cast<Banner *>(root().catalogue().createItem(QStringLiteral("HomeBanner.qml"), area));
            QVERIFY(bare);
            bare->is_advert = true;
            bare->advert_banner_url = advert->advert_banner_url;
            bare->show(root().ground(), root().catalogue(), root().social().adverts());
        }
        for (int turns = 0; turns < area->childItems().size() && !opensNothing(area->top()); ++turns)
            area->turn();
        QQuickItem *banner = area->top();
        QVERIFY(banner && opensNothing(banner));
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(banner), 10000);
        QCOMPARE(stopsInLap(area).size(), 0);
        QQuickItem *readable = qobject_cast<AdvertBanner *>(banner) ? banner : Elements::find(banner, QStringLiteral("tap"));
        const AccessibleTree::Node node = nodeOf(readable);
        QCOMPARE(node.role, QAccessible::Graphic);
        QCOMPARE(node.name, QStringLiteral("Advert"));
    }

    // The home's banners turn every few seconds; the one with the focus
    // holds still, and a turn made all the same carries the focus to the
    // banner it brings on top.
    void theFocusedBannerHoldsStillAndKeepsTheFocus()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        AppRoot &app = root();
        app.overlays().HideAlert();
        app.overlays().HideUpdateProfileModal();
        AdvertRotator *area = openPlace(QStringLiteral("home"));
        QVERIFY(area && area->childItems().size() > 1);
        const QList<QQuickItem *> stops = stopsInLap(area);
        QCOMPARE(stops.size(), 1);
        for (int i = 0; i < 200 && focused() != stops.first(); ++i)
            key(Qt::Key_Tab);
        QQuickItem *banner = area->top();
        QVERIFY(banner->isAncestorOf(focused()));

        area->tick();
        QCOMPARE(area->top(), banner);
        QVERIFY(banner->isAncestorOf(focused()));
        QCOMPARE(banner->opacity(), 1.0);

        area->turn();
        QVERIFY(area->top() != banner);
        QCOMPARE(banner->opacity(), 0.0);
        QVERIFY2(area->top()->isAncestorOf(focused()), "the focus stayed on the banner that turned away");

        // With the focus elsewhere, the banners turn again.
        key(Qt::Key_Tab);
        QVERIFY(!area->holdsFocus());
        QQuickItem *before = area->top();
        area->tick();
        QVERIFY(area->top() != before);
    }
};

QTEST_MAIN(AdvertKeysTest)
#include "tst_advert_keys.moc"
