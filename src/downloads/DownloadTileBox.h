#pragma once

#include "DownloadTile.h"
#include "api/Endpoints.h"

#include <QDateTime>
#include <QTimer>

class KeptFiles;
class ServiceAnswer;

// The tile of one moviedownloads row: artwork, title, expiry and views, the
// download, play / pause / resume on its main button, and once the right to
// watch has ended, renewal against the wallet or deletion.
class DownloadTileBox : public DownloadTile
{
    Q_OBJECT
public:
    DownloadTileBox(const Ground &ground, Downloads &downloads, const Database::Row &row);

    // "year-month-day hours:minutes:seconds" in local time; invalid when the
    // text is not of that form.
    static QDateTime parseDatetime(const QString &text);

    void firstDisplay() override;
    void StartPlayingMovie();
    void checkExpiredMovie();
    void SetViews(const QString &count);
    void setShareParameters();
    void renew_subscription();
    // The service's right to watch for this purchase (a renewal's answer, or
    // the account's purchases read again): the tile judges and shows it at
    // once; its download goes on as it was.
    void takeRight(const Database::MovieRight &right);
    // Delete, on any movie: asks first.
    void confirmMovieDelete();

    QString expires;
    QString views;
    QString max_views;
    QString purchase_id;
    // The row's key, and the account it belongs to (empty for a row no
    // account has claimed).
    qint64 SN = 0;
    QString user_id;
    int automatic_download = 0;
    bool isOldDownload = false;
    bool movie_has_expired = false;

protected:
    bool restartWhenFileGone() const override { return !engine().isComplete && !isOldDownload; }
    bool resumeAtBuild() const override;
    int lookAtBuild() const override;
    void alertOnFailure(DownloadEngine::Failure failure) override;
    void storeProgress(qint64 bytes, qint64 fileSize) override;
    void markComplete(qint64 bytes) override;

private:
    void confirmSubscriptionRenewal(const ServiceAnswer &answer);
    void onRenewalConfirmation();
    void completeRenewalProcess(const ServiceAnswer &answer);
    void completeMovieDelete();
    void showExpiredAlert();
    void playDownloadedMovie();
    void setExpiryButtons(bool expired);
    // A purchase listed from the account's home feed has no file on this
    // phone until the user asks for it with a tap.
    bool waitsForTap() const;
    void downloadHere();
    void onKeptFileChecked(bool found, const QString &checkedFile);
    // The downloads' kept files, once there is a database.
    KeptFiles *keptFiles() const;
    bool checkKeptFile();
    void showWaitForKeptFile();
    // A listed purchase that may be watched shows the tap that downloads it.
    void offerDownloadHere();
    void showExpiry(bool expired, bool timeRanOut);
    QString expiryLine(bool expired, bool timeRanOut) const;

    // Runs out when a valid rental's or stream's time does.
    QTimer m_expiryTimer;
};
