#include "DownloadEngine.h"

#include "app/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <unistd.h>

namespace {

// The first byte of a "bytes first-last/total" Content-Range, or -1.
qint64 rangeStart(const QByteArray &contentRange)
{
    const QByteArray value = contentRange.trimmed();
    if (!value.startsWith("bytes "))
        return -1;
    const int dash = value.indexOf('-');
    bool ok = false;
    const qint64 start = value.mid(6, dash - 6).trimmed().toLongLong(&ok);
    return dash > 6 && ok ? start : -1;
}

// The total of a Content-Range, or 0 when it is not given.
qint64 rangeTotal(const QByteArray &contentRange)
{
    const int slash = contentRange.indexOf('/');
    return slash < 0 ? 0 : qMax<qint64>(0, contentRange.mid(slash + 1).trimmed().toLongLong());
}

} // namespace

DownloadEngine::DownloadEngine(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{
}

DownloadEngine::~DownloadEngine()
{
    stopReply();
    closeFile();
}

// The app's own files share the storage directory with the media: a media
// name must never overwrite the settings, the store or the database.
bool DownloadEngine::isAppFile(const QString &fileName)
{
    static const QStringList appFiles{QStringLiteral("norvi.conf"), QStringLiteral("norvi.store"),
                                      QStringLiteral("norviDB.db"), QStringLiteral("norviDB.db-wal"),
                                      QStringLiteral("norviDB.db-shm"), QStringLiteral("norviDB.db-journal")};
    return appFiles.contains(fileName) || fileName.startsWith(QLatin1String("norvi.store."));
}

QString DownloadEngine::localFilePath(const QString &storageDir, const QString &fileName)
{
    const bool plain = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
                       && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
                       && !fileName.contains(QChar(0)) && fileName.size() <= 255;
    if (!plain || isAppFile(fileName)) {
        qCWarning(lcDownloads) << "refused a media file name that is not one plain file name:" << fileName;
        return {};
    }
    return QDir(storageDir).filePath(fileName);
}

QNetworkRequest DownloadEngine::mediaRequest(const QUrl &url, qint64 from, qint64 size)
{
    QNetworkRequest request(url);
    // A compressed answer would lose its Content-Length and its byte offsets.
    request.setRawHeader("Accept-Encoding", "identity");
    if (from > 0)
        request.setRawHeader("range", "bytes=" + QByteArray::number(from) + '-' + QByteArray::number(size));
    return request;
}

void DownloadEngine::setSource(const QUrl &downloadUrl, const QString &filePath)
{
    m_url = downloadUrl;
    m_filePath = filePath;
}

bool DownloadEngine::hasFile() const
{
    return !m_filePath.isEmpty() && QFileInfo::exists(m_filePath);
}

qreal DownloadEngine::fraction() const
{
    return fileSize > 0 ? qMin<qreal>(1.0, qreal(totalBytesLoaded) / qreal(fileSize)) : 0.0;
}

void DownloadEngine::StartDownload()
{
    totalBytesLoaded = 0;
    fileSize = 0;
    request();
}

void DownloadEngine::ResumeDownload()
{
    request();
}

void DownloadEngine::request()
{
    stopReply();
    m_buffer.truncate(0);
    isDownloading = true;
    isPaused = false;
    emit requested();
    if (fileSize > 0 && totalBytesLoaded > fileSize) {
        qCWarning(lcDownloads) << "stored count beyond the file size; the download starts again from zero";
        totalBytesLoaded = 0;
    }
    if (!openFile()) {
        fail();
        return;
    }
    if (fileSize > 0 && totalBytesLoaded == fileSize) {
        // Every byte reached the file before the app stopped; only the
        // completion is missing, and a range past the end would be refused.
        complete();
        return;
    }
    m_requestedFrom = totalBytesLoaded;
    m_answer = Answer::Unchecked;
    m_reply = m_network.get(mediaRequest(m_url, m_requestedFrom, fileSize));
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadEngine::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadEngine::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadEngine::onFinished);
    m_buffer.reserve(flushThreshold + readBufferSize);
}

// Opens the file and makes it agree with the stored count: bytes past the
// count (written before a crash, never counted) are cut off; a file shorter
// than the count (cut by someone else) lowers the count to what is there.
bool DownloadEngine::openFile()
{
    closeFile();
    if (m_filePath.isEmpty())
        return false;
    m_file.setFileName(m_filePath);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        qCWarning(lcDownloads) << "cannot open the media file:" << m_file.errorString();
        return false;
    }
    const qint64 length = m_file.size();
    if (length > totalBytesLoaded && !m_file.resize(totalBytesLoaded)) {
        qCWarning(lcDownloads) << "cannot cut the media file back to its stored length:" << m_file.errorString();
        closeFile();
        return false;
    }
    if (length < totalBytesLoaded) {
        qCWarning(lcDownloads) << "media file shorter than its stored count; resuming from" << length;
        totalBytesLoaded = length;
        storeProgress();
    }
    return m_file.seek(totalBytesLoaded);
}

