#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class RetryClock;

class QNetworkAccessManager;
class QNetworkReply;

// One resumable download of a media file into a file of the storage directory,
// with its progress kept in the item's database row.
//
// Bytes are read as they arrive into a buffer that is written to the file
// whenever it holds more than flushThreshold bytes, and every writeIntervalMs
// whatever it holds, so that a slow link loses at most that much to a kill. The file is synced to disk
// and only then the new count stored, in one step, once syncBytes more bytes
// are written or syncInterval has passed (and at pause, failure and
// completion): the stored count never exceeds what is safely on disk. A resume
// first cuts the file back to the stored count, which makes file and row agree
// again after a crash. The progress shown follows the bytes received, so a
// small file on a slow link moves its bar long before its first write.
//
// A resumed answer is appended only when it is a 206 whose Content-Range
// starts at the stored count, whose total is the stored size and whose
// validator (ETag or Last-Modified, sent back as If-Range) is the first
// answer's. A 200 to a range is taken only when it is the whole file; a text
// page is never a media file. When the server's file changed (another size or
// validator, a 416, a 206 from another byte) the old bytes are dropped and the
// file is fetched again from its start. Redirects are followed. A request that
// receives nothing for the stall timeout, or less than slowestTransfer bytes
// in one such span (a server that drips), fails like a lost connection. A failed
// write (a full disk) is a failure: the download is paused with the bytes that
// reached the disk, never reported complete.
//
// A transfer that breaks off for a network reason (dropped, reset, refused,
// stalled) is not shown as a failure at once: the engine asks again for the
// rest, from the stored count, after each of reconnectWaits in turn, and
// fails only when the last of them has brought nothing. A retry that brings
// bytes starts the series over. Meanwhile it still counts as downloading
// (reconnecting() tells each wait); a pause (a tap, a logout, a delete, the
// app's exit) ends the wait. The waits run on a RetryClock, a timer unless a
// test hands the engine its own.
class DownloadEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 flushThreshold = 500000;
    static constexpr qint64 syncBytes = 16 * 1024 * 1024;
    static constexpr int syncIntervalMs = 1000;
    // What arrived is written and stored at least this often.
    static constexpr int writeIntervalMs = 2000;
    // How much Qt may hold unread for us; bounds the memory of a download.
    static constexpr qint64 readBufferSize = 256 * 1024;
    static constexpr int defaultStallTimeoutMs = 30000;
    static constexpr qint64 slowestTransfer = 4096;
    // The waits before each automatic retry of a broken-off transfer.
    static QList<int> defaultReconnectWaits() { return {1000, 3000, 9000}; }
    // The waits that new engines take; none turns automatic retries off.
    static void setReconnectWaitsForNewEngines(const QList<int> &milliseconds);

    // Connection: no answer, or one broken off (refused, reset, stalled, no
    // network). Stalled: the server answered and then stopped sending, its
    // connection still open. Server: a working server answered with something
    // other than the file (an HTTP error status, an error page, a file that
    // keeps changing under a resume).
    enum class Failure { None, Connection, Stalled, Server, OutOfSpace, Storage, FileInUse };

    // Stores the bytes written and the file size in the item's row.
    using ProgressStore = std::function<void(qint64 bytes, qint64 fileSize)>;
    // Keeps the validator of the file being downloaded with its row.
    using ValidatorStore = std::function<void(const QByteArray &validator)>;

    explicit DownloadEngine(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~DownloadEngine() override;

    // The file for a name that the service gave, inside storageDir; empty (and
    // logged) when the name is not one plain file name, names one of the app's
    // own files or a cached picture.
    static QString localFilePath(const QString &storageDir, const QString &fileName);
    // The GET of a media file, from byte `from` of a file of `size` bytes;
    // with a validator, the range is asked only if the file is still that one.
    static QNetworkRequest mediaRequest(const QUrl &url, qint64 from, qint64 size,
                                        const QByteArray &validator = {});
    // Whether some engine is downloading into this file now.
    static bool isFileInUse(const QString &filePath);

    void setSource(const QUrl &downloadUrl, const QString &filePath);
    void setProgressStore(ProgressStore store) { m_store = std::move(store); }
    void setValidatorStore(ValidatorStore store) { m_validatorStore = std::move(store); }
    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }
    void setReconnectWaits(const QList<int> &milliseconds) { m_reconnectWaits = milliseconds; }
    QList<int> reconnectWaits() const { return m_reconnectWaits; }
    // The clock the waits between retries run on.
    void setRetryClock(std::unique_ptr<RetryClock> clock);
    // Waiting to ask again for a transfer that broke off.
    bool isReconnecting() const;
    // Automatic retries since the last one that brought bytes.
    int reconnects() const { return m_reconnects; }
    QString filePath() const { return m_filePath; }
    bool hasFile() const;

    void StartDownload();
    void ResumeDownload();
    void DoPauseDownload();
    void DeleteCache();

    qint64 totalBytesLoaded = 0;
    qint64 fileSize = 0;
    // The ETag (or Last-Modified) of the file whose bytes are being written.
    QByteArray validator;
    bool isDownloading = false;
    bool isPaused = false;
    bool isComplete = false;

    qint64 bufferedBytes() const { return m_buffer.size(); }
    // Share of the file received, written or still in the buffer; 0 while
    // the size is unknown. The stored count moves only with the writes.
    qreal fraction() const;
    int progressStores() const { return m_stores; }
    // Why the last failure happened.
    Failure failure() const { return m_failure; }

