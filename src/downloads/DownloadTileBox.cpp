#include "DownloadTileBox.h"

#include "Downloads.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

DownloadTileBox::DownloadTileBox(const Ground &ground, Downloads &downloads, const Database::Row &row)
    : DownloadTile(ground, downloads, row, QStringLiteral("DownloadTileBox.qml"))
{
    id = row.value(QStringLiteral("id")).toString();
    movie_product_id = row.value(QStringLiteral("movie_product_id")).toString();
    expires = row.value(QStringLiteral("expires")).toString();
    views = row.value(QStringLiteral("views")).toString();
    max_views = row.value(QStringLiteral("max_views")).toString();
    purchaseType = row.value(QStringLiteral("purchaseType")).toString();
    purchase_id = row.value(QStringLiteral("purchase_id")).toString();
    SN = row.value(QStringLiteral("SN")).toLongLong();
    user_id = row.value(QStringLiteral("user_id")).toString();
    automatic_download = row.value(QStringLiteral("automatic_download")).toInt();
    isOldDownload = row.value(QStringLiteral("isOldDownload")).toInt() == 1;
    isDownload = purchaseType != QLatin1String("Stream");
    url = ground.session.addresses().IMAGE;
    w = QStringLiteral("160");
    h = QStringLiteral("240");
    m_expiryTimer.setSingleShot(true);
    m_expiryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_expiryTimer, &QTimer::timeout, this, &DownloadTileBox::checkExpiredMovie);
    if (KeptFiles *kept = keptFiles())
        connect(kept, &KeptFiles::checked, this, &DownloadTileBox::onKeptFileChecked);
}

