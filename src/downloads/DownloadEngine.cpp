#include "DownloadEngine.h"

#include "RetryClock.h"
#include "core/Logging.h"
#include "catalogue/PhotoCacher.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cerrno>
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

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The first bytes of a body that tell a server's page from a media file.
constexpr qint64 firstBytesJudged = 64;

// A server's page in place of the media file: an HTML or XHTML type; markup
// where the file's first bytes should be, whatever the type; or, under a text
// type, a beginning of printable text. A text type alone says nothing: a
// server without a type table sends video as text/plain, and no media file
// begins with text.
bool isErrorPage(const QByteArray &type, const QByteArray &firstBytes)
{
    if (type.startsWith("text/html") || type.startsWith("application/xhtml+xml"))
        return true;
    QByteArray start = firstBytes.startsWith("\xEF\xBB\xBF") ? firstBytes.mid(3) : firstBytes;
    start = start.trimmed().toLower();
    if (start.startsWith("<?xml") && start.contains("?>"))
        start = start.mid(start.indexOf("?>") + 2).trimmed();
    if (start.startsWith("<!doctype") || start.startsWith("<html"))
        return true;
    const auto isText = [](char c) { return uchar(c) >= 0x20 ? c != 0x7f : c == '\t' || c == '\n' || c == '\r'; };
    return type.startsWith("text/") && !firstBytes.isEmpty() && std::all_of(firstBytes.cbegin(), firstBytes.cend(), isText);
}

// The files that an engine is downloading into now, with that engine: two
// rows naming one file must never write it at once.
QHash<QString, const DownloadEngine *> &filesInUse()
{
    static QHash<QString, const DownloadEngine *> files;
    return files;
}

QList<int> &reconnectWaitsForNewEngines()
{
    static QList<int> waits = DownloadEngine::defaultReconnectWaits();
    return waits;
}

// Stops a reply and deletes it. A reply with an HTTP error status is failed by
// Qt itself a moment later; aborting it first would fail it a second time, so
// it is only deleted (which ends its transfer all the same).
void letGo(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400 || reply->isFinished() || reply->error() != QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}

} // namespace

