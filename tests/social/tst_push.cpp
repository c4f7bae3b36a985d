/*
 * Drives notifications from end to end: a form posted to the development service's push control
 * travels over the push channel to the app, which opens a box, and a click there leads to the
 * details page or the video player. One service and one app on a shown window are started once and
 * shared by the cases, so the cleanup after each case must leave no box, player or overlay behind.
 * Boxes, pictures and screens arrive asynchronously and are therefore polled with timeouts. The
 * last two cases stand apart, one with its own app and the other with its own service.
 */
#include "ServiceSuite.h"
#include "ScreenCheck.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "platform/DevChannelPush.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "social/PushNotifications.h"
#include "social/Social.h"

#include <QQuickWindow>
#include <QtTest>

namespace {
using ScreenCheck::centreOf;
using Form = QList<QPair<QString, QString>>;
}

// Notifications sent through the development service's push control reach
// the app over the push channel and open their boxes; the boxes are driven
// with real clicks on a shown window.
class PushTest : public ServiceSuite
{
    Q_OBJECT


    bool click(QQuickItem *scope, const QString &name)
    {
        QQuickItem *item = Elements::find(scope, name);
        // Returning false leaves the failure to the caller's QVERIFY, which reports the step that
        // broke. A hidden item is refused because a click at its place would land on whatever is
        // drawn there.
        if (!item || !item->isVisible())
            return false;
        QTest::mouseClick(root().window(), Qt::LeftButton, {}, centreOf(item));
        return true;
    }

    QImage grab(const QString &name) { return ScreenCheck::grab(root().window(), name); }
    bool insideWindow(QQuickItem *item) { return ScreenCheck::insideWindow(root().window(), item); }

    void send(const Form &form)
    {
        // The service answers "ok" when an app is listening; the last case covers the other
        // answer.
        QCOMPARE(m_service->control(QStringLiteral("push"), form).trimmed(), QByteArray("ok"));
    }

