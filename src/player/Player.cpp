/*
 * Switches the app between its normal screens and a full-screen player for a video or the live
 * channel. Opening goes through enterPlayback(), which notes the state of the downloads box, drops
 * an earlier player and sets playback mode; then the new player is made, connected and started
 * with the stage hidden. Its closed signal leads back through RestoreStage(), and the object is
 * deleted later. m_hiddenStage, m_boxWasOpen and m_boxList carry what has to be put back.
 */
#include "Player.h"

#include "MediaModule.h"
#include "RTMPPlayer.h"
#include "VideoPlayer.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Texts.h"
#include "downloads/Downloads.h"

#include <QQuickWindow>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

const QStringList Player::stageElements{
    QStringLiteral("DownloadBox"), QStringLiteral("BackBtn"),    QStringLiteral("BG"),
    QStringLiteral("BGShadow"),    QStringLiteral("Navigator"),  QStringLiteral("Container"),
    QStringLiteral("NavButtons"),  QStringLiteral("NavPane"),    QStringLiteral("navText"),
};

namespace {

// Destroying a player inside its own close handler (a tap of its own button)
// would pull the object out from under the running signal.
template <typename T>
void dropLater(std::unique_ptr<T> &player)
{
    // release() empties the member at once, so videoPlayer() or livePlayer() answers null while
    // the object itself lives on until the event loop deletes it.
    if (player)
        player.release()->deleteLater();
}

} // namespace

