#pragma once

#include "ServiceSuite.h"
#include "ShownApp.h"
#include "SampleVideo.h"
#include "StreamedMovies.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/TapButton.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "platform/AppLifecycle.h"
#include "player/Player.h"
#include "player/PressPad.h"
#include "player/VideoPlayer.h"
#include "MediaOf.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <memory>

using State = VideoPlayer::State;

// The full-screen player in a whole app: real playback (GStreamer through Qt
// Multimedia, headless) of a short and a long MP4 from the storage directory
// and of the development service's sample over loopback HTTP. The player
// suites derive from it.
class PlaybackSuite : public ServiceSuite
{
    Q_OBJECT

protected:
    QTemporaryDir m_media;
    QString m_sample;   // 2 s
    QString m_longSample;   // 20 s, to seek in

    Player &player() { return root().player(); }
    VideoPlayer *video() { return player().videoPlayer(); }
    QQuickItem *bar() { return Elements::find(video()->item(), QStringLiteral("PlayBack")); }
    QQuickItem *part(const QString &name) { return Elements::find(video()->item(), name); }
    QString http(const QString &name) const { return m_service->base() + QStringLiteral("media/") + name; }

    void copySample(const QString &name)
    {
        QVERIFY(QFile::copy(m_sample, m_app->dataDir() + QLatin1Char('/') + name));
    }
    void seedMovie(const QString &productId)
    {
        QVERIFY(StreamedMovies::seed(m_app->dataDir() + QStringLiteral("/norviDB.db"), productId,
                                     QStringLiteral("stream-7.mp4"), http(QStringLiteral("sample.mp4"))));
    }
    int views(const QString &productId) { return StreamedMovies::views(root().downloads().database(), productId); }
    static void tap(QQuickItem *scope, const QString &name)
    {
        auto *button = Elements::find<TapButton>(scope, name);
        QVERIFY2(button, qPrintable(name));
        emit button->tapped();
    }
    static void press(QQuickItem *scope, const QString &name)
    {
        auto *pad = Elements::find<PressPad>(scope, name);
        QVERIFY2(pad, qPrintable(name));
        emit pad->pressed(QPointF());
    }
    // Waits until the stream is buffered (a seek during its preroll may be
    // dropped by the backend), then pauses at positionMs.
    void pauseAt(qint64 positionMs)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).mediaStatus(), QMediaPlayer::BufferedMedia, 15000);
        video()->PauseVideo();
        // A busy machine can still lose a seek: ask again until it lands.
        for (int attempt = 0; attempt < 10 && mediaOf(video()).position() != positionMs; ++attempt) {
            mediaOf(video()).setPosition(positionMs);
            if (QTest::qWaitFor([&] { return mediaOf(video()).position() == positionMs; }, 2000))
                break;
        }
        QCOMPARE(mediaOf(video()).position(), positionMs);
    }
    qint64 lengthMs() { return std::llround(video()->vDuration * 1000); }
    // Where a point of an element lies in the window, for real input events.
    static QPoint inWindow(QQuickItem *item, QPointF local) { return item->mapToScene(local).toPoint(); }
    static QPoint centreOf(QQuickItem *item)
    {
        return inWindow(item, QPointF(item->width() / 2, item->height() / 2));
    }
    QQuickWindow *window() { return root().window(); }
    // The long sample, playing and buffered, in a shown phone window.
    void playLongSample(const QString &name)
    {
        QVERIFY(QFile::copy(m_longSample, m_app->dataDir() + QLatin1Char('/') + name));
        player().PlayVideo(name);
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).mediaStatus(), QMediaPlayer::BufferedMedia, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
    }
    // Closing lets the player go at the next turn of the event loop.
    void closeWith(QQuickItem *scope, const QString &control)
    {
        tap(scope, control);
        QVERIFY(!root().screenState().isPlayback());
        QTRY_VERIFY(!video());
    }

protected slots:
    void initTestCase()
    {
        QVERIFY(startService());
        QVERIFY(m_media.isValid());
        m_sample = m_media.filePath(QStringLiteral("sample.mp4"));
        QVERIFY2(makeSampleVideo(m_sample, 2), "ffmpeg could not make the sample video");
        m_longSample = m_media.filePath(QStringLiteral("long.mp4"));
        QVERIFY2(makeSampleVideo(m_longSample, 20), "ffmpeg could not make the long sample video");
        QCOMPARE(m_service->get(QStringLiteral("media/sample.mp4")).httpStatus, 200);
    }
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
    }
};
