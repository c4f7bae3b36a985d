/*
 * Turns push payloads into boxes over the screen and carries out what the user picks there.
 * onNotification shows a payload, or queues it while another overlay is up. show() keeps its
 * fields in members, then opens a film's box at once or first asks the service for the details of
 * a clip or music video. putAdvert and the confirm actions read those members later, so they act
 * on the payload shown last. showWaiting moves the queue on when the screen is freed and, once it
 * is empty, resumes the video that was paused.
 */
#include "PushNotifications.h"

#include "AdvertRotator.h"
#include "Adverts.h"
#include "api/AnswerLimits.h"
#include "api/Endpoints.h"
#include "home/HomeFeed.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/PurchaseCalls.h"
#include "catalogue/TilePicture.h"
#include "player/Player.h"
#include "player/RTMPPlayer.h"
#include "player/VideoPlayer.h"
#include "platform/Platform.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPush, "norvi.push")

namespace {
// See StartPushNotificationService.
constexpr int settleAfterHomeMs = 750;
const QString pleaseWaitCapital = QStringLiteral("Please Wait");
// The boxes a new notification may replace. onNotification uses the list twice, to test whether
// the screen is free and to hide the box still up, so a new notification box has to be added here.
const QStringList notificationBoxes{Box::PushNotificationAlert, Box::TamvorNotification, Box::OmbrelNotification};
// A payload's texts are bounded like any answer's.
QString field(const QVariantMap &payload, const char *name)
{
    // A missing key gives an empty string, and a number becomes its text, so an id sent as 42 or
    // as "42" reads the same.
    return payload.value(QLatin1String(name)).toString().left(AnswerLimits::maxTextChars);
}
}