bool DownloadEngine::answerAccepted()
{
    if (m_answer == Answer::Unchecked && m_reply
        && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        m_answer = checkAnswer() ? Answer::Accepted : Answer::Refused;
    return m_answer == Answer::Accepted;
}

bool DownloadEngine::checkAnswer()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray contentRange = m_reply->rawHeader("Content-Range");
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (status == 206 && rangeStart(contentRange) == m_requestedFrom) {
        const qint64 total = rangeTotal(contentRange);
        if (fileSize > 0 && total > 0 && total != fileSize)
            return forgetChangedFile(total);
        if (fileSize <= 0)
            fileSize = total;
        return true;
    }
    if (status == 200) {
        if (m_requestedFrom > 0) {
            // The whole file instead of the rest of it: start the file again.
            qCInfo(lcDownloads) << "the server ignored the range; the download starts again from zero";
            totalBytesLoaded = 0;
            m_requestedFrom = 0;
            fileSize = 0;
            if (!m_file.resize(0) || !m_file.seek(0))
                return false;
            storeProgress();
        }
        // The whole file: its length is the size, whatever was stored.
        if (length > 0)
            fileSize = length;
        return true;
    }
    qCWarning(lcDownloads) << "media answer refused: HTTP status" << status << "Content-Range" << contentRange
                           << "for a request from byte" << m_requestedFrom;
    return false;
}

// The server's file is no longer the one whose first bytes were written: they
// are dropped, and the next resume fetches the new file from its start.
bool DownloadEngine::forgetChangedFile(qint64 newSize)
{
    qCWarning(lcDownloads) << "the media file changed size on the server, from" << fileSize << "to" << newSize
                           << "bytes; its download starts again from zero";
    totalBytesLoaded = 0;
    fileSize = newSize;
    if (m_file.isOpen())
        m_file.resize(0);
    storeProgress();
    return false;
}

void DownloadEngine::onMetaData()
{
    if (m_answer != Answer::Unchecked)
        return;
    if (answerAccepted())
        emit progressed(fraction());
}

void DownloadEngine::onReadyRead()
{
    if (!m_reply)
        return;
    if (!answerAccepted()) {
        if (m_answer == Answer::Refused)
            fail();
        return;
    }
    m_buffer += m_reply->readAll();
    if (m_buffer.size() > flushThreshold && !writeBuffer())
        fail();
}

void DownloadEngine::onFinished()
{
    if (!m_reply)
        return;
    const bool accepted = answerAccepted();
    if (accepted)
        m_buffer += m_reply->readAll();
    if (!accepted || m_reply->error() != QNetworkReply::NoError) {
        if (m_reply->error() != QNetworkReply::NoError)
            qCInfo(lcDownloads) << "media download failed:" << m_reply->errorString();
        fail();
        return;
    }
    if (!writeBuffer()) {
        fail();
        return;
    }
    if (fileSize > 0 && totalBytesLoaded != fileSize) {
        qCWarning(lcDownloads) << "media answer ended at" << totalBytesLoaded << "of" << fileSize << "bytes";
        fail();
        return;
    }
    if (fileSize <= 0)
        fileSize = totalBytesLoaded;
    complete();
}

// Writes the buffer, flushes the file to disk and only then stores the new
// count. A failed write cuts the file back to the stored count.
bool DownloadEngine::writeBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const bool written = m_file.isOpen() && m_file.write(m_buffer) == m_buffer.size() && m_file.flush()
                         && ::fdatasync(m_file.handle()) == 0;
    if (!written) {
        qCWarning(lcDownloads) << "writing the media file failed:" << m_file.errorString();
        m_buffer.truncate(0);
        if (m_file.isOpen())
            m_file.resize(totalBytesLoaded);
        return false;
    }
    totalBytesLoaded += m_buffer.size();
    m_buffer.truncate(0);
    storeProgress();
    emit progressed(fraction());
    return true;
}

void DownloadEngine::storeProgress()
{
    ++m_stores;
    if (m_store)
        m_store(totalBytesLoaded, fileSize);
}

void DownloadEngine::DoPauseDownload()
{
    if (!isDownloading || isComplete || isPaused)
        return;
    if (m_answer == Answer::Accepted && m_reply)
        m_buffer += m_reply->readAll();
    writeBuffer();
    stopReply();
    closeFile();
    storeProgress();
    isPaused = true;
    isDownloading = false;
}

void DownloadEngine::fail()
{
    DoPauseDownload();
    emit failed();
}

void DownloadEngine::complete()
{
    stopReply();
    closeFile();
    isComplete = true;
    isDownloading = false;
    isPaused = false;
    emit completed(totalBytesLoaded);
}

void DownloadEngine::stopReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void DownloadEngine::closeFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void DownloadEngine::DeleteCache()
{
    closeFile();
    if (hasFile())
        QFile::remove(m_filePath);
}
