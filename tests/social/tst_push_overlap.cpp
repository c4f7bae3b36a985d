#include "ServiceSuite.h"
#include "SampleVideo.h"
#include "ScreenCheck.h"
#include "app/AppRoot.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "platform/DevChannelPush.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "MediaOf.h"
#include "social/PushNotifications.h"
#include "social/Social.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

using Form = QList<QPair<QString, QString>>;
using State = VideoPlayer::State;

// Notifications that arrive while something else is on screen, on a shown
// phone window with real taps and keys: over a prompt they wait their turn,
// over a playing video they pause it, and a box's action that leads away
// closes the player first, with no full-screen advert after it.
class PushOverlapTest : public ServiceSuite
{
    Q_OBJECT

    QTemporaryDir m_media;

    Overlays &overlays() { return root().overlays(); }
    QQuickWindow *window() { return root().window(); }
    VideoPlayer *video() { return root().player().videoPlayer(); }

    bool click(QQuickItem *scope, const QString &name)
    {
        QQuickItem *item = Elements::find(scope, name);
        if (!item || !item->isVisible() || !ScreenCheck::insideWindow(window(), item))
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenCheck::centreOf(item));
        return true;
    }
    void send(const Form &form)
    {
        QCOMPARE(m_service->control(QStringLiteral("push"), form).trimmed(), QByteArray("ok"));
    }
    // Sends and waits until the app has received the notification (the
    // control call may already have run the event loop past it).
    void sendAndSettle(const Form &form)
    {
        QSignalSpy received(root().platform().push.get(), &PushExtension::notificationReceived);
        send(form);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    }
    // A 20 s video playing from the storage directory.
    void playLongVideo()
    {
        const QString name = QStringLiteral("long-%1.mp4").arg(QRandomGenerator::global()->generate());
        QVERIFY(QFile::copy(m_media.filePath(QStringLiteral("long.mp4")), m_app->dataDir() + QLatin1Char('/') + name));
        root().player().PlayVideo(name);
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        QVERIFY(video()->videoIsPlaying);
    }
    QImage grab(const QString &name) { return ScreenCheck::grab(window(), name); }
    // The full-screen advert is shown and lies inside the window.
    bool advertOnScreen()
    {
        QQuickItem *advert = root().peek(Box::AdvertFullscreen);
        return advert && advert->isVisible() && overlays().isShown(Box::AdvertFullscreen)
               && ScreenCheck::insideWindow(window(), advert);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        QVERIFY2(makeSampleVideo(m_media.filePath(QStringLiteral("long.mp4")), 20), "ffmpeg could not make the video");
        QVERIFY(startService());
    }
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        m_app->platformSetup = [](Platform &platform) { platform.push = std::make_unique<DevChannelPush>(); };
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        auto &push = static_cast<DevChannelPush &>(*root().platform().push);
        QTRY_VERIFY_WITH_TIMEOUT(push.isListening(), 15000);
    }

    // A clip notification over an open prompt waits; the prompt stays on
    // top and usable; once it closes the notification shows on its own
    // dimmed backdrop, and its Play plays.
    void aNotificationWaitsForAnOpenPrompt_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("close");
        QTest::newRow("purchase prompt, Cancel") << Box::PromptBoxNew << "cancel";
        QTest::newRow("exit question, back key") << Box::PromptBox << "";
    }
    void aNotificationWaitsForAnOpenPrompt()
    {
        QFETCH(QString, prompt);
        QFETCH(QString, close);
        if (prompt == Box::PromptBoxNew) {
            root().screenState().setModule(QStringLiteral("movies"));
            QSignalSpy shown(&root().catalogue(), &Catalogue::productShown);
            root().catalogue().LoadProduct(QStringLiteral("1"));
            QVERIFY(shown.wait(15000));
            QVERIFY(click(root().element(QStringLiteral("Info_131")), QStringLiteral("rent")));
        } else {
            QTest::keyClick(window(), Qt::Key_Escape);
        }
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(prompt), 15000);

        sendAndSettle({{"id", "1"}, {"movie_type", "ombrel"}, {"title", "First"}, {"alert", "New"}});
        QCOMPARE(root().social().push().waitingCount(), 1);
        QVERIFY(!overlays().isShown(Box::OmbrelNotification));
        QCOMPARE(overlays().topmostBox(), prompt);
        grab(QStringLiteral("push-waits-") + prompt);

        // The prompt still answers: closing it lets the notification show.
        if (close.isEmpty())
            QTest::keyClick(window(), Qt::Key_Escape);
        else
            QVERIFY(click(root().element(prompt), close));
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::OmbrelNotification), 15000);
        QVERIFY(!overlays().isShown(prompt));
        QCOMPARE(overlays().topmostBox(), Box::OmbrelNotification);
        QCOMPARE(root().social().push().waitingCount(), 0);
        // Its own backdrop: the overlay lies under it, over the screen.
        QVERIFY(overlays().isOverlayShown());
        QQuickItem *box = root().element(Box::OmbrelNotification);
        QQuickItem *scrim = root().element(Box::Overlay);
        QVERIFY(box->z() > scrim->z());
        const QRectF dimmed = scrim->mapRectToScene(QRectF(0, 0, scrim->width(), scrim->height()));
        QVERIFY2(dimmed.adjusted(-1, -1, 1, 1).contains(QRectF(QPointF(0, 0), window()->size())),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dimmed.x()).arg(dimmed.y()).arg(dimmed.width()).arg(dimmed.height())));
        QVERIFY(ScreenCheck::insideWindow(window(), Elements::find(box, QStringLiteral("confirm"))));
        grab(QStringLiteral("push-after-") + prompt);

        QVERIFY(click(box, QStringLiteral("confirm")));
        QTRY_VERIFY_WITH_TIMEOUT(video() != nullptr, 10000);
        QVERIFY(!overlays().isShown(Box::OmbrelNotification));
        // The clip plays: its stream has opened and reads its length.
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(video()->videoIsPlaying, 15000);
    }

    // Several notifications over a prompt show one after another, the
    // latest few kept.
    void waitingNotificationsShowInTurn()
    {
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PromptBox), 5000);
        for (int n = 1; n <= PushNotifications::maxWaiting + 1; ++n)
            sendAndSettle({{"id", QString::number(n)}, {"movie_type", "movies"}, {"title", QStringLiteral("T%1").arg(n)}});
        QCOMPARE(root().social().push().waitingCount(), PushNotifications::maxWaiting);
        QVERIFY(!overlays().isShown(Box::PushNotificationAlert));

        QVERIFY(click(root().element(Box::PromptBox), QStringLiteral("cancel")));
        QQuickItem *box = root().element(Box::PushNotificationAlert);
        // The oldest went; the others come in the order they arrived.
        for (int n = 2; n <= PushNotifications::maxWaiting + 1; ++n) {
            QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PushNotificationAlert)
                                         && Elements::text(box, QStringLiteral("movieTitle")) == QStringLiteral("T%1").arg(n),
                                     10000);
            QVERIFY(click(box, QStringLiteral("cancel")));
        }
        QTRY_VERIFY(!overlays().isShown(Box::PushNotificationAlert));
        QVERIFY(!overlays().isOverlayShown());
    }

    // Over a playing video the box pauses it; dismissing the box (its
    // cancel, or the back key) plays on.
    void aBoxOverAPlayingVideoPausesIt_data()
    {
        QTest::addColumn<bool>("byBackKey");
        QTest::newRow("cancel") << false;
        QTest::newRow("back key") << true;
    }
    void aBoxOverAPlayingVideoPausesIt()
    {
        QFETCH(bool, byBackKey);
        playLongVideo();
        send({{"id", "4"}, {"movie_type", "movies"}, {"title", "The Hidden Kingdom"}});
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PushNotificationAlert), 10000);
        QCOMPARE(video()->state(), State::Paused);
        QVERIFY(!video()->videoIsPlaying);
        QQuickItem *box = root().element(Box::PushNotificationAlert);
        QVERIFY(box->z() > root().player().container()->z());
        grab(QStringLiteral("push-over-player"));
        // A tap on the video beside the box does not play it under the box.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(window()->width() / 2, 40));
        QVERIFY(nextFrame(window()));
        QCOMPARE(video()->state(), State::Paused);
        QVERIFY(overlays().isShown(Box::PushNotificationAlert));

        if (byBackKey)
            QTest::keyClick(window(), Qt::Key_Escape);
        else
            QVERIFY(click(box, QStringLiteral("cancel")));
        QTRY_VERIFY(!overlays().isShown(Box::PushNotificationAlert));
        QVERIFY(root().screenState().isPlayback());
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Playing, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 10000);
    }

    // A video the user had paused stays paused after the box.
    void aVideoPausedByTheUserStaysPaused()
    {
        playLongVideo();
        video()->PauseVideo();
        send({{"id", "4"}, {"movie_type", "movies"}, {"title", "The Hidden Kingdom"}});
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PushNotificationAlert), 10000);
        QVERIFY(click(root().element(Box::PushNotificationAlert), QStringLiteral("cancel")));
        QTRY_VERIFY(!overlays().isShown(Box::PushNotificationAlert));
        QVERIFY(nextFrame(window()));
        QCOMPARE(video()->state(), State::Paused);
    }

    // "See details" during a video closes the player as its close control
    // does, and the film's page is what the user finds under the advert.
    void seeDetailsFromAVideoClosesThePlayerFirst()
    {
        playLongVideo();
        send({{"id", "4"}, {"movie_type", "movies"}, {"title", "The Hidden Kingdom"}});
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PushNotificationAlert), 10000);
        QSignalSpy shown(&root().catalogue(), &Catalogue::productShown);
        QVERIFY(click(root().element(Box::PushNotificationAlert), QStringLiteral("confirm")));

        QTRY_VERIFY(!video());
        QVERIFY(!root().screenState().isPlayback());
        QVERIFY(shown.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
        QCOMPARE(root().catalogue().MOVIE_INFO->text(QStringLiteral("movie/Movie/movie_id")), QStringLiteral("4"));
        // No full-screen advert follows: the notification's box carried
        // one, and the page is what the user sees.
        QVERIFY(nextFrame(window()));
        QVERIFY(!overlays().isShown(Box::AdvertFullscreen));
        QVERIFY(!advertOnScreen());
        QVERIFY(!overlays().isOverlayShown());
        QQuickItem *info = root().element(Screens::label(Screen::Info));
        QVERIFY(info->isVisible());
        grab(QStringLiteral("push-see-details-from-player"));
    }

    // A music notification's Download during a video closes the player and
    // shows the download prompt alone, with no full-screen advert under
    // it; once the prompt is cancelled nothing is left over the page.
    void downloadFromAVideoShowsThePromptAlone()
    {
        playLongVideo();
        send({{"id", "3"}, {"movie_type", "music"}, {"title", "Money Silent"}});
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::TamvorNotification), 10000);
        QVERIFY(click(root().element(Box::TamvorNotification), QStringLiteral("notificationDownload")));

        QTRY_VERIFY(!video());
        QVERIFY(!root().screenState().isPlayback());
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::PromptBoxNew), 15000);
        QVERIFY(nextFrame(window()));
        QVERIFY(!overlays().isShown(Box::AdvertFullscreen));
        QVERIFY(!advertOnScreen());
        QQuickItem *prompt = root().element(Box::PromptBoxNew);
        QVERIFY(ScreenCheck::insideWindow(window(), prompt));
        grab(QStringLiteral("push-download-from-player"));
        QVERIFY(click(prompt, QStringLiteral("cancel")));
        QTRY_VERIFY(!overlays().isShown(Box::PromptBoxNew));
        QVERIFY(!advertOnScreen());
        QTRY_VERIFY(!overlays().isOverlayShown());
    }

    // Closed by the user (the back key), the player still brings the
    // full-screen advert, on screen and whole.
    void anOrdinaryCloseKeepsTheAdvert()
    {
        playLongVideo();
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!video());
        QTRY_VERIFY(overlays().isShown(Box::AdvertFullscreen));
        QVERIFY(advertOnScreen());
        grab(QStringLiteral("player-closed-advert"));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!overlays().isShown(Box::AdvertFullscreen));
    }
};

QTEST_MAIN(PushOverlapTest)
#include "tst_push_overlap.moc"