DownloadEngine::DownloadEngine(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_reconnectWaits(reconnectWaitsForNewEngines())
    , m_retryClock(std::make_unique<TimerRetryClock>())
{
    connect(&m_rateCheck, &QTimer::timeout, this, &DownloadEngine::checkTransferRate);
    m_writeTick.setInterval(writeIntervalMs);
    connect(&m_writeTick, &QTimer::timeout, this, &DownloadEngine::writeWhatArrived);
}

void DownloadEngine::setRetryClock(std::unique_ptr<RetryClock> clock)
{
    m_retryClock->cancel();
    m_retryClock = std::move(clock);
}

bool DownloadEngine::isReconnecting() const
{
    return m_retryClock->isWaiting();
}

void DownloadEngine::setReconnectWaitsForNewEngines(const QList<int> &milliseconds)
{
    reconnectWaitsForNewEngines() = milliseconds;
}

DownloadEngine::~DownloadEngine()
{
    m_retryClock->cancel();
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
    return appFiles.contains(fileName) || fileName.startsWith(QLatin1String("norvi.store."))
           || fileName.startsWith(QLatin1String("norviDB.db.")) || PhotoCacher::isCacheableName(fileName);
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

QNetworkRequest DownloadEngine::mediaRequest(const QUrl &url, qint64 from, qint64 size, const QByteArray &validator)
{
    QNetworkRequest request(url);
    // Content servers move files about; a redirect never leads from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // A compressed answer would lose its Content-Length and its byte offsets.
    request.setRawHeader("Accept-Encoding", "identity");
    if (from > 0) {
        request.setRawHeader("range", "bytes=" + QByteArray::number(from) + '-' + QByteArray::number(size));
        if (!validator.isEmpty())
            request.setRawHeader("If-Range", validator);
    }
    return request;
}

bool DownloadEngine::isFileInUse(const QString &filePath)
{
    return filesInUse().contains(filePath);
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
    if (fileSize <= 0)
        return 0.0;
    // A whole file sent in place of the rest replaces the written bytes.
    const qint64 received = (m_startOverAtWrite ? 0 : totalBytesLoaded) + m_buffer.size();
    return qMin<qreal>(1.0, qreal(received) / qreal(fileSize));
}

void DownloadEngine::StartDownload()
{
    totalBytesLoaded = 0;
    fileSize = 0;
    m_restartedChangedFile = false;
    m_resentUnanswered = false;
    m_reconnects = 0;
    request();
}

void DownloadEngine::ResumeDownload()
{
    m_restartedChangedFile = false;
    m_resentUnanswered = false;
    m_reconnects = 0;
    request();
}

void DownloadEngine::request()
{
    m_retryClock->cancel();
    stopReply();
    m_buffer.truncate(0);
    m_shownPermille = -1;
    m_failure = Failure::None;
    isDownloading = true;
    isPaused = false;
    emit requested();
    if (fileSize > 0 && totalBytesLoaded > fileSize) {
        qCWarning(lcDownloads) << "stored count beyond the file size; the download starts again from zero";
        totalBytesLoaded = 0;
    }
    if (const DownloadEngine *owner = filesInUse().value(m_filePath); owner && owner != this) {
        qCWarning(lcDownloads) << "another download is writing" << QFileInfo(m_filePath).fileName();
        fail(Failure::FileInUse);
        return;
    }
    if (!openFile()) {
        fail(Failure::Storage);
        return;
    }
    m_durable = totalBytesLoaded;
    m_sinceSync.start();
    if (fileSize > 0 && totalBytesLoaded == fileSize) {
        // Every byte reached the file before the app stopped; only the
        // completion is missing, and a range past the end would be refused.
        complete();
        return;
    }
    m_requestedFrom = totalBytesLoaded;
    m_answer = Answer::Unchecked;
    m_startOverAtWrite = false;
    QNetworkRequest media = mediaRequest(m_url, m_requestedFrom, fileSize, validator);
    media.setTransferTimeout(m_stallTimeoutMs);
    m_reply = m_network.get(media);
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadEngine::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &DownloadEngine::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DownloadEngine::onFinished);
    m_buffer.reserve(flushThreshold + readBufferSize);
    m_receivedSinceCheck = 0;
    m_rateCheck.start(m_stallTimeoutMs);
    m_writeTick.start();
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
    filesInUse().insert(m_filePath, this);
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
    if (m_answer != Answer::Unchecked || !m_reply)
        return m_answer == Answer::Accepted;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt follows a redirect itself; the answer to judge is the one it leads to.
    if (!status.isValid() || isRedirect(status.toInt()))
        return false;
    // A page is told from the file by its first bytes: judged once they are here.
    if (m_reply->isRunning() && m_reply->bytesAvailable() < firstBytesJudged)
        return false;
    switch (judgeAnswer()) {
    case Verdict::Accept:
        m_answer = Answer::Accepted;
        break;
    case Verdict::Refuse:
        m_answer = Answer::Refused;
        break;
    case Verdict::FileChanged:
        m_answer = Answer::Refused;
        restartChangedFile();
        break;
    }
    return m_answer == Answer::Accepted;
}

QByteArray DownloadEngine::answerValidator() const
{
    const QByteArray etag = m_reply->rawHeader("ETag").trimmed();
    return etag.isEmpty() ? m_reply->rawHeader("Last-Modified").trimmed() : etag;
}

DownloadEngine::Verdict DownloadEngine::judgeAnswer()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().trimmed().toLower();
    if ((status == 200 || status == 206) && isErrorPage(type, m_reply->peek(firstBytesJudged))) {
        qCWarning(lcDownloads) << "media answer refused: a server's page (" << type << ") is not a media file";
        return Verdict::Refuse;
    }
    if (status == 206 || (status == 416 && m_requestedFrom > 0))
        return judgeRangeAnswer(status);
    if (status != 200) {
        qCWarning(lcDownloads) << "media answer refused: HTTP status" << status << "for a request from byte"
                               << m_requestedFrom;
        return Verdict::Refuse;
    }
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (m_requestedFrom == 0) {
        // The whole file: its length is the size, whatever was stored.
        if (length > 0)
            fileSize = length;
        adoptValidator(answerValidator());
        return Verdict::Accept;
    }
    // The whole file instead of the rest of it: taken only when it is the
    // whole file for certain, its known size, or the new version of it that
    // the If-Range asked for.
    const QByteArray answered = answerValidator();
    const bool wholeFile = fileSize > 0 && length == fileSize;
    const bool newVersion = !validator.isEmpty() && !answered.isEmpty() && answered != validator;
    if (!wholeFile && !newVersion) {
        qCWarning(lcDownloads) << "media answer refused: a 200 of" << length << "bytes to a range of a file of"
                               << fileSize << "bytes";
        return Verdict::Refuse;
    }
    qCInfo(lcDownloads) << "the server sent the whole file; the download starts again from zero";
    m_startOverAtWrite = true;
    m_startOverValidator = answered;
    fileSize = qMax<qint64>(0, length);
    return Verdict::Accept;
}

