#pragma once

#include <QByteArray>
#include <QFile>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One resumable download of a media file into a file of the storage directory,
// with its progress kept in the item's database row.
//
// Bytes are read as they arrive into a buffer that is written to the file, and
// the new count stored, whenever it holds more than flushThreshold bytes (and
// at pause, failure and completion). The file is flushed to disk before its
// new count is stored, so the stored count never exceeds the file's length;
// a resume first cuts the file back to the stored count, which makes file and
// row agree again after a crash.
//
// A resumed answer is appended only when it is a 206 whose Content-Range
// starts at the stored count; a 200 carries the whole file, which then starts
// again from zero. A 206 whose total is not the stored size means the file
// was replaced on the server: the old bytes are dropped and the download
// fails once, so that the next resume fetches the new file from its start. A failed write (a full disk) is a failure: the download is
// paused with the bytes that reached the file, never reported complete.
class DownloadEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 flushThreshold = 500000;
    // How much Qt may hold unread for us; bounds the memory of a download.
    static constexpr qint64 readBufferSize = 256 * 1024;

    // Stores the bytes written and the file size in the item's row.
    using ProgressStore = std::function<void(qint64 bytes, qint64 fileSize)>;

    explicit DownloadEngine(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~DownloadEngine() override;

    // The file for a name that the service gave, inside storageDir; empty (and
    // logged) when the name is not one plain file name or names one of the
    // app's own files.
    static QString localFilePath(const QString &storageDir, const QString &fileName);
    // The GET of a media file, from byte `from` of a file of `size` bytes.
    static QNetworkRequest mediaRequest(const QUrl &url, qint64 from, qint64 size);

    void setSource(const QUrl &downloadUrl, const QString &filePath);
    void setProgressStore(ProgressStore store) { m_store = std::move(store); }
    QString filePath() const { return m_filePath; }
    bool hasFile() const;

    void StartDownload();
    void ResumeDownload();
    void DoPauseDownload();
    void DeleteCache();

    qint64 totalBytesLoaded = 0;
    qint64 fileSize = 0;
    bool isDownloading = false;
    bool isPaused = false;
    bool isComplete = false;

    qint64 bufferedBytes() const { return m_buffer.size(); }
    // Share of the file that is written, 0 while the size is unknown.
    qreal fraction() const;
    int progressStores() const { return m_stores; }

signals:
    // A request went out ("DOWNLOADING").
    void requested();
    // The written share changed or the size became known.
    void progressed(qreal fraction);
    // The download stopped on a failure; it is paused with its bytes kept.
    void failed();
    // The whole file is written; bytes is its length.
    void completed(qint64 bytes);

private:
    static bool isAppFile(const QString &fileName);
    void request();
    bool openFile();
    bool answerAccepted();
    bool checkAnswer();
    bool forgetChangedFile(qint64 newSize);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    bool writeBuffer();
    void storeProgress();
    void stopReply();
    void closeFile();
    void fail();
    void complete();

    QNetworkAccessManager &m_network;
    QUrl m_url;
    QString m_filePath;
    ProgressStore m_store;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QByteArray m_buffer;
    qint64 m_requestedFrom = 0;
    enum class Answer { Unchecked, Accepted, Refused } m_answer = Answer::Unchecked;
    int m_stores = 0;
};