QDateTime DownloadTileBox::parseDatetime(const QString &text)
{
    // The digit counts are free, so "2024-1-5 7:03:00" is read as well; a text without seconds
    // does not match and gives an invalid date.
    static const QRegularExpression form(QStringLiteral("^(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+):(\\d+)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The text is taken as local time, like the clock it is compared with. An impossible date such
    // as 2023-02-30 gives an invalid result too, not a shifted one.
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::LocalTime) : QDateTime();
}

void DownloadTileBox::firstDisplay()
{
    showTitle();
    wireMainButton(QStringLiteral("movieActionButton"), [this] { StartPlayingMovie(); });
    // Any movie may be deleted from the device; Renew shows only once there
    // is something to renew.
    m_look.setLook(QStringLiteral("DeleteMovieBtn"), QStringLiteral("look 1"));
    onTap(QStringLiteral("DeleteMovieBtn"), [this] { confirmMovieDelete(); });
    m_look.setLook(QStringLiteral("renewButton"), QStringLiteral("look 1"));
    const bool bought = purchaseType == QLatin1String("Buy");
    m_look.setVisible(QStringLiteral("Expiry"), !bought);
    m_look.setVisible(QStringLiteral("Views"), !bought);
    showExpiry(false, false);
    SetViews(views);
    m_look.setVisible(QStringLiteral("Type"), !isDownload);
    checkExpiredMovie();
    const bool checkingKeptFile = isDownload && checkKeptFile();
    if (isDownload && automatic_download == 1 && !checkingKeptFile)
        decideDownload();
    else if (checkingKeptFile && automatic_download == 1)
        showWaitForKeptFile();
    else
        offerDownloadHere();
    if (purchaseType == QLatin1String("Stream")) {
        m_look.setVisible(QStringLiteral("Progress"), false);
        m_engine.isComplete = true;
        showBadge(3);
    }
}

// The face says whether the right to watch has ended: the badge reads
// "EXPIRED" (also once a running download completes and shows it), a stream's
// play mark goes, and the expiry line says what ended it: the time ("Expired:"
// and the date) or, for a stream whose date is still ahead, its views.
void DownloadTileBox::showExpiry(bool expired, bool timeRanOut)
{
    if (purchaseType == QLatin1String("Buy"))
        return;
    m_look.setText(QStringLiteral("Expiry"), expiryLine(expired, timeRanOut));
    m_look.set(QStringLiteral("Complete"), "expired", expired);
    m_look.setVisible(QStringLiteral("Type"), !isDownload && !expired);
}

QString DownloadTileBox::expiryLine(bool expired, bool timeRanOut) const
{
    if (timeRanOut)
        return QStringLiteral("Expired: ") + expires;
    if (expired)
        return QStringLiteral("Views used up");
    return QStringLiteral("Expires: ") + expires;
}

bool DownloadTileBox::resumeAtBuild() const
{
    // Narrower than the base rule for a row whose bytes are all there but which is not marked
    // complete. With 500 of 500 bytes the base resumes; here only an old download does, and any
    // other is taken as complete by decideDownload(). With 400 of 500 both resume.
    return (!engine().isComplete && isOldDownload) || engine().totalBytesLoaded < engine().fileSize;
}

int DownloadTileBox::lookAtBuild() const
{
    if (purchaseType == QLatin1String("Rent"))
        return 2;
    return purchaseType == QLatin1String("Stream") ? 3 : 1;
}

void DownloadTileBox::alertOnFailure(DownloadEngine::Failure failure)
{
    if (isOldDownload)
        return;
    const QString movie = QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>");
    QString message;
    switch (failure) {
    case DownloadEngine::Failure::OutOfSpace:
        message = QStringLiteral("Couldn't save ") + movie + QStringLiteral(": the device is out of space")
            + (spaceShortage() ? QStringLiteral(" (") + *spaceShortage() + QStringLiteral(")") : QString())
            + QStringLiteral(". Free some space: the download goes on by itself, or tap the movie icon to try again.");
        break;
    case DownloadEngine::Failure::Server:
        message = QStringLiteral("Couldn't download ") + movie
            + QStringLiteral(": the server had a problem sending it. Tap the movie icon to try again.");
        break;
    case DownloadEngine::Failure::Stalled:
        message = QStringLiteral("Couldn't download ") + movie
            + QStringLiteral(": the server stopped sending it. Tap the movie icon to try again.");
        break;
    default:
        message = QStringLiteral("Couldn't download ") + movie
            + QStringLiteral(" at this time. Check your Internet connectivity and tap the movie icon to try again.");
        break;
    }
    m_ground.overlays.ShowAlert(QStringLiteral("Download Failed."), message);
}

void DownloadTileBox::storeProgress(qint64 bytes, qint64 fileSize)
{
    m_downloads.MovieDownloadPaused(movie_product_id, bytes, fileSize, user_id);
}

void DownloadTileBox::markComplete(qint64 bytes)
{
    m_downloads.MovieDownloaded(movie_product_id, bytes, user_id, SN);
}

// Only a stream shows its count: with one view of three the line reads "Views: (1/3)".
void DownloadTileBox::SetViews(const QString &count)
{
    const bool stream = purchaseType == QLatin1String("Stream");
    m_look.setVisible(QStringLiteral("Views"), stream);
    if (stream)
        m_look.setText(QStringLiteral("Views"),
                          QStringLiteral("Views: (") + count + QLatin1Char('/') + max_views + QLatin1Char(')'));
}

// A right to watch that cannot be read (no expiry, or not of the stored form)
// is not judged by its date; a stream is still judged by its views. A valid
// rental or stream is judged again when its time runs out, so an open box
// shows the moment it expires.
void DownloadTileBox::checkExpiredMovie()
{
    // A deadline set by an earlier judgement must not outlive it; the paths below that set no new
    // one would otherwise leave the old one running.
    m_expiryTimer.stop();
    if (purchaseType != QLatin1String("Stream") && purchaseType != QLatin1String("Rent"))
        return;
    const QDateTime end = parseDatetime(expires);
    if (!end.isValid())
        qCWarning(lcDownloads) << "movie row without a readable expiry";
    const QDateTime now = QDateTime::currentDateTime();
    // The end itself already counts as expired, so a timer that fires exactly then finds the right
    // ended. One that fires a little early finds time left and is simply set again.
    const bool timeRanOut = end.isValid() && now >= end;
    bool expired = timeRanOut;
    // Three views of three are used up. Text that is not a number counts as 0, so a stream with
    // both counts empty is expired as well.
    if (!expired && purchaseType == QLatin1String("Stream"))
        expired = views.toDouble() >= max_views.toDouble();
    setExpiryButtons(expired);
    showExpiry(expired, timeRanOut);
    if (!expired && end.isValid()) {
        // A timer waits at most about 24 days; a longer wait is judged again then.
        const qint64 wait = std::clamp<qint64>(now.msecsTo(end), 0, std::numeric_limits<int>::max());
        // With 60 days left the wait is cut to about 24.8 days, so the judgement runs again near
        // days 24.8 and 49.7, and the third wait reaches the end.
        m_expiryTimer.start(std::chrono::milliseconds(wait));
    }
}

// Renew acts (and shows) only on an ended right to watch; Delete acts on
// every movie and is wired once, at first display.
void DownloadTileBox::setExpiryButtons(bool expired)
{
    movie_has_expired = expired;
    disconnectTap(QStringLiteral("renewButton"));
    m_look.setLook(QStringLiteral("renewButton"), expired ? QStringLiteral("look 3") : QStringLiteral("look 1"));
    if (expired)
        onTap(QStringLiteral("renewButton"), [this] { renew_subscription(); });
}

void DownloadTileBox::showExpiredAlert()
{
    m_ground.overlays.ShowAlert(QStringLiteral("Movie Expired."),
                                QStringLiteral("You cannot view this movie because it has expired. Please click on the "
                                               "renew button to renew your current subscription."));
}

// The right to watch may have ended while the box was open (a rental's time
// passed, a stream's last viewing was counted): judged again on every tap.
void DownloadTileBox::StartPlayingMovie()
{
    checkExpiredMovie();
    if (movie_has_expired) {
        showExpiredAlert();
    } else if (waitsForTap()) {
        downloadHere();
    } else if (purchaseType == QLatin1String("Stream")) {
        setShareParameters();
        emit m_downloads.playOnlineRequested(downloadUrl, movie_product_id);
    } else {
        playPauseOrResume([this] { playDownloadedMovie(); });
    }
}

bool DownloadTileBox::waitsForTap() const
{
    // Turns false once downloadHere() has set automatic_download, so the next tap goes to
    // playPauseOrResume().
    return isDownload && automatic_download != 1 && !engine().isComplete;
}

void DownloadTileBox::offerDownloadHere()
{
    if (!waitsForTap() || movie_has_expired)
        return;
    m_look.setVisible(QStringLiteral("Progress"), true);
    // A file kept on the device is checked before it is offered for download.
    const KeptFiles *kept = keptFiles();
    setStatus(kept && kept->isWaitingForLink(fileName) ? waitingForLinkText() : QStringLiteral("TAP TO DOWNLOAD"));
}

// From the first tap on, the row downloads (and resumes at every later
// build) as a purchase made on this phone does. While its kept file is
// checked, the download waits for the check: a whole file needs none, and
// starting one would throw the file away.
void DownloadTileBox::downloadHere()
{
    automatic_download = 1;
    m_downloads.database().markMovieDownloadWanted(SN);
    if (const KeptFiles *kept = keptFiles(); !kept || !kept->isChecking(fileName))
        decideDownload();
}

KeptFiles *DownloadTileBox::keptFiles() const
{
    return m_downloads.hasDatabase() ? &m_downloads.keptFiles() : nullptr;
}

// A row that knows no size yet while its file is on the device may be a
// kept file whose check had not ended when the app did (it waited for
// Wi-Fi): it is checked before it is offered or fetched again, as when the
// purchase list brought it back.
bool DownloadTileBox::checkKeptFile()
{
    KeptFiles *kept = keptFiles();
    if (!kept || fileName.isEmpty() || movie_has_expired || engine().isComplete || engine().fileSize > 0
        || engine().totalBytesLoaded > 0)
        return false;
    kept->check(movie_product_id, user_id, fileName, QUrl(downloadUrl.trimmed()));
    return kept->isChecking(fileName);
}

// A download asked for waits for its kept file's check.
void DownloadTileBox::showWaitForKeptFile()
{
    m_look.setVisible(QStringLiteral("Progress"), true);
    if (keptFiles()->isWaitingForLink(fileName))
        setStatus(waitingForLinkText());
}

// A whole file makes the row complete, and the box rebuilds this tile; for
// any other answer the tile offers its download again, or starts the one
// that was asked for meanwhile.
void DownloadTileBox::onKeptFileChecked(bool found, const QString &checkedFile)
{
    if (found || checkedFile != fileName || !isDownload || engine().isComplete)
        return;
    if (automatic_download == 1)
        decideDownload();
    else
        offerDownloadHere();
}

void DownloadTileBox::playDownloadedMovie()
{
    setShareParameters();
    m_downloads.MovieViewed(movie_product_id);
    playLocalFile();
}

void DownloadTileBox::setShareParameters()
{
    setShareVisible({QStringLiteral("Check out ") + title + QStringLiteral(" on zarnel."), QString(),
                     m_ground.config.publicWebBase() + QStringLiteral("zarnel/view/") + id + QStringLiteral("/Movie"),
                     m_ground.session.addresses().IMAGE + artwork});
}

void DownloadTileBox::renew_subscription()
{
    if (m_downloads.renewals().isUnderWay())
        return;
    if (m_downloads.renewalsHeld()) {
        m_ground.overlays.ShowAlert(QStringLiteral("Subscription Renewal"),
                                    QStringLiteral("Your last renewal is not confirmed yet: it is being checked with "
                                                   "norvi. Tap Refresh in a moment to see whether it went through."));
        return;
    }
    if (!m_ground.session.isLoggedIn()) {
        m_ground.overlays.ShowLoginModal();
        return;
    }
    m_downloads.renewals().send(m_ground.service, m_ground.overlays, Endpoint::ZarnelConfirmRenewal,
                                {movie_product_id}, m_ground.session.commonVariables(), Texts::pleaseWait,
                                Overlays::WaitKind::Ordinary, this,
                                [this](const ServiceAnswer &answer) { confirmSubscriptionRenewal(answer); },
                                [this] { m_ground.reactions.onIOError(); });
}

void DownloadTileBox::confirmSubscriptionRenewal(const ServiceAnswer &answer)
{
    if (answer.isSuccess())
        // A charge: only a tap on its confirm renews, never the Enter key.
        m_ground.overlays.ShowPrompt(answer.caption(), answer.statusMessage(), [this] { onRenewalConfirmation(); },
                                     Overlays::DefaultButton::None);
    else
        m_ground.reactions.showRefusal(answer);
}

// The renewal charges the wallet: its wait shows above any other, and an
// answer that cannot be read is told as an unknown outcome.
void DownloadTileBox::onRenewalConfirmation()
{
    if (m_downloads.renewals().isUnderWay())
        return;
    // The right may have come back while the prompt was up (the account's
    // purchases, read again after a renewal whose answer was lost, carried
    // it): no second renewal is charged for it.
    checkExpiredMovie();
    if (!movie_has_expired) {
        qCInfo(lcDownloads) << "the movie may be watched again; the renewal is not sent";
        m_ground.overlays.ShowAlert(QStringLiteral("Subscription Renewal"),
                                    QStringLiteral("Your movie subscription is renewed already, so nothing more "
                                                   "was charged."));
        return;
    }
    m_downloads.renewals().send(m_ground.service, m_ground.overlays, Endpoint::ZarnelRenewPurchase,
                                {purchase_id, m_ground.store.text(StoreKey::uid)}, m_ground.session.commonVariables(),
                                Texts::pleaseWait, Overlays::WaitKind::Charge, this,
                                [this](const ServiceAnswer &answer) { completeRenewalProcess(answer); },
                                [this] {
                                    if (m_ground.service.failureMayHaveReachedService())
                                        m_downloads.holdRenewalsUntilPurchasesRead();
                                    m_ground.reactions.onPurchaseFailure();
                                });
}

void DownloadTileBox::completeRenewalProcess(const ServiceAnswer &answer)
{
    if (answer.status() == StatusWord::Error) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    if (!answer.isSuccess())
        return;
    m_downloads.UpdateRenewedMovie(answer, user_id);
    movie_product_id = answer.text(QStringLiteral("movie/ActivePurchase/movie_product_id"));
    takeRight({answer.text(QStringLiteral("movie/ActivePurchase/expires")),
               answer.text(QStringLiteral("movie/ActivePurchase/views")),
               answer.text(QStringLiteral("movie/MovieProduct/max_views")),
               answer.text(QStringLiteral("movie/ActivePurchase/purchase_id"))});
    m_ground.store.setText(StoreKey::balance, answer.text(QStringLiteral("balance")));
    m_ground.store.flush();
    m_ground.overlays.ShowAlert(QStringLiteral("Subscription Renewal"),
                                QStringLiteral("Congratulations! Your movie subscription has been renewed"));
}

void DownloadTileBox::takeRight(const Database::MovieRight &right)
{
    expires = right.expires;
    views = right.views;
    max_views = right.maxViews;
    purchase_id = right.purchaseId;
    SetViews(views);
    checkExpiredMovie();
    offerDownloadHere();
}

// A delete cannot be undone here (a rental's remaining time goes with the
// file), so only a tap on the prompt's confirm deletes, never the Enter key.
void DownloadTileBox::confirmMovieDelete()
{
    const QString message = movie_has_expired
        ? QStringLiteral("Are you sure you want to delete this expired movie?")
        : QStringLiteral("Are you sure you want to delete ") + title.toHtmlEscaped()
              + QStringLiteral(" from this device?");
    m_ground.overlays.ShowPrompt(QStringLiteral("Confirm Delete"), message, [this] { completeMovieDelete(); },
                                 Overlays::DefaultButton::None);
}

void DownloadTileBox::completeMovieDelete()
{
    // The row goes last, after the pause and the file. DeleteCache() keeps a file that more than
    // one row names, and that count relies on this row still being there.
    deleteFromBox([this] { m_downloads.DeleteExpiredMovie(movie_product_id, user_id); }, DownloadsBox::List::Movies);
}