// The watch positions get a function instead of a pointer, as there may be no database; it then
// yields null. ground and downloads are kept by reference and must outlive this object.
Player::Player(const Ground &ground, Downloads &downloads, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_downloads(downloads)
    , m_positions([&downloads]() -> Database * { return downloads.hasDatabase() ? &downloads.database() : nullptr; })
{
}

// The app quits: the players go, and their streams get a moment to free
// their pipelines before the process ends under them.
Player::~Player()
{
    // The players go first, and directly instead of through dropLater(), because finishStreams()
    // waits just for streams already let go.
    m_video.reset();
    m_live.reset();
    if (!MediaModule::finishStreams(quitGraceMs))
        qCWarning(lcPlayer) << "a media stream was still busy when the app quit";
}

void Player::wire()
{
    m_ground.scene.whenBuilt({QStringLiteral("MovieStatus")}, this, [this] {
        Elements::onTap(m_ground.scene.element(QStringLiteral("MovieStatus")), QStringLiteral("CloseBtn"), this,
                        [this] { viewDispose(); });
    });
}

QQuickItem *Player::container() const
{
    return m_ground.scene.element(QStringLiteral("Player"));
}

void Player::enterPlayback()
{
    // A player replacing another keeps what the first one covered.
    if (!m_ground.screen.isPlayback()) {
        // Read before ShowStage() runs, which closes the box and would make this false.
        m_boxWasOpen = m_downloads.isDownloadBoxOpen();
        m_boxList = m_downloads.box().selectedTab();
    }
    dropPlayers();
    m_ground.screen.setPlayback(true);
    if (QQuickWindow *window = m_ground.scene.window())
        window->reportContentOrientationChange(Qt::LandscapeOrientation);
}

void Player::PlayVideo(const QString &address, const QString &productId)
{
    enterPlayback();
    ShowStage(false);
    m_video = std::make_unique<VideoPlayer>(m_ground, container(), address, productId, m_ground.screen.isShareVisible(),
                                            m_positions);
    connect(m_video.get(), &VideoPlayer::streamViewed, &m_downloads, &Downloads::MovieViewed);
    connect(m_video.get(), &VideoPlayer::closed, this, [this](VideoPlayer::AfterClose after) {
        RestoreStage();
        // Comes after RestoreStage(), so the advert is asked for when playback mode is already
        // off.
        if (after == VideoPlayer::AfterClose::FullscreenAdvert)
            requestFullscreenAds();
        dropLater(m_video);
    });
    if (QQuickItem *stage = container())
        m_ground.overlays.raise(stage);
    // Started last, so a closed signal sent from within start() already finds its handler.
    m_video->start();
}

void Player::PlayVideoOnline(const QString &address, const QString &productId)
{
    const QUrl url(address);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // A plain file name, an address with another scheme or a video with a local copy skips the
    // server check.
    if (!web || !VideoPlayer::localCopy(m_ground.config.dataDir, address).isEmpty()) {
        PlayVideo(address, productId);
        return;
    }
    // A second tap while the first waits replaces it.
    if (m_reach)
        m_reach->deleteLater();
    auto *reach = new QTcpSocket(this);
    m_reach = reach;
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    auto settle = [this, reach, address, productId](bool reached) {
        // The connection, an error and the timeout all end here, and the first one wins: it clears
        // m_reach, so a later call returns at once. So does a call from a socket that a newer tap
        // has replaced.
        if (m_reach != reach)
            return;
        m_reach = nullptr;
        // Disconnected before abort(), so that ending the connection cannot call back into this
        // handler.
        reach->disconnect(this);
        reach->abort();
        reach->deleteLater();
        m_ground.overlays.DoneBusy();
        if (reached)
            PlayVideo(address, productId);
        else
            m_ground.reactions.onIOError();
    };
    connect(reach, &QTcpSocket::connected, this, [settle] { settle(true); });
    connect(reach, &QTcpSocket::errorOccurred, this, [settle] { settle(false); });
    // The socket is the timer's context, so the timeout lapses once the socket is deleted.
    QTimer::singleShot(reachTimeoutMs, reach, [settle] { settle(false); });
    // An https address without a port gives 443, an http one with :8080 gives 8080. A bare TCP
    // connection is the whole test; no request is sent.
    const quint16 defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    reach->connectToHost(url.host(), quint16(url.port(defaultPort)));
}

void Player::LoadPazmur()
{
    enterPlayback();
    // The live channel is not opened from the box; closing it leaves the box closed.
    m_boxWasOpen = false;
    m_live = std::make_unique<RTMPPlayer>(m_ground, container(), m_ground.config.liveServerUrl);
    connect(m_live.get(), &RTMPPlayer::closed, this, [this] {
        RestoreStage();
        dropLater(m_live);
    });
    if (QQuickItem *stage = container())
        m_ground.overlays.raise(stage);
    ShowStage(false);
    m_live->start();
}

// A second PlayVideo while one plays (a notification opened from the player,
// say) replaces it: the old one is closed as if by its close control, minus
// the way back to the stage.
void Player::dropPlayers()
{
    // Shut down explicitly, since dropLater() leaves the object alive until the event loop gets to
    // it.
    if (m_video && !m_video->isClosed())
        m_video->shutDown();
    if (m_live && !m_live->isClosed())
        m_live->shutDown();
    dropLater(m_video);
    dropLater(m_live);
}

void Player::ShowStage(bool visible)
{
    if (visible) {
        // Works from the noted items, not from the current screen, so it holds even if the
        // navigator has moved on. Items destroyed in the meantime have become null and are
        // skipped.
        for (const QPointer<QQuickItem> &item : std::as_const(m_hiddenStage))
            if (item)
                item->setVisible(true);
        m_hiddenStage.clear();
    } else {
        QQuickItem *screen = m_ground.scene.element(Screens::label(m_ground.navigator.current()));
        QQuickItem *root = m_ground.scene.rootItem();
        for (const QString &name : stageElements) {
            QQuickItem *item = Elements::find(screen, name);
            if (!item && root) {
                // The downloads box is the root's own child, not the screen's.
                for (QQuickItem *child : root->childItems())
                    if (child->objectName() == name)
                        item = child;
            }
            // When one player replaces another, this runs again with the stage already hidden:
            // nothing is added twice and the first list stays whole.
            if (item && item->isVisible()) {
                item->setVisible(false);
                m_hiddenStage.append(item);
            }
        }
    }
    m_downloads.HideDownloadBox();
}

void Player::RestoreStage()
{
    m_ground.screen.setPlayback(false);
    if (QQuickWindow *window = m_ground.scene.window())
        window->reportContentOrientationChange(Qt::PortraitOrientation);
    // Has to come before the box is reopened, because ShowStage() closes the box in both
    // directions.
    ShowStage(true);
    m_ground.scaling.Resize();
    if (m_boxWasOpen) {
        m_downloads.ShowDownloadBox();
        m_downloads.showList(m_boxList);
    }
    // Cleared so that another RestoreStage() without a new playback does not open the box again.
    m_boxWasOpen = false;
}

void Player::viewDispose()
{
    if (QQuickItem *status = m_ground.scene.peek(QStringLiteral("MovieStatus")))
        status->setVisible(false);
    m_ground.screen.setShowing(false);
}

void Player::requestFullscreenAds()
{
    // Set before the signal, so its receivers already find the flag on.
    m_ground.screen.setShowFullscreenAds(true);
    emit fullscreenAdsRequested();
}

bool Player::closeOnBackKey()
{
    QQuickItem *stage = container();
    if (!m_ground.screen.isPlayback() || !stage)
        return false;
    const QString top = m_ground.overlays.topmostBox();
    if (QQuickItem *box = top.isEmpty() ? nullptr : m_ground.scene.peek(top); box && box->z() > stage->z())
        return false;
    if (m_video && !m_video->isClosed())
        m_video->ClosePlayer();
    else if (m_live && !m_live->isClosed())
        m_live->ClosePlayer();
    // Also true when the player has already closed: in playback mode the key must not reach the
    // hidden screen beneath.
    return true;
}