// A 206, or a 416 to a resume: appended only when it is the rest of the same file.
DownloadEngine::Verdict DownloadEngine::judgeRangeAnswer(int status)
{
    const QByteArray contentRange = m_reply->rawHeader("Content-Range");
    if (status == 416) {
        qCWarning(lcDownloads) << "the server has no byte" << m_requestedFrom << "of the media file any more ("
                               << contentRange << ")";
        return Verdict::FileChanged;
    }
    const qint64 start = rangeStart(contentRange);
    const qint64 total = rangeTotal(contentRange);
    if (start != m_requestedFrom) {
        qCWarning(lcDownloads) << "media answer starts at" << start << "for a request from byte" << m_requestedFrom;
        return m_requestedFrom > 0 ? Verdict::FileChanged : Verdict::Refuse;
    }
    const QByteArray answered = answerValidator();
    if (m_requestedFrom > 0) {
        if (fileSize > 0 && total > 0 && total != fileSize) {
            qCWarning(lcDownloads) << "the media file changed size on the server, from" << fileSize << "to" << total;
            return Verdict::FileChanged;
        }
        if (!validator.isEmpty() && !answered.isEmpty() && answered != validator) {
            qCWarning(lcDownloads) << "the media file was replaced on the server";
            return Verdict::FileChanged;
        }
    }
    if (fileSize <= 0 || m_requestedFrom == 0)
        fileSize = total;
    if (validator.isEmpty() || m_requestedFrom == 0)
        adoptValidator(answered);
    return Verdict::Accept;
}

void DownloadEngine::adoptValidator(const QByteArray &answerValidator)
{
    if (answerValidator == validator)
        return;
    validator = answerValidator;
    if (m_validatorStore)
        m_validatorStore(validator);
}

// The server's file is no longer the one whose first bytes were written: they
// are dropped, and the file is fetched again from its start, once per attempt.
void DownloadEngine::restartChangedFile()
{
    // Aborted once its own signal is done; an abort inside it upsets Qt.
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        QMetaObject::invokeMethod(reply, [reply] { letGo(reply); }, Qt::QueuedConnection);
    }
    if (m_restartedChangedFile) {
        fail(Failure::Server);
        return;
    }
    m_restartedChangedFile = true;
    qCWarning(lcDownloads) << "the media file changed on the server; its download starts again from zero";
    totalBytesLoaded = 0;
    m_durable = 0;
    fileSize = 0;
    storeProgress();
    adoptValidator({});
    if (m_file.isOpen())
        m_file.resize(0);
    requestAgainLater();
}

// Out of the old reply's signal, unless the download has stopped meanwhile.
void DownloadEngine::requestAgainLater()
{
    QMetaObject::invokeMethod(this, [this] {
        if (isDownloading && !isPaused && !isComplete)
            request();
    }, Qt::QueuedConnection);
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
        if (m_reply && m_answer == Answer::Refused)
            fail(Failure::Server);
        return;
    }
    take(m_reply->readAll());
    if (m_buffer.size() > flushThreshold && !writeBuffer())
        fail(Failure::Storage);
}

