#include "AppHarness.h"
#include "ColourBars.h"
#include "app/Elements.h"
#include "app/Scaling.h"
#include "app/TapButton.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"

#include <QQuickWindow>
#include <QVideoSink>
#include <QtTest>

// What reaches the screen while a video plays: the grabbed frame of the
// window shows the video's colour bars in the player, in each window shape.
class PictureTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    QString m_bars;

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        m_bars = m_media.filePath(QStringLiteral("bars.mp4"));
        QVERIFY2(ColourBars::make(m_bars, 30), "ffmpeg could not make the colour bars");
    }

    void showsThePicture_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("window");
        QTest::newRow("phone") << "Android" << QSize(432, 768);
        QTest::newRow("phone in landscape") << "Android" << QSize(768, 432);
        QTest::newRow("desktop") << "Desktop" << QSize(1280, 800);
    }
    void showsThePicture()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, window);
        AppHarness app(deadServerBase(), platform);
        AppRoot &root = app.start();
        root.window()->resize(window);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(app.waitForHome());
        QVERIFY(QFile::copy(m_bars, app.dataDir() + QStringLiteral("/bars.mp4")));

        root.player().PlayVideo(QStringLiteral("bars.mp4"));
        VideoPlayer *video = root.player().videoPlayer();
        QVERIFY(video);
        QTRY_COMPARE_WITH_TIMEOUT(video->stream().playbackState(), QMediaPlayer::PlayingState, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(video->stream().position() > 500, 15000);
        QTest::qWait(500);
        const QImage frame = root.window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/player-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        // Each bar fills its third of the picture's place on the screen,
        // above the control bar.
        QQuickItem *picture = Elements::find(video->item(), QStringLiteral("video"));
        QVERIFY(picture);
        const qreal scale = frame.width() / qreal(root.window()->width());
        const QRectF place = picture->mapRectToScene(picture->boundingRect());
        const QRectF bar = Elements::find(video->item(), QStringLiteral("PlayBack"))->mapRectToScene(QRectF(0, -30, 768, 80));
        QVERIFY(place.width() > root.window()->width() * 0.9);
        for (int index = 0; index < 3; ++index) {
            QRectF third(place.x() + place.width() * index / 3, place.y(), place.width() / 3, place.height());
            third.setBottom(std::min(third.bottom(), bar.top()));
            const QRect pixels = QRectF(third.topLeft() * scale, third.size() * scale).toRect().adjusted(12, 12, -12, -12);
            const double found = ColourBars::share(frame, pixels, ColourBars::colours().at(index));
            QVERIFY2(found > 0.9, qPrintable(QStringLiteral("bar %1 covers %2 of its place").arg(index).arg(found)));
        }
        // Closing takes the picture away with the player.
        auto *close = Elements::find<TapButton>(Elements::find(video->item(), QStringLiteral("PlayBack")), QStringLiteral("closeBtn"));
        QVERIFY(close);
        emit close->tapped();
        QTRY_VERIFY(!root.player().videoPlayer());
    }
};

QTEST_MAIN(PictureTest)
#include "tst_picture.moc"
