#include "DownloadTile.h"

#include "player/WatchPositions.h"

#include "Downloads.h"
#include "api/AnswerLimits.h"
#include "core/Accessibility.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Scene.h"
#include "core/ScreenState.h"
#include "catalogue/PhotoCacher.h"
#include "platform/Platform.h"

#include <QUrl>
#include <cmath>

namespace {

// A byte count read from a row: a finite number of at least 0. Text such as
// "inf" or a negative count would otherwise become a nonsense offset.
bool isByteCount(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return !value.isNull() && ok && std::isfinite(number) && number >= 0;
}

} // namespace

DownloadTile::DownloadTile(const Ground &ground, Downloads &downloads, const Database::Row &row, const QString &layout)
    : m_ground(ground)
    , m_downloads(downloads)
    , m_layout(layout)
    , m_engine(ground.mediaNetwork, this)
{
    title = row.value(QStringLiteral("title")).toString();
    artwork = row.value(QStringLiteral("artwork")).toString();
    fileName = row.value(QStringLiteral("fileName")).toString();
    downloadUrl = row.value(QStringLiteral("downloadUrl")).toString();
    const QVariant loaded = row.value(QStringLiteral("totalBytesLoaded"));
    const QVariant size = row.value(QStringLiteral("fileSize"));
    m_sizesKnown = isByteCount(loaded) && isByteCount(size);
    m_engine.totalBytesLoaded = m_sizesKnown ? qint64(std::llround(loaded.toDouble())) : 0;
    m_engine.fileSize = m_sizesKnown ? qint64(std::llround(size.toDouble())) : 0;
    m_engine.isComplete = row.value(QStringLiteral("isComplete")).toInt() == 1;
    // An address that is not a web address never reaches the network layer
    // (a file: address would copy a local file into the box).
    const bool webAddress = AnswerLimits::isWebAddress(downloadUrl.trimmed());
    if (!fileName.isEmpty() || !downloadUrl.isEmpty()) {
        if (!webAddress)
            qCWarning(lcDownloads) << "refused a media address that is not a web address";
        m_engine.setSource(QUrl(downloadUrl.trimmed()),
                           webAddress ? DownloadEngine::localFilePath(ground.config.dataDir, fileName) : QString());
    }
    m_engine.setProgressStore([this](qint64 bytes, qint64 fileSize) { storeProgress(bytes, fileSize); });
    m_engine.setRoomCheck([this](qint64 bytes) { return m_downloads.room().fits(bytes); });
    connect(&m_downloads.room(), &StorageRoom::roomMade, this, &DownloadTile::resumeWhenRoomMade);
    connect(&m_downloads.linkGate(), &LinkGate::closed, this, &DownloadTile::waitForLinkIfRunning);
    if (!fileName.isEmpty()) {
        m_engine.validator = m_downloads.database().mediaValidator(fileName);
        m_engine.setValidatorStore([this](const QByteArray &validator) {
            m_downloads.database().setMediaValidator(fileName, validator);
        });
    }
    connect(&m_engine, &DownloadEngine::requested, this, &DownloadTile::onRequested);
    connect(&m_engine, &DownloadEngine::progressed, this, &DownloadTile::onProgressed);
    connect(&m_engine, &DownloadEngine::reconnecting, this, &DownloadTile::onReconnecting);
    connect(&m_engine, &DownloadEngine::failed, this, &DownloadTile::StatusIO);
    connect(&m_engine, &DownloadEngine::completed, this, &DownloadTile::SaveVideo);
    connect(&m_engine, &DownloadEngine::completed, this, [this] { m_downloads.tellDownloadEnded(this, true); });
    connect(&m_engine, &DownloadEngine::failed, this, [this] { m_downloads.tellDownloadEnded(this, false); });
    wireLifecycle();
    wireWatchedBar();
}

DownloadTile::~DownloadTile() = default;

// What the player knows the title by: a stream by its product id (the
// address it plays), any other by the file it plays.
QString DownloadTile::watchKey() const
{
    return watchKeyOf(purchaseType, fileName, downloadUrl, movie_product_id);
}

QString DownloadTile::watchKeyOf(const QString &purchaseType, const QString &fileName, const QString &downloadUrl,
                                 const QString &productId)
{
    if (purchaseType == QLatin1String("Stream"))
        return WatchPositions::keyFor(downloadUrl, productId);
    return WatchPositions::keyFor(fileName.isEmpty() ? downloadUrl : fileName);
}