    static Form advert()
    {
        // The picture address is missing here because it needs the running service's base, which a
        // static function cannot reach; callers append resized_file_url themselves.
        return {{"filename", "confirm-1.jpg"}, {"resolution", "500x100"}, {"click_url", ""}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        m_app = std::make_unique<AppHarness>(m_service->base());
        // Set before the app starts, so that the app comes up with the real channel. Without this
        // step the harness supplies a TestPushExtension, as the resume case relies on.
        m_app->platformSetup = [](Platform &platform) { platform.push = std::make_unique<DevChannelPush>(); };
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        AppRoot &app = m_app->root();
        // The cast holds only because the setup above installed this type.
        auto &push = static_cast<DevChannelPush &>(*app.platform().push);
        // A push sent before the channel listens would be refused, so no case may run until this
        // is true.
        QTRY_VERIFY_WITH_TIMEOUT(push.isListening(), 15000);
    }
    void cleanup()
    {
        // Cases may end with a box still open, and this loop closes it.
        for (const QString &box : {Box::PushNotificationAlert, Box::TamvorNotification, Box::OmbrelNotification,
                                   Box::AlertBox, Box::AdvertFullscreen})
            if (root().overlays().isShown(box))
                root().overlays().closeBox(box);
        // The player does not vanish at once, so its pointer is polled until null. The loop above
        // ran while the player still existed, so the fullscreen advert box is closed again
        // afterwards.
        if (VideoPlayer *player = root().player().videoPlayer()) {
            player->ClosePlayer();
            QTRY_VERIFY(!root().player().videoPlayer());
            root().overlays().closeBox(Box::AdvertFullscreen);
        }
        // Makes a leftover overlay fail in the case that left it, not in the next one.
        QVERIFY(!root().overlays().isOverlayShown());
    }

    void movieAndTrailerBoxesLeadToTheDetailsPage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("module");
        QTest::newRow("movie") << "movies" << "ZARNEL" << "movies";
        QTest::newRow("trailer") << "trailers" << "KELVAT" << "trailers";
        // Any type the app does not know takes the trailer path, so "podcast" expects the same
        // heading and module as "trailers".
        QTest::newRow("unknown kind is a trailer") << "podcast" << "KELVAT" << "trailers";
    }
    void movieAndTrailerBoxesLeadToTheDetailsPage()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, module);
        // The previous row ended on the details page. Without going home first, the wait for
        // Screen::Info below would pass before the click had done anything.
        root().navigation().RefreshHomeView();
        QVERIFY(m_app->waitForHome());
        send({{"id", "2"}, {"movie_type", type}, {"title", "Sample"}, {"artwork", "movie-2.jpg"},
              {"alert", "A new title is waiting for you on norvi."}});
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PushNotificationAlert), 10000);
        QQuickItem *box = root().element(Box::PushNotificationAlert);
        // This is the box's heading, chosen by the type; the "Sample" sent as title is not
        // expected here.
        QCOMPARE(Elements::text(box, QStringLiteral("title")), title);
        QCOMPARE(Elements::text(box, QStringLiteral("notification_message")),
                 QStringLiteral("A new title is waiting for you on norvi."));
        QCOMPARE(root().screenState().module(), module);
        QVERIFY(insideWindow(Elements::find(box, QStringLiteral("confirm"))));
        // The picture is added as a child of the frame some time after the box opens, hence the
        // polling.
        QTRY_VERIFY(!Elements::find(box, QStringLiteral("thumbImage"))->childItems().isEmpty());
        // Spaces in the row's name become hyphens, as in notification-unknown-kind-is-a-trailer.
        grab(QStringLiteral("notification-") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));

        QVERIFY(click(box, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(root().navigation().current(), Screen::Info, 10000);
        QVERIFY(root().catalogue().MOVIE_INFO);
        // Comparing with the id that was sent shows that it travelled from the payload into the
        // details request, not just that some details page opened.
        QCOMPARE(root().catalogue().MOVIE_INFO->text(QStringLiteral("movie/Movie/movie_id")), QStringLiteral("2"));
        QVERIFY(!root().overlays().isShown(Box::PushNotificationAlert));
    }

    // Each box says what it announces: the film's title in a movie box (with
    // no empty picture frame when the payload has no artwork), the alert text
    // in a music box, and an advert big enough to see in a clip box.
    void theBoxesSayWhatTheyAnnounce()
    {
        // The payload has no artwork, which is what the hidden thumbImage below depends on.
        send({{"id", "2"}, {"movie_type", "movies"}, {"title", "The Silent Harbour"}, {"alert", "New on norvi"}});
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PushNotificationAlert), 10000);
        QQuickItem *movieBox = root().element(Box::PushNotificationAlert);
        QQuickItem *movieTitle = Elements::find(movieBox, QStringLiteral("movieTitle"));
        QVERIFY(movieTitle);
        QCOMPARE(movieTitle->property("text").toString(), QStringLiteral("The Silent Harbour"));
        QVERIFY(movieTitle->isVisible() && insideWindow(movieTitle));
        QVERIFY(!Elements::isVisible(movieBox, QStringLiteral("thumbImage")));
        grab(QStringLiteral("notification-movie-without-artwork"));
        // Each box is closed before the next push, so the next one is judged alone.
        QVERIFY(click(movieBox, QStringLiteral("cancel")));
        QTRY_VERIFY(!root().overlays().isShown(Box::PushNotificationAlert));

        send({{"id", "5"}, {"movie_type", "music"}, {"title", "Sweet Love"}, {"alert", "Hot new video"}});
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::TamvorNotification), 10000);
        QQuickItem *musicBox = root().element(Box::TamvorNotification);
        QQuickItem *message = Elements::find(musicBox, QStringLiteral("notification_message"));
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), QStringLiteral("Hot new video"));
        QVERIFY(message->isVisible() && insideWindow(message));
        QVERIFY(insideWindow(Elements::find(musicBox, QStringLiteral("notificationDownload"))));
        // This one came without an advert: no empty advert area.
        QVERIFY(!Elements::isVisible(musicBox, QStringLiteral("advertSlides")));
        grab(QStringLiteral("notification-music-alert"));
        QVERIFY(click(musicBox, QStringLiteral("cancel")));
        QTRY_VERIFY(!root().overlays().isShown(Box::TamvorNotification));

        Form clip{{"id", "1"}, {"movie_type", "ombrel"}, {"title", "First"}, {"alert", "New"}};
        // Appending a Form joins its three pairs to the list; the next line adds a single pair.
        clip.append(advert());
        clip.append({"resized_file_url", m_service->base() + "image.php?src=files/adverts/confirm-1.jpg&w=500&h=100"});
        send(clip);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::OmbrelNotification), 10000);
        QQuickItem *clipBox = root().element(Box::OmbrelNotification);
        QQuickItem *slides = Elements::find(clipBox, QStringLiteral("advertSlides"));
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::find(slides, QStringLiteral("adsContainer"))->childItems().isEmpty(), 10000);
        // Mapping to the scene includes any scaling by parent items. A strip 100 high inside a
        // parent scaled by 0.5 measures 50 and fails the limit of 80.
        const QRectF shown = slides->mapRectToScene(QRectF(0, 0, slides->width(), slides->height()));
        QVERIFY2(shown.height() >= 80, qPrintable(QString::number(shown.height())));
        QVERIFY(insideWindow(slides));
        QVERIFY(insideWindow(Elements::find(clipBox, QStringLiteral("confirm"))));
        grab(QStringLiteral("notification-clip-advert"));
    }

    void aMovieBoxWithoutIdOpensNothing()
    {
        root().navigation().RefreshHomeView();
        QVERIFY(m_app->waitForHome());
        // With no id there is nothing to look up, so confirming must only close the box and leave
        // the home view in place.
        send({{"movie_type", "movies"}, {"alert", "Something new"}});
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PushNotificationAlert), 10000);
        QVERIFY(click(root().element(Box::PushNotificationAlert), QStringLiteral("confirm")));
        QTRY_VERIFY(!root().overlays().isShown(Box::PushNotificationAlert));
        QCOMPARE(root().navigation().current(), Screen::View);
        QVERIFY(!root().overlays().isOverlayShown());
    }

    void musicAndClipBoxesPlayTheirVideo_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("textName");
        // Each row names the box its type opens and the title element inside it, so one test body
        // serves both.
        QTest::newRow("music video") << "music" << Box::TamvorNotification << "musicTitle";
        QTest::newRow("clip") << "ombrel" << Box::OmbrelNotification << "ombrelTitle";
    }
    void musicAndClipBoxesPlayTheirVideo()
    {
        QFETCH(QString, type);
        QFETCH(QString, boxName);
        QFETCH(QString, textName);
        Form form{{"id", "1"}, {"movie_type", type}, {"title", "First"}, {"artwork", "a.jpg"}, {"alert", "New"}};
        form.append(advert());
        form.append({"resized_file_url", m_service->base() + "image.php?src=files/adverts/confirm-1.jpg&w=500&h=100"});
        send(form);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(boxName), 10000);
        QQuickItem *box = root().element(boxName);
        QVERIFY(!Elements::text(box, textName).isEmpty());
        QVERIFY(root().screenState().isShareVisible());
        // The caption is built from the payload's title, here "First".
        QVERIFY(root().screenState().share().messageCaption.startsWith(QStringLiteral("Check out First")));
        // The notification's advert is in the box.
        QQuickItem *slides = Elements::find(box, QStringLiteral("advertSlides"));
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::find(slides, QStringLiteral("adsContainer"))->childItems().isEmpty(), 10000);
        QVERIFY(insideWindow(slides));
        QVERIFY(insideWindow(Elements::find(box, QStringLiteral("confirm"))));
        grab(QStringLiteral("notification-") + type);

        QVERIFY(click(box, QStringLiteral("confirm")));
        // The player left running here is closed by cleanup.
        QTRY_VERIFY_WITH_TIMEOUT(root().player().videoPlayer() != nullptr, 10000);
        QVERIFY(!root().overlays().isShown(boxName));
    }

    void aRefusedDetailsRequestShowsOnlyAnAlert()
    {
        send({{"id", "999999"}, {"movie_type", "music"}, {"title", "Gone"}});
        // Waiting for the alert first gives the next two checks their meaning: by then the request
        // has been answered, so neither the music box nor the busy box may be showing.
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::AlertBox), 10000);
        QVERIFY(!root().overlays().isShown(Box::TamvorNotification));
        QVERIFY(!root().overlays().isShown(Box::Busy));
    }

    void aNotificationWhileABoxIsOpenRefillsItOnTop()
    {
        send({{"id", "1"}, {"movie_type", "movies"}, {"alert", "First"}});
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PushNotificationAlert), 10000);
        send({{"id", "3"}, {"movie_type", "movies"}, {"alert", "Second"}});
        // The box is already open, so isShown would be true at once; only the changed text tells
        // that the second push has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(root().element(Box::PushNotificationAlert),
                                                 QStringLiteral("notification_message")), QStringLiteral("Second"), 10000);
        QCOMPARE(root().overlays().topmostBox(), Box::PushNotificationAlert);
        // One Escape must clear everything. Had the second push stacked another box, an overlay
        // would still be shown.
        QTest::keyClick(root().window(), Qt::Key_Escape);
        QTRY_VERIFY(!root().overlays().isShown(Box::PushNotificationAlert));
        QVERIFY(!root().overlays().isOverlayShown());
    }

    void aResumedNotificationIsHandledLikeAForegroundOne()
    {
        // A separate app without the platform setup, so its push object is the TestPushExtension
        // that the cast below needs.
        AppHarness app(m_service->base());
        AppRoot &other = app.start();
        QVERIFY(app.waitForHome());
        auto &push = static_cast<TestPushExtension &>(*other.platform().push);
        push.resumeWith({{QStringLiteral("id"), QStringLiteral("4")}, {QStringLiteral("movie_type"), QStringLiteral("movies")}});
        // No polling: resumeWith calls straight into the app, and the movie box must be up when it
        // returns.
        QVERIFY(other.overlays().isShown(Box::PushNotificationAlert));
        QCOMPARE(other.social().push().notification_id, QStringLiteral("4"));
    }

    void theControlEndpointRefusesWhenNoAppListens()
    {
        // A second service is needed because the shared one already has an app listening. It is
        // checked to be running first, since a service that never started would not answer "ok"
        // either.
        DevService lonely;
        QVERIFY(lonely.isRunning());
        QVERIFY(lonely.control(QStringLiteral("push"), {{"id", "1"}}).trimmed() != QByteArray("ok"));
    }
};

QTEST_MAIN(PushTest)
#include "tst_push.moc"
