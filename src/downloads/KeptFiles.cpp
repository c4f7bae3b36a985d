/*
 * Tells whether a file on disk is a finished download by holding its size against the
 * Content-Length of a HEAD reply. check filters the candidates and enters a waiter object in
 * m_checking, askSize sends the request at once or when the gate opens, and isWhole judges the
 * reply. finish ends a check either way, and until it runs the entry in m_checking keeps a second
 * check of the same file name from starting.
 */
#include "KeptFiles.h"

#include "Database.h"
#include "DownloadEngine.h"
#include "LinkGate.h"
#include "api/AnswerLimits.h"
#include "api/BoundedReply.h"
#include "core/Logging.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

KeptFiles::KeptFiles(QNetworkAccessManager &network, Database &database, LinkGate &gate, QString storageDir,
                     QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_database(database)
    , m_gate(gate)
    , m_storageDir(std::move(storageDir))
{
}

bool KeptFiles::isWaitingForLink(const QString &fileName) const
{
    QObject *waiter = m_checking.value(fileName);
    return waiter && m_gate.isWaiting(waiter);
}

void KeptFiles::check(const QString &movieProductId, const QString &userId, const QString &fileName, const QUrl &url)
{
    const QString path = DownloadEngine::localFilePath(m_storageDir, fileName);
    // An empty path counts as size 0, as does a missing file, so both end at the test below.
    const qint64 size = path.isEmpty() ? 0 : QFileInfo(path).size();
    // A file another row names is that row's, whatever state it is in.
    if (size <= 0 || !AnswerLimits::isWebAddress(url.toString()) || isChecking(fileName)
        || m_database.countRowsNamingFile(fileName, false) != 1)
        return;
    const Check check{movieProductId, userId, fileName, url, path, size};
    auto *waiter = new QObject(this);
    m_checking.insert(fileName, waiter);
    // admit keeps the callback only when it returns false, so askSize runs from one place or the
    // other. The check is captured by value because the callback may run long after this method
    // returns.
    if (m_gate.admit(waiter, [this, check] { askSize(check); }))
        askSize(check);
    else
        qCInfo(lcDownloads) << "a kept file is checked once the link allows downloads";
}

void KeptFiles::askSize(const Check &check)
{
    QNetworkRequest request = BoundedReply::request(check.url);
    // A compressed answer would give the length of the encoded body, which could not match the
    // file on disk.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_network.head(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, check] {
        reply->deleteLater();
        if (!isWhole(check, *reply)) {
            qCInfo(lcDownloads) << "a kept file is not the whole download; its purchase downloads on a tap";
            finish(check, false);
            return;
        }
        const QByteArray etag = reply->rawHeader("ETag").trimmed();
        m_database.setMediaValidator(check.fileName,
                                     etag.isEmpty() ? reply->rawHeader("Last-Modified").trimmed() : etag);
        const bool found = m_database.markMovieKeptComplete(check.movieProductId, check.userId, check.size);
        if (found)
            qCInfo(lcDownloads) << "a downloaded movie found again on disk";
        finish(check, found);
    });
}

bool KeptFiles::isWhole(const Check &check, QNetworkReply &reply) const
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool known = false;
    const qint64 served = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // The file is measured again because it may have changed while the check waited for the link
    // or the reply.
    return reply.error() == QNetworkReply::NoError && status == 200 && known && served == check.size
           && QFileInfo(check.path).size() == check.size;
}

void KeptFiles::finish(const Check &check, bool found)
{
    // The entry goes before the signal, so a slot that calls isChecking for this file already gets
    // false.
    if (QObject *waiter = m_checking.take(check.fileName))
        waiter->deleteLater();
    emit checked(found, check.fileName);
}