// The title's thin bar follows where the player last left it.
void DownloadTile::wireWatchedBar()
{
    if (WatchPositions *positions = m_downloads.watchPositions())
        connect(positions, &WatchPositions::changed, this, [this](const QString &key) {
            if (key == watchKey())
                showWatched();
        });
}

void DownloadTile::showWatched()
{
    if (WatchPositions *positions = m_downloads.watchPositions())
        m_look.set(QStringLiteral("watched"), "fraction", positions->watchedFraction(watchKey()));
}

void DownloadTile::wireLifecycle()
{
    AppLifecycle *lifecycle = m_ground.platform.lifecycle.get();
    connect(lifecycle, &AppLifecycle::foregroundLost, this, &DownloadTile::ApplicationExitHandler);
    connect(lifecycle, &AppLifecycle::exiting, this, &DownloadTile::ApplicationExitHandler);
}

bool DownloadTile::resumeAtBuild() const
{
    return !m_engine.isComplete || m_engine.totalBytesLoaded < m_engine.fileSize;
}

// What the download does when the tile is built: start, resume, or show it
// complete. A name from the service that is not a plain file name never
// reaches the disk; the tile shows the failure look instead.
void DownloadTile::decideDownload()
{
    if (fileName.isEmpty() && downloadUrl.isEmpty())
        return;
    if (m_engine.filePath().isEmpty()) {
        // Nothing can ever be fetched for this row, so it is shown failed
        // without the connectivity alert that a retry could mend.
        m_look.setVisible(QStringLiteral("Progress"), true);
        PauseDownload();
        showControl(Control::None);
        m_look.setLook(QStringLiteral("bar"), QStringLiteral("error"));
        setStatus(QStringLiteral("DOWNLOAD UNAVAILABLE"));
        return;
    }
    if (!m_engine.isComplete && m_downloads.database().countRowsNamingFile(fileName, true) > 0) {
        // Another item's finished file has this name: it is never overwritten.
        m_look.setVisible(QStringLiteral("Progress"), true);
        showFailure(DownloadEngine::Failure::FileInUse);
        return;
    }
    if ((!m_sizesKnown || m_engine.fileSize == 0) && !m_engine.isComplete) {
        startAgain();
    } else if (!m_engine.hasFile()) {
        m_look.setVisible(QStringLiteral("Progress"), true);
        if (restartWhenFileGone())
            StartDownload();
        else
            StatusIO();
    } else if (resumeAtBuild()) {
        ResumeDownload();
    } else {
        m_engine.isComplete = true;
        showBadge(lookAtBuild());
    }
}

// A download stopped before its size was known (the server refused it from
// the first byte) has no rest to ask for: a tap fetches it again from zero,
// as the next build of the box would. A row whose download never ran (a
// movie listed from the home feed) is not touched.
void DownloadTile::playPauseOrResume(const std::function<void()> &play)
{
    if (m_engine.isComplete)
        play();
    else if (m_engine.isDownloading || m_downloads.linkGate().isWaiting(this))
        PauseDownload();
    else if (m_engine.totalBytesLoaded < m_engine.fileSize)
        retry([this] { ResumeDownload(); });
    else if (m_engine.isPaused && m_engine.fileSize <= 0)
        retry([this] { startAgain(); });
}

// A failure after the user's own retry is a new one, told again.
void DownloadTile::retry(const std::function<void()> &go)
{
    m_downloads.retriedByUser(this);
    go();
}

void DownloadTile::startAgain()
{
    DeleteCache();
    StartDownload();
}

// The rebuild deletes this tile once the current event is done.
void DownloadTile::deleteFromBox(const std::function<void()> &deleteRow, DownloadsBox::List list)
{
    DoPauseDownload();
    DeleteCache();
    m_downloads.setFailureKnown(list, movie_product_id, false);
    deleteRow();
    m_downloads.RefreshDownloadBox();
    m_downloads.showList(list);
    m_downloads.ShowDownloadBox();
}

void DownloadTile::StartDownload()
{
    if (waitForLink([this] { StartDownload(); }))
        return;
    m_engine.StartDownload();
}

void DownloadTile::ResumeDownload()
{
    m_downloads.room().stopWaiting(this);
    if (waitForLink([this] { ResumeDownload(); }))
        return;
    m_engine.ResumeDownload();
}

