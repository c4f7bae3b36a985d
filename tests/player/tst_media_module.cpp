#include "AppHarness.h"
#include "ColourBars.h"
#include "ShownApp.h"
#include "core/Elements.h"
#include "player/MediaModule.h"
#include "player/Player.h"
#include "player/RTMPPlayer.h"
#include "player/VideoPlayer.h"

#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

// The playback code that uses Qt Multimedia is a module of its own, loaded
// at the first playback: a start maps no media library, a missing module
// ends in the player's Error panel (never a crash), and once it is there the
// video plays. This suite links no media library itself.
class MediaModuleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    QString m_bars;
    QByteArray m_module;   // the build's module, as the support points at it

    // The media libraries mapped into this process now.
    static QStringList mediaLibraries()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return {QStringLiteral("(maps unreadable)")};
        static const QRegularExpression media(QStringLiteral("\\S*(libQt6Multimedia|libpulse|libgst|libnorvimedia)\\S*"));
        QStringList found;
        for (auto it = media.globalMatch(QString::fromLocal8Bit(maps.readAll())); it.hasNext();)
            found << it.next().captured(0);
        found.removeDuplicates();
        return found;
    }

    static QQuickItem *errorPanel(PlayerBase *player) { return Elements::find(player->item(), QStringLiteral("ERROR")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        m_bars = m_media.filePath(QStringLiteral("bars.mp4"));
        QVERIFY2(ColourBars::make(m_bars, 10), "ffmpeg could not make the colour bars");
        m_module = qgetenv(MediaModule::pathVariable);
        QVERIFY(QFile::exists(QString::fromLocal8Bit(m_module)));
    }

    // The app's executable does not ask for Qt Multimedia or the sound
    // server; neither does the app started in this process, up to its home.
    void startLoadsNoMediaStack()
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(NORVI_APP_PATH)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString needs = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(needs.contains(QLatin1String("libQt6Quick")), qPrintable(needs));
        QVERIFY2(!needs.contains(QLatin1String("Multimedia"), Qt::CaseInsensitive), qPrintable(needs));
        QVERIFY2(!needs.contains(QLatin1String("pulse"), Qt::CaseInsensitive), qPrintable(needs));

        AppHarness app(deadServerBase());
        QVERIFY(startShown(app, QSize(432, 768)));
        QVERIFY(!MediaModule::isLoaded());
        QCOMPARE(mediaLibraries(), QStringList());
    }

    // Without a module nothing can play: the video and the live channel each
    // show their Error panel and close as usual; the log says where it was
    // looked for.
    void missingModuleShowsTheErrorPanel()
    {
        const QString nowhere = m_media.filePath(QStringLiteral("no-such-module.so"));
        qputenv(MediaModule::pathVariable, nowhere.toLocal8Bit());
        auto restore = qScopeGuard([this] { qputenv(MediaModule::pathVariable, m_module); });
        AppHarness app(deadServerBase());
        QVERIFY(startShown(app, QSize(768, 432)));
        AppRoot &root = app.root();
        QVERIFY(QFile::copy(m_bars, app.dataDir() + QStringLiteral("/bars.mp4")));

        const QRegularExpression logged(QStringLiteral("no media module.*") + QRegularExpression::escape(nowhere));
        QTest::ignoreMessage(QtCriticalMsg, logged);
        root.player().PlayVideo(QStringLiteral("bars.mp4"));
        VideoPlayer *video = root.player().videoPlayer();
        QVERIFY(video);
        QTRY_COMPARE_WITH_TIMEOUT(video->state(), VideoPlayer::State::Error, 10000);
        QVERIFY(errorPanel(video)->isVisible());
        video->ClosePlayer(VideoPlayer::AfterClose::NoAdvert);
        QTRY_VERIFY(!root.player().videoPlayer());

        QTest::ignoreMessage(QtCriticalMsg, logged);
        root.player().LoadPazmur();
        RTMPPlayer *live = root.player().livePlayer();
        QVERIFY(live);
        QTRY_VERIFY_WITH_TIMEOUT(live->hasFailed(), 10000);
        QVERIFY(errorPanel(live)->isVisible());
        live->ClosePlayer();
        QTRY_VERIFY(!root.player().livePlayer());

        QVERIFY(!MediaModule::isLoaded());
        QCOMPARE(mediaLibraries(), QStringList());
    }

    // The first playback loads the module, and the video plays through it.
    void firstPlaybackLoadsTheModule()
    {
        AppHarness app(deadServerBase());
        QVERIFY(startShown(app, QSize(768, 432)));
        AppRoot &root = app.root();
        QVERIFY(QFile::copy(m_bars, app.dataDir() + QStringLiteral("/bars.mp4")));
        root.player().PlayVideo(QStringLiteral("bars.mp4"));
        VideoPlayer *video = root.player().videoPlayer();
        QVERIFY(video);
        QVERIFY(MediaModule::isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(video->streamTime() > 0.5, 30000);
        QCOMPARE(video->state(), VideoPlayer::State::Playing);
        const QStringList loaded = mediaLibraries().filter(QRegularExpression(QStringLiteral("libnorvimedia|libQt6Multimedia")));
        QVERIFY2(loaded.size() >= 2, qPrintable(loaded.join(QLatin1Char(' '))));
        video->ClosePlayer(VideoPlayer::AfterClose::NoAdvert);
        QTRY_VERIFY(!root.player().videoPlayer());
    }
};

QTEST_MAIN(MediaModuleTest)
#include "tst_media_module.moc"
