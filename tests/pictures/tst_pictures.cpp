#include "TestEnv.h"
#include "core/Elements.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/TilePicture.h"
#include "widgets/ScrollUI.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Tile pictures in a scrolling list shown in a window: decoded at the size
// they are drawn at while near the list's window, dropped when they leave it
// or the list is hidden.
class PicturesTest : public QObject
{
    Q_OBJECT

    static constexpr int tileCount = 60;
    static constexpr qreal rowPitch = 270;

    TestEnv m_env;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    ScrollUI *m_list = nullptr;
    QList<TilePicture *> m_pictures;

    QString pictureFile(int n) const { return m_env.file(QStringLiteral("tile-%1.png").arg(n)); }
    static QRgb colourOf(int n) { return QColor::fromHsv((n * 47) % 360, 200, 220).rgb(); }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // Pictures twice the size they are drawn at, one flat colour each.
        for (int n = 0; n < tileCount; ++n) {
            QImage image(300, 450, QImage::Format_RGB32);
            image.fill(colourOf(n));
            QVERIFY(image.save(pictureFile(n)));
        }
    }

    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(768, 1024);
        QQmlComponent grid(&m_engine, QUrl(QStringLiteral("qrc:/Norvi/TileGrid.qml")));
        m_list = qobject_cast<ScrollUI *>(grid.create());
        QVERIFY2(m_list, qPrintable(grid.errorString()));
        m_list->setParentItem(m_window->contentItem());
        m_list->setScrollHeight(900);
        QQuickItem *content = m_list->container();
        m_pictures.clear();
        for (int n = 0; n < tileCount; ++n) {
            auto *tile = new QQuickItem(content);
            tile->setPosition(QPointF((n % 4) * 163, (n / 4) * rowPitch));
            tile->setSize(QSizeF(150, 225));
            auto *picture = new TilePicture(tile);
            picture->setSize(tile->size());
            picture->setSource(pictureFile(n));
            m_pictures.append(picture);
        }
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_pictures.clear();
        // The grid hangs in the window's scene but has no owner object.
        delete m_list;
        m_list = nullptr;
        m_window.reset();
    }

    void onlyPicturesNearTheWindowAreDecodedAtTheirDrawnSize()
    {
        // Rows 0-3 are in the 900-high window, the band reaches one window
        // further (rows 4-6); row 10 and beyond are far below.
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded() && m_pictures.at(15)->isDecoded(), 10000);
        for (int n = 40; n < tileCount; ++n)
            QVERIFY2(!m_pictures.at(n)->isDecoded(), qPrintable(QString::number(n)));
        QCOMPARE(m_pictures.at(0)->pictureSize(), QSize(300, 450));
        // What the window grabs is the picture itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->grabWindow().pixel(75, 110), colourOf(0), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->grabWindow().pixel(163 + 75, 270 + 110), colourOf(5), 10000);
    }

    void scrollingAwayReleasesAndScrollingToDecodes()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded(), 10000);
        // Down to rows 12-14: the first rows are more than a window above.
        m_list->container()->setY(-12 * rowPitch);
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(4 * 13)->isDecoded(), 10000);
        QVERIFY(!m_pictures.at(0)->isDecoded());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->grabWindow().pixel(75, 110), colourOf(48), 10000);
        m_list->container()->setY(0);
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded(), 10000);
        QVERIFY(!m_pictures.at(4 * 13)->isDecoded());
    }

    void aHiddenListHoldsNoPictures()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded(), 10000);
        m_list->setVisible(false);
        for (TilePicture *picture : std::as_const(m_pictures))
            QVERIFY(!picture->isDecoded());
        m_list->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded(), 10000);
        // Nor does a picture that is not a picture.
        QFile junk(m_env.file(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a picture") > 0);
        junk.close();
        TilePicture bad(m_list->container());
        bad.setSize(QSizeF(150, 225));
        bad.setSource(junk.fileName());
        QTRY_VERIFY_WITH_TIMEOUT(!bad.hasImage(), 10000);
        QVERIFY(!bad.isDecoded());
    }

    // The tile's ring stays until its picture is drawn, so whoever waits for
    // the rings to go sees the pictures; a tile far below has nothing to
    // wait for and loses its ring at once.
    void theRingGoesWhenThePictureIsThere()
    {
        auto makeTile = [&](int row) {
            auto *tile = new QQuickItem(m_list->container());
            tile->setPosition(QPointF(0, row * rowPitch));
            tile->setSize(QSizeF(150, 225));
            auto *mask = new QQuickItem(tile);
            mask->setObjectName(QStringLiteral("Mask"));
            mask->setSize(tile->size());
            auto *ring = new QQuickItem(tile);
            ring->setObjectName(QStringLiteral("ring"));
            return tile;
        };
        QQuickItem *near = makeTile(1);
        QQuickItem *far = makeTile(40);
        auto *nearLoader = new PhotoCacher(near, nullptr, m_env.dataDir());
        nearLoader->image = QFileInfo(pictureFile(3)).fileName();
        auto *farLoader = new PhotoCacher(far, nullptr, m_env.dataDir());
        farLoader->image = QFileInfo(pictureFile(4)).fileName();
        nearLoader->start();
        farLoader->start();
        QVERIFY(Elements::isVisible(near, QStringLiteral("ring")));
        QVERIFY(!Elements::isVisible(far, QStringLiteral("ring")));
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::isVisible(near, QStringLiteral("ring")), 10000);
        QVERIFY(nearLoader->picture()->isDecoded());
        QVERIFY(!farLoader->picture()->isDecoded());
    }

    void decodedAtTheSizeItIsDrawnAt()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_pictures.at(0)->isDecoded(), 10000);
        // 300 x 450 drawn at 150 x 225: decoded at half size, not at full.
        const QImage drawn = m_pictures.at(0)->decodedImage();
        QCOMPARE(drawn.size(), QSize(150, 225) * m_window->effectiveDevicePixelRatio());
    }
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
