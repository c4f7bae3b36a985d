/*
 * Checks the banner area at three levels: the rotator alone with bare items, the banners a started
 * app builds from the development service, and single banners opened directly against a running
 * app. Cases that need a catalogue start the service, start the harness on its base and wait for
 * home before reading elements. The tap cases use a dead server base, since they look only at the
 * harness's browser and the alert box. Every case builds its own objects, so no state passes
 * between them.
 */
#include "AppHarness.h"
#include "DevService.h"

#include "home/HomeFeed.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "social/AdvertRotator.h"
#include "social/Banner.h"
#include "social/Social.h"

#include <QtTest>

class BannersTest : public QObject
{
    Q_OBJECT
private slots:
    void rotatorBringsTheBottomChildToTheTop()
    {
        AdvertRotator rotator;
        // Declared after the rotator so that they are destroyed first and leave its child list;
        // otherwise the rotator would delete stack objects.
        QQuickItem a(&rotator), b(&rotator), c(&rotator);
        QCOMPARE(rotator.childItems(), (QList<QQuickItem *>{&a, &b, &c}));
        rotator.turn();
        // The first child is the bottom one, so a turn moves it to the end: a b c becomes b c a,
        // and three turns restore the start.
        QCOMPARE(rotator.childItems(), (QList<QQuickItem *>{&b, &c, &a}));
        rotator.turn();
        rotator.turn();
        QCOMPARE(rotator.childItems(), (QList<QQuickItem *>{&a, &b, &c}));
    }

    void rotatorTurnsOnlyOnceShown()
    {
        QQuickItem parent;
        // Hidden before the rotator exists, so the rotator is never effectively visible until the
        // parent is shown.
        parent.setVisible(false);
        auto *rotator = new AdvertRotator(&parent);
        QQuickItem a(rotator), b(rotator);
        QVERIFY(!rotator->isTurning());
        QCOMPARE(rotator->childItems().first(), &a);
        parent.setVisible(true);
        QVERIFY(rotator->isTurning());
        // The rotator turns by itself here, so the wait is one turn period plus two seconds of
        // slack.
        QTRY_COMPARE_WITH_TIMEOUT(rotator->childItems().first(), &b, AdvertRotator::turnMs + 2000);
    }

    void homeBannersFromTheService()
    {
        DevService service;
        AppHarness app(service.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::View);
        auto *slides = Elements::find<AdvertRotator>(root.element(QStringLiteral("View")), QStringLiteral("Slides"));
        QVERIFY(slides);
        const auto banners = Elements::findAll<Banner>(slides);
        QCOMPARE(banners.size(), root.catalogue().slides.size());
        QVERIFY(!banners.isEmpty());

        for (Banner *banner : banners) {
            const QString url = banner->pictureUrl(root.ground());
            // An advert carries its whole address; other banners join the session's BANNER prefix,
            // the artwork name and a fixed size.
            if (banner->is_advert)
                QCOMPARE(url, banner->advert_banner_url);
            else
                QCOMPARE(url, root.session().addresses().BANNER + banner->artwork + QStringLiteral("&w=660&h=300"));
        }
        // Showing the home feed again replaces the banners rather than adding to them.
        root.navigation().RefreshHomeView();
        QVERIFY(app.waitForHome());
        // With three slides, adding instead of replacing would leave six banners.
        QTRY_COMPARE(Elements::findAll<Banner>(slides).size(), root.catalogue().slides.size());
    }

    void tappingABanner_data()
    {
        QTest::addColumn<bool>("advert");
        QTest::addColumn<QString>("clickUrl");
        QTest::addColumn<bool>("opensBrowser");
        QTest::addColumn<bool>("noBrowser");
        QTest::newRow("advert with an address") << true << "http://ads.norvi.test/offer" << true << false;
        QTest::newRow("advert without an address") << true << "" << false << false;
        // The attempt is still recorded when the browser is missing, so this row expects both an
        // opened address and the alert.
        QTest::newRow("advert on a machine without a browser") << true << "http://ads.norvi.test/offer" << true << true;
    }
    void tappingABanner()
    {
        QFETCH(bool, advert);
        QFETCH(QString, clickUrl);
        QFETCH(bool, opensBrowser);
        QFETCH(bool, noBrowser);
        AppHarness app(deadServerBase());
        AppRoot &root = app.start();
        app.browser().missing = noBrowser;
        Banner banner;
        banner.is_advert = advert;
        banner.click_url = clickUrl;
        banner.open(root.catalogue(), root.social().adverts());
        QCOMPARE(app.browser().opened.size(), opensBrowser ? 1 : 0);
        if (opensBrowser)
            QCOMPARE(app.browser().opened.first(), QUrl(clickUrl));
        // Only a browser that is missing gets a word to the user.
        QCOMPARE(root.overlays().isShown(Box::AlertBox), noBrowser);
        if (noBrowser)
            QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("No Web Browser"));
    }

    void aMovieBannerOpensItsDetails()
    {
        DevService service;
        AppHarness app(service.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        Banner banner;
        // Only the type is set, so it alone must lead to the details screen.
        banner.type = QStringLiteral("1");
        banner.open(root.catalogue(), root.social().adverts());
        QTRY_COMPARE_WITH_TIMEOUT(root.navigation().current(), Screen::Info, 10000);
        QVERIFY(root.catalogue().MOVIE_INFO);
    }
};

QTEST_MAIN(BannersTest)
#include "tst_banners.moc"