bool DownloadTile::waitForLink(std::function<void()> go)
{
    if (m_downloads.linkGate().admit(this, std::move(go)))
        return false;
    markDownloading();
    m_look.setVisible(QStringLiteral("Progress"), true);
    m_look.setLook(QStringLiteral("bar"), QString());
    m_look.set(QStringLiteral("bar"), "fraction", m_engine.fraction());
    setStatus(waitingForLinkText());
    showControl(Control::Pause);
    return true;
}

// What it has is kept; it goes on from its count.
void DownloadTile::waitForLinkIfRunning()
{
    if (!m_engine.isDownloading || m_engine.isComplete)
        return;
    m_engine.DoPauseDownload();
    ResumeDownload();
}

qint64 DownloadTile::bytesStillToCome() const
{
    return m_engine.fileSize > 0 ? std::max<qint64>(0, m_engine.fileSize - m_engine.totalBytesLoaded) : 0;
}

std::optional<QString> DownloadTile::spaceShortage() const
{
    return m_downloads.refusalForSize(std::max<qint64>(bytesStillToCome(), 1));
}

// A download paused for want of room goes on from its count by itself once
// there is room for the rest.
void DownloadTile::resumeWhenRoomMade()
{
    if (!m_downloads.room().isWaiting(this) || m_engine.isDownloading || m_engine.isComplete)
        return;
    if (spaceShortage()) {
        setStatus(*spaceShortage());
        return;
    }
    ResumeDownload();
}

// The pause's last write moves the percentage, so the text comes after it.
void DownloadTile::PauseDownload()
{
    DoPauseDownload();
    markDownloading();
    setStatus(QStringLiteral("PAUSED"));
    showControl(Control::Resume);
}

void DownloadTile::DoPauseDownload()
{
    m_downloads.linkGate().stopWaiting(this);
    m_engine.DoPauseDownload();
}

void DownloadTile::StatusIO()
{
    showFailure(m_engine.failure());
}

// Each cause is told as what it is: a full disk, a file that cannot be
// written, a server that answered without the file (the network is fine, a
// tap tries again), or the connection.
void DownloadTile::showFailure(DownloadEngine::Failure failure)
{
    PauseDownload();
    alertOnFailure(failure);
    showControl(Control::Retry);
    m_look.setLook(QStringLiteral("bar"), QStringLiteral("error"));
    switch (failure) {
    case DownloadEngine::Failure::OutOfSpace:
        // A volume that is full says by how much; a file that may grow no
        // further on a volume with room (a quota, a size limit) cannot.
        setStatus(spaceShortage().value_or(QStringLiteral("DEVICE OUT OF SPACE")));
        m_downloads.room().waitForRoom(this);
        break;
    case DownloadEngine::Failure::Storage:
    case DownloadEngine::Failure::FileInUse:
        setStatus(QStringLiteral("CANNOT SAVE THE FILE"));
        break;
    case DownloadEngine::Failure::Server:
        // The panel's control says what a tap does: retry.
        setStatus(QStringLiteral("DOWNLOAD FAILED"));
        break;
    case DownloadEngine::Failure::Stalled:
        setStatus(QStringLiteral("THE SERVER STOPPED SENDING THIS DOWNLOAD — TAP TO RETRY"));
        break;
    case DownloadEngine::Failure::None:
    case DownloadEngine::Failure::Connection:
        setStatus(QStringLiteral("INTERNET CONNECTIVITY LOST"));
        break;
    }
}

void DownloadTile::SaveVideo(qint64 bytes)
{
    m_look.setVisible(QStringLiteral("Progress"), false);
    showControl(Control::None);
    markDownloading();
    showBadge(purchaseType == QLatin1String("Rent") ? 2 : 1);
    markComplete(bytes);
    Accessibility::announce(m_ground.scene.rootItem(), title + QStringLiteral(" has downloaded"));
    m_engine.totalBytesLoaded = 0;
    // App-wide, even while other tiles still download.
    m_ground.platform.lifecycle->setKeepAwake(false);
    m_ground.platform.lifecycle->setRunInBackground(false);
}

// A file that another row names too stays for that row.
void DownloadTile::DeleteCache()
{
    if (!fileName.isEmpty() && m_downloads.database().countRowsNamingFile(fileName, false) > 1)
        return;
    m_engine.DeleteCache();
}

