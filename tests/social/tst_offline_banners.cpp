#include "AppHarness.h"
#include "DevService.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/TilePicture.h"
#include "social/AdvertRotator.h"
#include "social/Banner.h"

#include <QDir>
#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// The home banner area on a start without network: the banners whose
// pictures were kept show them; when none was kept the area shows its
// neutral face instead of an empty box. Shown windows, the development
// service for the run before, the grabbed frames.
class OfflineBannersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }
    AdvertRotator *slides()
    {
        return Elements::find<AdvertRotator>(root().element(Screens::label(Screen::View)), QStringLiteral("Slides"));
    }
    QList<Banner *> banners() { return Elements::findAll<Banner>(slides()); }
    QImage area(const QImage &frame) { return frame.copy(onWindow(slides()).toAlignedRect().adjusted(4, 4, -4, -4)); }
    static int colours(const QImage &picture)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                seen.insert(picture.pixel(x, y));
        return int(seen.size());
    }
    static bool pictured(Banner *banner) { return banner->picture() && banner->picture()->isDecoded(); }
    bool allPictured()
    {
        const QList<Banner *> all = banners();
        return std::all_of(all.cbegin(), all.cend(), pictured);
    }
    bool noneShown()
    {
        const QList<Banner *> all = banners();
        return std::none_of(all.cbegin(), all.cend(), [](Banner *banner) { return banner->isVisible(); });
    }

    // A run with the service shows the home banners with their pictures.
    void runOnline()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        QCOMPARE(root().navigation().current(), Screen::View);
        QVERIFY(!banners().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(allPictured(), 20000);
        keptFrame(window(), QStringLiteral("banners-online"));
    }
    // The same storage started again with no network (the service gone, so
    // that advert pictures at its address fail too): the cached home, its
    // offline alert dismissed by a tap on OK.
    void startOffline()
    {
        m_app->stop();
        m_service.reset();
        m_app->setServerBase(deadServerBase());
        m_app->start();
        QVERIFY(m_app->showWindow(QSize(432, 768)));
        QVERIFY(m_app->waitForHome());
        QCOMPARE(root().navigation().current(), Screen::View);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::AlertBox), 10000);
        QQuickItem *ok = Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(ok).center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::AlertBox), 5000);
    }

private slots:
    void cleanup()
    {
        m_app.reset();
        m_service.reset();
    }

    void keptPicturesShowOffline()
    {
        runOnline();
        const int count = int(banners().size());
        startOffline();
        QCOMPARE(int(banners().size()), count);
        QTRY_VERIFY_WITH_TIMEOUT(allPictured(), 20000);
        for (Banner *banner : banners())
            QVERIFY(banner->isVisible());
        const QImage frame = keptFrame(window(), QStringLiteral("banners-offline-kept"));
        QVERIFY2(colours(area(frame)) > 20, "the area shows a picture");
        QVERIFY2(shareOf(area(frame), area(frame).rect(), QColor(0xff, 0x5a, 0x36)) < 0.005,
                 "the picture covers the area's face");
    }

    void withoutKeptPicturesTheAreaShowsItsFace()
    {
        runOnline();
        QDir storage(m_app->dataDir());
        const QStringList kept = storage.entryList({QStringLiteral("banner-*")}, QDir::Files);
        QVERIFY2(!kept.isEmpty(), "the online run kept the banner pictures");
        for (const QString &file : kept)
            QVERIFY(storage.remove(file));
        startOffline();
        QVERIFY(!banners().isEmpty());
        // Each banner hides once its fetch has failed.
        QTRY_VERIFY_WITH_TIMEOUT(noneShown(), 20000);
        QQuickItem *face = Elements::find(slides()->parentItem(), QStringLiteral("BannerPlaceholder"));
        QVERIFY(face && face->isVisible());
        const QImage frame = keptFrame(window(), QStringLiteral("banners-offline-none"));
        const QImage shown = area(frame);
        QVERIFY2(colours(shown) > 10, "not a flat grey box");
        QVERIFY2(shareOf(shown, shown.rect(), QColor(0xff, 0x5a, 0x36)) > 0.01, "the service's name is drawn");
        // A tap on the area opens nothing: no banner is there to take it.
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(slides()).center().toPoint());
        QVERIFY(nextFrame(window()));
        QCOMPARE(root().navigation().current(), Screen::View);
        QVERIFY(!root().overlays().isShown(Box::Busy));
    }

    // A kept picture that was damaged is fetched again, and kept whole.
    void aDamagedKeptPictureIsFetchedAgain()
    {
        runOnline();
        QDir storage(m_app->dataDir());
        const QStringList kept = storage.entryList({QStringLiteral("banner-*")}, QDir::Files);
        QVERIFY(!kept.isEmpty());
        for (const QString &name : kept) {
            QFile file(storage.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a picture");
        }
        m_app->stop();
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        QTRY_VERIFY_WITH_TIMEOUT(allPictured(), 20000);
        for (Banner *banner : banners())
            QVERIFY(banner->isVisible());
        for (const QString &name : kept)
            QTRY_VERIFY_WITH_TIMEOUT(!QImage(storage.filePath(name)).isNull(), 10000);
        const QImage frame = keptFrame(window(), QStringLiteral("banners-refetched"));
        QVERIFY2(colours(area(frame)) > 20, "the area shows a picture");
    }

    // The area turns past banners that have hidden.
    void theRotatorPassesOverHiddenBanners()
    {
        AdvertRotator rotator;
        QQuickItem a(&rotator), b(&rotator), c(&rotator);
        b.setVisible(false);
        rotator.turn();
        QCOMPARE(rotator.childItems().last(), &a);
        rotator.turn();
        // b was passed over: c came to the top.
        QCOMPARE(rotator.childItems().last(), &c);
        a.setVisible(false);
        c.setVisible(false);
        rotator.turn();
        QCOMPARE(rotator.childItems().size(), 3);
    }
};

QTEST_MAIN(OfflineBannersTest)
#include "tst_offline_banners.moc"