void DownloadEngine::take(const QByteArray &bytes)
{
    m_buffer += bytes;
    m_receivedSinceCheck += bytes.size();
    if (!bytes.isEmpty())
        m_reconnects = 0;
    reportProgress();
}

// Told once per tenth of a per cent, not for every arrival or write.
void DownloadEngine::reportProgress()
{
    const int shown = int(fraction() * 1000);
    if (shown != m_shownPermille) {
        m_shownPermille = shown;
        emit progressed(fraction());
    }
}

// Qt's transfer timeout catches a server that sends nothing; this one catches
// a server that sends a few bytes now and then.
void DownloadEngine::checkTransferRate()
{
    if (!m_reply) {
        m_rateCheck.stop();
        return;
    }
    if (m_answer == Answer::Accepted && m_receivedSinceCheck < slowestTransfer) {
        qCWarning(lcDownloads) << "the media transfer is stalled:" << m_receivedSinceCheck << "bytes in"
                               << m_stallTimeoutMs << "ms";
        fail(Failure::Stalled);
        return;
    }
    m_receivedSinceCheck = 0;
}

// A slow link fills the buffer slowly: at 2,000 B/s half a megabyte takes four
// minutes, all of it lost to a kill. What arrived is written, synced and
// stored now and then whatever the buffer holds.
void DownloadEngine::writeWhatArrived()
{
    if (!m_reply || m_answer != Answer::Accepted)
        return;
    if (m_reply->isOpen())
        take(m_reply->readAll());
    if (!writeBuffer() || (totalBytesLoaded != m_durable && !makeDurable()))
        fail(Failure::Storage);
}