void DownloadTile::ApplicationExitHandler()
{
    const bool running = m_engine.isDownloading && !m_engine.isPaused && !m_engine.isComplete;
    if (running || m_downloads.linkGate().isWaiting(this))
        PauseDownload();
}

void DownloadTile::onRequested()
{
    m_goingAgainUntold = true;
    m_ground.platform.lifecycle->setKeepAwake(true);
    m_ground.platform.lifecycle->setRunInBackground(true);
    markDownloading();
    m_look.setVisible(QStringLiteral("Progress"), true);
    m_look.setLook(QStringLiteral("bar"), QStringLiteral("running"));
    m_look.set(QStringLiteral("bar"), "fraction", m_engine.fraction());
    setStatus(m_engine.reconnects() > 0 ? reconnectingText() : QStringLiteral("DOWNLOADING"));
    showControl(Control::Pause);
}

// A break the engine will mend by itself is no failure: the tile says what
// happened and that it tries again, and keeps its running look.
void DownloadTile::onReconnecting(DownloadEngine::Failure why)
{
    setStatus(why == DownloadEngine::Failure::Stalled
                  ? QStringLiteral("THE SERVER STOPPED SENDING THIS DOWNLOAD; IT WILL TRY AGAIN")
                  : reconnectingText());
}

QString DownloadTile::reconnectingText()
{
    return QStringLiteral("RECONNECTING…");
}

void DownloadTile::onProgressed(qreal fraction)
{
    if (m_goingAgainUntold && m_engine.bufferedBytes() + m_engine.totalBytesLoaded > 0) {
        // Bytes came: a failure before is over, and the next one is new.
        m_goingAgainUntold = false;
        m_downloads.goingAgain(this);
    }
    m_look.set(QStringLiteral("bar"), "fraction", fraction);
    // Without a known size there is no share to show; the status stays, and
    // so does the reconnecting notice until bytes come again.
    if (m_engine.fileSize > 0 && m_engine.reconnects() == 0)
        setStatus(QString::number(qint64(std::floor(fraction * 100 + 0.5))) + QLatin1Char('%'));
}

void DownloadTile::showBadge(int look)
{
    m_look.setVisible(QStringLiteral("Complete"), true);
    m_look.setLook(QStringLiteral("Complete"), QStringLiteral("look %1").arg(look));
}

void DownloadTile::setStatus(const QString &text)
{
    m_look.setText(QStringLiteral("Status"), text);
}

void DownloadTile::showTitle()
{
    m_look.setText(QStringLiteral("Title"), title);
}

void DownloadTile::wireMainButton(const QString &name, std::function<void()> action)
{
    onTap(QStringLiteral("downloadControl"), action);
    onTap(name, std::move(action));
}

void DownloadTile::showControl(Control control)
{
    static const QString looks[] = {QString(), QStringLiteral("pause"), QStringLiteral("resume"),
                                    QStringLiteral("retry")};
    m_look.setLook(QStringLiteral("downloadControl"), looks[int(control)]);
}

void DownloadTile::onTap(const QString &name, std::function<void()> handler)
{
    m_look.onTap(name, std::move(handler));
}

void DownloadTile::disconnectTap(const QString &name)
{
    m_look.dropTap(name);
}

void DownloadTile::setShareVisible(const ShareParameters &message)
{
    m_ground.screen.setShare(message);
    m_ground.screen.setShareVisible(true);
}

void DownloadTile::playLocalFile()
{
    emit m_downloads.playRequested(fileName, QString());
    Elements::setText(m_ground.scene.element(QStringLiteral("MovieStatus")), QStringLiteral("Title"), title);
}

// The artwork goes in before the rest of the look, while the fresh item does
// not say it is downloading yet: the image cache would dim it, and a tile's
// artwork is shown at full strength whatever its download does.
void DownloadTile::attach(QQuickItem *item)
{
    releaseItem();
    if (!item)
        return;
    item->setParent(this);
    PhotoCacher::show(m_ground, item, url, artwork, w, h);
    showWatched();
    m_look.attach(item);
}

// Gone from the scene now, deleted once the current event is done: a tap on
// one of its buttons may be what scrolled it away.
void DownloadTile::releaseItem()
{
    QQuickItem *item = m_look.item();
    m_look.detach();
    if (!item)
        return;
    item->setVisible(false);
    item->setParentItem(nullptr);
    item->deleteLater();
}

void DownloadTile::markDownloading()
{
    m_look.set(QString(), "isDownloading", m_engine.isDownloading);
}