// Nothing is connected here: until wire() has run, notifications are not received and the queue
// does not move.
PushNotifications::PushNotifications(const Ground &ground, Catalogue &catalogue, HomeFeed &home, Player &player,
                                     Adverts &adverts, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_catalogue(catalogue)
    , m_home(home)
    , m_player(player)
    , m_adverts(adverts)
{
}

void PushNotifications::wire()
{
    Overlays &overlays = m_ground.overlays;
    // The download button is a second way out of the music box, beside its confirm action, so it
    // hides the box itself.
    m_ground.scene.whenBuilt({Box::TamvorNotification}, this, [this, &overlays] {
        Elements::onTap(m_ground.scene.element(Box::TamvorNotification), QStringLiteral("notificationDownload"), this,
                        [this, &overlays] {
                            overlays.HideNotificationBox(Box::TamvorNotification);
                            // The id is copied at the tap, so a notification that changes musicId
                            // later cannot change what is bought. leavePlayback also forgets the
                            // paused video before the queued showWaiting runs, which would
                            // otherwise resume it.
                            if (musicId > 0)
                                leavePlayback([this, id = musicId] { m_catalogue.purchases().TamvorConfirmation(id); });
                        });
    });
    // Queued: a box's confirm hides the box before it runs its action, which
    // may take the screen again (a wait, a player).
    connect(&overlays, &Overlays::overlayFreed, this, &PushNotifications::showWaiting, Qt::QueuedConnection);
    PushExtension *push = m_ground.platform.push.get();
    // A platform without a push layer stops here; the connections above this point do not depend
    // on one.
    if (!push)
        return;
    // A notification that arrives while the app runs and one that brought the user back to it are
    // handled alike.
    connect(push, &PushExtension::notificationReceived, this, &PushNotifications::onNotification);
    connect(push, &PushExtension::resumedFromNotification, this, &PushNotifications::onNotification);
    // The device token is only ever logged: nothing in the app sends it on.
    connect(push, &PushExtension::registered, this, [](const QString &token) {
        qCDebug(lcPush) << "push token registered:" << token;
    });
    connect(push, &PushExtension::registrationFailed, this, [](const QString &reason) {
        qCDebug(lcPush) << "push registration failed:" << reason;
    });
}

// Gives an address only in "local" mode with a plain http server; in other cases it is empty. The
// suffix is appended to the path as it stands: "/api/" becomes "/api/_push", while "/api" would
// become "/api_push".
QString PushNotifications::channelAddress() const
{
    if (m_ground.session.mode() != QLatin1String("local"))
        return {};
    QUrl channel(m_ground.config.serverBase());
    if (channel.scheme() != QLatin1String("http"))
        return {};
    channel.setScheme(QStringLiteral("ws"));
    channel.setPath(channel.path() + QStringLiteral("_push"));
    return channel.toString();
}

// Setting the push layer up costs the event thread milliseconds and the
// process about 5 MB (the development channel's WebSocket loads the TLS
// backend). It would compete with the home request, the home's first page
// and then the tile pictures that page fetches, so it waits until the first
// home answer (or its failure) has been handled, the frame that shows it is
// on screen, and a moment more has passed for those pictures. A notification
// sent meanwhile waits in the push service.
void PushNotifications::StartPushNotificationService()
{
    PushExtension *push = m_ground.platform.push.get();
    // The pending flag makes a second call before setUp() harmless; without it each call would add
    // its own connection and start the layer again.
    if (!push || !push->isSupported() || m_setUpPending)
        return;
    m_setUpPending = true;
    // This waits for the next handled signal, so the call has to come before the home answer it is
    // meant to follow. The connection is queued so that the other handlers of that answer finish
    // first, and single-shot so that later home refreshes do not start the layer again.
    connect(&m_home, &HomeFeed::handled, this, &PushNotifications::setUpAfterNextFrame,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void PushNotifications::setUpAfterNextFrame()
{
    m_ground.scene.afterNextFrame(this, [this] { QTimer::singleShot(settleAfterHomeMs, this, &PushNotifications::setUp); });
}

void PushNotifications::setUp()
{
    // Cleared before the start, so that a later StartPushNotificationService can arm the set-up
    // anew.
    m_setUpPending = false;
    if (m_ground.session.credentials().USE_URBAN_AIRSHIP)
        setupUrbanAirship();
    else
        setupManual();
}

// push is used without a check here and in setupManual: StartPushNotificationService, which leads
// to both, has already returned when there is none.
void PushNotifications::setupUrbanAirship()
{
    m_ground.platform.push->start({m_ground.session.credentials().AIRSHIP_KEY, m_ground.session.credentials().AIRSHIP_SECRET,
                                   m_ground.session.credentials().GCM_PROJECT_NUMBER, true, channelAddress()});
}

void PushNotifications::setupManual()
{
    m_ground.platform.push->start({{}, {}, m_ground.session.credentials().GCM_PROJECT_NUMBER, false, channelAddress()});
}

// Fields the payload lacks are overwritten with empty strings, so an advert from an earlier
// notification does not carry over. The values stay in members because a clip's or music video's
// box is filled only after the service has answered.
void PushNotifications::takeAdvert(const QVariantMap &payload)
{
    adsImage = field(payload, "filename");
    adsImageUrl = field(payload, "resized_file_url");
    resolution = field(payload, "resolution");
    click_url = field(payload, "click_url");
}

void PushNotifications::onNotification(const QVariantMap &payload)
{
    Overlays &overlays = m_ground.overlays;
    // The notification boxes do not count as taking the screen here, since the newest one replaces
    // them below. Another overlay, such as a wait or a prompt, makes the payload queue.
    if (!overlays.isOverlayFree(notificationBoxes)) {
        // A full queue drops its oldest entry, so the queue stays bounded and the latest
        // notifications are kept.
        if (m_waiting.size() == maxWaiting)
            m_waiting.removeFirst();
        m_waiting.append(payload);
        qCDebug(lcPush) << "a notification waits for the box on screen to close";
        return;
    }
    // The newest notification takes the place of one still shown.
    for (const QString &box : notificationBoxes)
        if (overlays.isShown(box))
            overlays.HideNotificationBox(box);
    show(payload);
}

// Runs each time an overlay is freed and shows at most one waiting payload; the next one follows
// when that box has closed in its turn.
void PushNotifications::showWaiting()
{
    // The signal is queued, so another box may have taken the screen since it was sent. Nothing is
    // lost by returning: that box sends the signal again when it goes.
    if (!m_ground.overlays.isOverlayFree())
        return;
    // Returning here keeps the video paused between two boxes; it resumes only once the queue is
    // empty.
    if (!m_waiting.isEmpty()) {
        show(m_waiting.takeFirst());
        return;
    }
    // The last box went without leading away: the video plays on.
    if (m_pausedVideo && !m_pausedVideo->isClosed() && m_pausedVideo->state() == VideoPlayer::State::Paused)
        m_pausedVideo->ResumeVideo();
    m_pausedVideo = nullptr;
}

// Only a video that is playing is paused and remembered. One that stands still already is not
// recorded, so showWaiting does not start it against the user's wish. When a second box follows
// the first, the early return also keeps the video remembered for the first.
void PushNotifications::pausePlayback()
{
    VideoPlayer *video = m_player.videoPlayer();
    if (!m_ground.screen.isPlayback() || !video || video->isClosed() || !video->videoIsPlaying)
        return;
    video->PauseVideo();
    m_pausedVideo = video;
}

// For actions that lead away from the player. The paused video is forgotten first, or showWaiting
// would resume it behind the new page, and the open player is closed before the action runs.
void PushNotifications::leavePlayback(const std::function<void()> &action)
{
    m_pausedVideo = nullptr;
    if (m_ground.screen.isPlayback()) {
        // NoAdvert keeps the full-screen advert from coming up over the page the user has just
        // chosen. The live player is looked at only when no video player is open.
        if (VideoPlayer *video = m_player.videoPlayer(); video && !video->isClosed())
            video->ClosePlayer(VideoPlayer::AfterClose::NoAdvert);
        else if (RTMPPlayer *live = m_player.livePlayer(); live && !live->isClosed())
            live->ClosePlayer();
    }
    action();
}

// "music" and "ombrel" need a request before their box can open. Any other type opens the film box
// at once, and one that is not "movies" is treated as a trailer.
void PushNotifications::show(const QVariantMap &payload)
{
    pausePlayback();
    notification_id = field(payload, "id");
    notification_message = field(payload, "alert");
    const QString type = field(payload, "movie_type");
    const QString title = field(payload, "title");
    const QString artwork = field(payload, "artwork");
    const QString web = m_ground.config.publicWebBase();
    takeAdvert(payload);
    if (type == QLatin1String("music") || type == QLatin1String("ombrel")) {
        const bool music = type == QLatin1String("music");
        // Set before getPushVideoUrl, which reads the module to choose its endpoint;
        // onRetrieveVideoUrl reads it again to choose the box.
        m_ground.screen.setModule(type);
        notification_title = music ? QStringLiteral("TAMVOR") : QStringLiteral("OMBREL");
        m_ground.screen.setShareVisible(true);
        ShareParameters share;
        // With the title "Dawn" this reads "Check out Dawn music video on Tamvor", or "Check out
        // Dawn on Ombrel" for a clip.
        share.messageCaption = QStringLiteral("Check out ") + title
                               + (music ? QStringLiteral(" music video on Tamvor") : QStringLiteral(" on Ombrel"));
        share.messageURL = web + (music ? QStringLiteral("tamvor/watch/") : QStringLiteral("ombrel/watch/"))
                           + notification_id;
        const ServiceAddresses &addresses = m_ground.session.addresses();
        share.messageImage = (music ? addresses.IMAGE_MUSIC : addresses.IMAGE_OMBREL) + artwork;
        m_ground.screen.setShare(share);
        getPushVideoUrl(notification_id);
        return;
    }
    const bool movie = type == QLatin1String("movies");
    m_ground.screen.setModule(movie ? QStringLiteral("movies") : QStringLiteral("trailers"));
    notification_title = movie ? QStringLiteral("ZARNEL") : QStringLiteral("KELVAT");
    showMovieBox(title, artwork);
}

// A payload without a usable id never reaches the service.
void PushNotifications::getPushVideoUrl(const QString &id)
{
    bool numeric = false;
    // An empty id, "42abc" and "0" are all refused. What is sent is the parsed number written out
    // again, so "0042" goes as "42".
    const qint64 value = id.toLongLong(&numeric);
    if (!numeric || value <= 0) {
        qCDebug(lcPush) << "a notification without a usable id was ignored";
        return;
    }
    m_ground.overlays.GetBusy(pleaseWaitCapital);
    const Endpoint endpoint = m_ground.screen.module() == QLatin1String("music") ? Endpoint::TamvorDetails : Endpoint::OmbrelDetails;
    // The endpoint is copied into the failure handler, so its message names what was asked for
    // even if the module has changed by then.
    m_ground.service.send(endpoint, {QString::number(value)}, m_ground.session.commonVariables(), this,
                          [this](const ServiceAnswer &answer) { onRetrieveVideoUrl(answer); },
                          [this, endpoint] {
                              m_ground.reactions.onReadFailure(endpoint == Endpoint::TamvorDetails ? QStringLiteral("the music video")
                                                                                       : QStringLiteral("the clip"));
                          });
}

void PushNotifications::onRetrieveVideoUrl(const ServiceAnswer &answer)
{
    // Ends the wait that getPushVideoUrl began, before a refusal or a box goes up. Should this
    // free the screen, showWaiting still runs only after this method has returned, because its
    // connection is queued.
    m_ground.overlays.DoneBusy();
    if (!answer.isSuccess()) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    if (m_ground.screen.module() == QLatin1String("music"))
        showMusicBox(answer);
    else
        showClipBox(answer);
}

// The box names the film: the alert text alone ("New on norvi") does not
// say which. Without artwork it shows no empty picture frame.
void PushNotifications::showMovieBox(const QString &title, const QString &artwork)
{
    QQuickItem *box = m_ground.scene.element(Box::PushNotificationAlert);
    Elements::setText(box, QStringLiteral("title"), notification_title);
    Elements::setText(box, QStringLiteral("movieTitle"), title);
    Elements::setText(box, QStringLiteral("notification_message"), notification_message);
    if (box)
        box->setProperty("hasThumb", !artwork.isEmpty());
    loadThumb(Box::PushNotificationAlert,
              PictureFetch::address(m_ground.session.addresses().IMAGE, artwork, QStringLiteral("&w=160&h=240")));
    // The film is looked up by notification_id at the moment of the confirm, not when the box is
    // built.
    m_ground.overlays.ShowNotificationBox(Box::PushNotificationAlert, [this] { leavePlayback([this] { goLoadMovie(); }); });
    emit boxOpened(Box::PushNotificationAlert);
}

void PushNotifications::showClipBox(const ServiceAnswer &answer)
{
    // Kept for playPushVideo, which runs only when the user confirms. The title and picture also
    // come from the answer; only the heading and the advert are the payload's.
    push_video_url = answer.text(QStringLiteral("ombrel/Ombrel/video_url"));
    QQuickItem *box = m_ground.scene.element(Box::OmbrelNotification);
    Elements::setText(box, QStringLiteral("title"), notification_title);
    Elements::setText(box, QStringLiteral("ombrelTitle"), answer.text(QStringLiteral("ombrel/Ombrel/ombrel_title")));
    loadThumb(Box::OmbrelNotification,
              PictureFetch::address(m_ground.session.addresses().IMAGE_OMBREL, answer.text(QStringLiteral("ombrel/Ombrel/ombrel_filename")),
                                    QStringLiteral("&w=210&h=140")));
    putAdvert(Box::OmbrelNotification);
    m_ground.overlays.ShowNotificationBox(Box::OmbrelNotification, [this] { playPushVideo(); });
    emit boxOpened(Box::OmbrelNotification);
}

void PushNotifications::showMusicBox(const ServiceAnswer &answer)
{
    push_video_url = answer.text(QStringLiteral("tamvor/Tamvor/video_url"));
    // A missing or non-numeric music_id becomes 0, which disables the download button below and is
    // checked again by its tap handler in wire().
    musicId = answer.text(QStringLiteral("tamvor/Tamvor/music_id")).toInt();
    QQuickItem *box = m_ground.scene.element(Box::TamvorNotification);
    Elements::setText(box, QStringLiteral("title"), notification_title);
    Elements::setText(box, QStringLiteral("musicTitle"), answer.text(QStringLiteral("tamvor/Tamvor/music_title")));
    Elements::setText(box, QStringLiteral("musicArtist"), answer.text(QStringLiteral("tamvor/Tamvor/music_artiste")));
    Elements::setText(box, QStringLiteral("notification_message"), notification_message);
    loadThumb(Box::TamvorNotification,
              PictureFetch::address(m_ground.session.addresses().IMAGE_MUSIC, answer.text(QStringLiteral("tamvor/Tamvor/music_filename")),
                                    QStringLiteral("&w=210&h=140")));
    if (QQuickItem *download = Elements::find(box, QStringLiteral("notificationDownload")))
        download->setEnabled(musicId > 0);
    putAdvert(Box::TamvorNotification);
    m_ground.overlays.ShowNotificationBox(Box::TamvorNotification, [this] { playPushVideo(); });
    emit boxOpened(Box::TamvorNotification);
}

// The notification's own advert; a box without one shows no advert area.
void PushNotifications::putAdvert(const QString &boxName)
{
    QQuickItem *slides = Elements::find(m_ground.scene.element(boxName), QStringLiteral("advertSlides"));
    auto *area = Elements::find<AdvertRotator>(slides, QStringLiteral("adsContainer"));
    if (!area)
        return;
    // The box is reused, so the last notification's banner has to go even when this one brings no
    // advert.
    area->clear();
    // Either field is enough, since the banner looks for a cached file by name first and turns to
    // the address only without one.
    const bool hasAdvert = AnswerLimits::isWebAddress(adsImageUrl) || !adsImage.isEmpty();
    m_ground.scene.element(boxName)->setProperty("advertShown", hasAdvert);
    if (hasAdvert)
        m_adverts.addBanner(area, adsImage, adsImageUrl, click_url, resolution);
}

void PushNotifications::loadThumb(const QString &boxName, const QString &address)
{
    QQuickItem *thumb = Elements::find(m_ground.scene.element(boxName), QStringLiteral("thumbImage"));
    if (!thumb)
        return;
    // Detaching takes the old picture off the screen at once, while deleteLater waits for the
    // event loop. childItems() returns a list of its own, so detaching children does not disturb
    // the loop.
    for (QQuickItem *child : thumb->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    if (!AnswerLimits::isWebAddress(address))
        return;
    PictureFetch *fetch = PictureFetch::get(&m_ground.pictureNetwork, address, {});
    // The picture may arrive after the box has been destroyed; the guarded pointer is then null
    // and the picture is dropped. A failed fetch leaves the frame empty, as the old picture is
    // already gone.
    QPointer<QQuickItem> holder(thumb);
    connect(fetch, &PictureFetch::finished, this, [holder](const QImage &picture) {
        if (!holder || picture.isNull())
            return;
        auto *shown = new TilePicture(holder);
        shown->setSize(holder->size());
        shown->setImage(picture);
    });
}

// notification_id is passed on as text; unlike getPushVideoUrl, this path checks only that it is
// not empty.
void PushNotifications::goLoadMovie()
{
    if (notification_id.isEmpty()) {
        m_ground.overlays.DoneBusy();
        return;
    }
    m_catalogue.LoadProduct(notification_id);
}

// An answer without a video_url leaves the address empty, and confirming the box then plays
// nothing.
void PushNotifications::playPushVideo()
{
    if (!push_video_url.isEmpty())
        m_catalogue.playVideo(push_video_url, QString());
}