signals:
    // A request went out ("DOWNLOADING").
    void requested();
    // The received share changed or the size became known.
    void progressed(qreal fraction);
    // The transfer broke off (why: Connection or Stalled) and the engine
    // waits to ask again; it still counts as downloading.
    void reconnecting(DownloadEngine::Failure why);
    // The download stopped on a failure; it is paused with its bytes kept.
    void failed();
    // The whole file is written; bytes is its length.
    void completed(qint64 bytes);

private:
    enum class Verdict { Accept, Refuse, FileChanged };
    static bool isAppFile(const QString &fileName);
    void request();
    bool openFile();
    bool answerAccepted();
    Verdict judgeAnswer();
    Verdict judgeRangeAnswer(int status);
    void adoptValidator(const QByteArray &answerValidator);
    QByteArray answerValidator() const;
    void restartChangedFile();
    bool resendUnanswered();
    void requestAgainLater();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void checkTransferRate();
    void writeWhatArrived();
    void take(const QByteArray &bytes);
    void reportProgress();
    bool writeBuffer();
    bool writeAll(const char *data, qint64 size);
    bool makeDurable();
    void storeProgress();
    void stopReply();
    void closeFile();
    void fail(Failure why);
    bool reconnectLater();
    void reconnect();
    void complete();
    void releaseFile();

    QNetworkAccessManager &m_network;
    QUrl m_url;
    QString m_filePath;
    ProgressStore m_store;
    ValidatorStore m_validatorStore;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QByteArray m_buffer;
    qint64 m_requestedFrom = 0;
    // Bytes synced to disk and stored in the row.
    qint64 m_durable = 0;
    QElapsedTimer m_sinceSync;
    // A 200 carrying the whole file replaces the old bytes at its first write.
    bool m_startOverAtWrite = false;
    QByteArray m_startOverValidator;
    bool m_restartedChangedFile = false;
    bool m_resentUnanswered = false;
    int m_stallTimeoutMs = defaultStallTimeoutMs;
    QList<int> m_reconnectWaits;
    std::unique_ptr<RetryClock> m_retryClock;
    int m_reconnects = 0;
    QTimer m_rateCheck;
    QTimer m_writeTick;
    qint64 m_receivedSinceCheck = 0;
    enum class Answer { Unchecked, Accepted, Refused } m_answer = Answer::Unchecked;
    Failure m_failure = Failure::None;
    int m_stores = 0;
    int m_shownPermille = -1;
};