// Qt fails every request still waiting for a connection to a host when one
// of that host's connections breaks, though the waiting ones never reached the
// server: a closed connection with no answer at all is asked again, once.
bool DownloadEngine::resendUnanswered()
{
    if (m_resentUnanswered || m_reply->error() != QNetworkReply::RemoteHostClosedError
        || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    m_resentUnanswered = true;
    qCInfo(lcDownloads) << "the media request was closed unanswered; it is sent again";
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    requestAgainLater();
    return true;
}

void DownloadEngine::onFinished()
{
    if (!m_reply || resendUnanswered())
        return;
    const bool accepted = answerAccepted();
    if (!m_reply)
        return; // started again from zero
    if (accepted && m_reply->isOpen())
        take(m_reply->readAll());
    if (!accepted || m_reply->error() != QNetworkReply::NoError) {
        if (m_reply->error() != QNetworkReply::NoError)
            qCInfo(lcDownloads) << "media download failed:" << m_reply->errorString();
        // Qt's transfer timeout after the answer began: the server went quiet.
        const QNetworkReply::NetworkError error = m_reply->error();
        const bool stalled = accepted
                             && (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError);
        fail(m_answer == Answer::Refused ? Failure::Server : stalled ? Failure::Stalled : Failure::Connection);
        return;
    }
    if (!writeBuffer() || !makeDurable()) {
        fail(Failure::Storage);
        return;
    }
    if (fileSize > 0 && totalBytesLoaded != fileSize) {
        qCWarning(lcDownloads) << "media answer ended at" << totalBytesLoaded << "of" << fileSize << "bytes";
        fail(Failure::Connection);
        return;
    }
    if (fileSize <= 0) {
        fileSize = totalBytesLoaded;
        storeProgress();
    }
    complete();
}

bool DownloadEngine::writeAll(const char *data, qint64 size)
{
    const int handle = m_file.handle();
    while (size > 0) {
        const ssize_t written = ::write(handle, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Writes the buffer to the file. The bytes are synced and their count stored
// only every syncBytes or syncIntervalMs (makeDurable). A failed write cuts the
// file back to the bytes before it, and keeps what is durable of them.
bool DownloadEngine::writeBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    if (!m_file.isOpen()) {
        m_buffer.truncate(0);
        return false;
    }
    if (m_startOverAtWrite) {
        // Row first: a crash in between leaves a count of zero, never old bytes
        // counted under the new file's validator.
        m_startOverAtWrite = false;
        totalBytesLoaded = 0;
        m_durable = 0;
        storeProgress();
        if (!m_file.resize(0) || !m_file.seek(0)) {
            m_buffer.truncate(0);
            return false;
        }
        adoptValidator(m_startOverValidator);
    }
    if (!writeAll(m_buffer.constData(), m_buffer.size())) {
        const int error = errno;
        m_failure = error == ENOSPC || error == EDQUOT || error == EFBIG ? Failure::OutOfSpace : Failure::Storage;
        qCWarning(lcDownloads) << "writing the media file failed:" << qt_error_string(error);
        m_buffer.truncate(0);
        m_file.resize(totalBytesLoaded);
        m_file.seek(totalBytesLoaded);
        makeDurable();
        return false;
    }
    totalBytesLoaded += m_buffer.size();
    m_buffer.truncate(0);
    if (totalBytesLoaded - m_durable >= syncBytes || m_sinceSync.hasExpired(syncIntervalMs)) {
        if (!makeDurable())
            return false;
    }
    reportProgress();
    return true;
}

// Syncs the file and only then stores its count: the one step that makes
// written bytes count.
bool DownloadEngine::makeDurable()
{
    if (!m_file.isOpen())
        return false;
    if (::fdatasync(m_file.handle()) != 0) {
        const int error = errno;
        m_failure = error == ENOSPC || error == EDQUOT ? Failure::OutOfSpace : Failure::Storage;
        qCWarning(lcDownloads) << "syncing the media file failed:" << qt_error_string(error);
        totalBytesLoaded = m_durable;
        m_file.resize(m_durable);
        m_file.seek(m_durable);
        return false;
    }
    m_durable = totalBytesLoaded;
    m_sinceSync.start();
    storeProgress();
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
    m_retryClock->cancel();
    if (!isDownloading || isComplete || isPaused)
        return;
    if (m_answer == Answer::Accepted && m_reply && m_reply->isOpen())
        take(m_reply->readAll());
    if (writeBuffer() && m_file.isOpen() && totalBytesLoaded != m_durable)
        makeDurable();
    stopReply();
    closeFile();
    storeProgress();
    isPaused = true;
    isDownloading = false;
}

void DownloadEngine::fail(Failure why)
{
    if (m_failure == Failure::None)
        m_failure = why;
    if ((m_failure == Failure::Connection || m_failure == Failure::Stalled) && reconnectLater())
        return;
    DoPauseDownload();
    emit failed();
}

// Keeps what arrived (written, synced and stored, as a pause does) and asks
// again for the rest once the next wait is over; false when the waits are
// used up. The download stays "downloading" meanwhile.
bool DownloadEngine::reconnectLater()
{
    if (m_reconnects >= m_reconnectWaits.size())
        return false;
    const Failure why = m_failure;
    DoPauseDownload();
    if (!isPaused || m_failure != why)
        return false; // the bytes that arrived could not be kept
    isPaused = false;
    isDownloading = true;
    const int wait = m_reconnectWaits.at(m_reconnects++);
    qCInfo(lcDownloads) << "the media transfer broke off at" << totalBytesLoaded << "bytes; asking again in" << wait
                        << "ms, retry" << m_reconnects << "of" << m_reconnectWaits.size();
    m_retryClock->wait(wait, [this] { reconnect(); });
    emit reconnecting(why);
    return true;
}

void DownloadEngine::reconnect()
{
    if (!isDownloading || isPaused || isComplete)
        return;
    request();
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
    m_rateCheck.stop();
    m_writeTick.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    letGo(reply);
}

void DownloadEngine::closeFile()
{
    if (m_file.isOpen())
        m_file.close();
    releaseFile();
}

void DownloadEngine::releaseFile()
{
    auto found = filesInUse().find(m_filePath);
    if (found != filesInUse().end() && found.value() == this)
        filesInUse().erase(found);
}

void DownloadEngine::DeleteCache()
{
    closeFile();
    if (hasFile() && !isFileInUse(m_filePath))
        QFile::remove(m_filePath);
}
