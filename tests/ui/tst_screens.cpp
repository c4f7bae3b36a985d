#include "AppHarness.h"
#include "DevService.h"

#include "app/Navigation.h"
#include "app/Scaling.h"
#include "catalogue/Catalogue.h"

#include <QQuickWindow>
#include <QtTest>

// Renders the main screens against the development service and checks that
// each draws real content. With NORVI_SCREENSHOT_DIR set, every frame is also
// saved there as a PNG, for a look by eye.
class ScreensTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;

    QImage grab(const QString &name)
    {
        QQuickWindow *window = m_app->root().window();
        QTest::qWait(300);
        QImage frame = window->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return frame;
    }
    // How many distinct colours a frame has: a blank or broken screen has few.
    static int colours(const QImage &frame)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                seen.insert(frame.pixel(x, y));
        return seen.size();
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &root = m_app->start();
        root.window()->resize(432, 768);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(m_app->waitForHome());
    }
    void cleanupTestCase()
    {
        m_app.reset();
        m_service.reset();
    }

    void home()
    {
        QCOMPARE(m_app->root().navigation().current(), Screen::View);
        QTest::qWait(1000);   // the pictures arrive
        QVERIFY(colours(grab(QStringLiteral("home"))) > 200);
    }

    void sections_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("movies") << "movies";
        QTest::newRow("trailers") << "trailers";
        QTest::newRow("ombrel") << "ombrel";
        QTest::newRow("datetime") << "datetime";
    }
    void sections()
    {
        QFETCH(QString, key);
        AppRoot &root = m_app->root();
        QSignalSpy shown(&root.catalogue(), &Catalogue::listShown);
        root.navigation().DoNavigateTo(key);
        QVERIFY(shown.wait(10000));
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        QTest::qWait(1000);
        QVERIFY(colours(grab(QStringLiteral("section-") + key)) > 200);
    }

    void details()
    {
        AppRoot &root = m_app->root();
        QSignalSpy shown(&root.catalogue(), &Catalogue::productShown);
        root.catalogue().LoadProduct(QStringLiteral("1"));
        QVERIFY(shown.wait(10000));
        QCOMPARE(root.navigation().current(), Screen::Info);
        QTest::qWait(1000);
        QVERIFY(colours(grab(QStringLiteral("details"))) > 100);
    }

    void offline()
    {
        m_app->root().navigation().gotoScreen(Screen::Offline);
        QVERIFY(colours(grab(QStringLiteral("offline"))) > 5);
    }
};

QTEST_MAIN(ScreensTest)
#include "tst_screens.moc"
