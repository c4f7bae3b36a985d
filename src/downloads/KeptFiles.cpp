#include "KeptFiles.h"

#include "Database.h"
#include "DownloadEngine.h"
#include "api/BoundedReply.h"
#include "core/Logging.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

KeptFiles::KeptFiles(QNetworkAccessManager &network, Database &database, QString storageDir, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_database(database)
    , m_storageDir(std::move(storageDir))
{
}

void KeptFiles::check(const QString &movieProductId, const QString &userId, const QString &fileName, const QUrl &url)
{
    const QString path = DownloadEngine::localFilePath(m_storageDir, fileName);
    const qint64 size = path.isEmpty() ? 0 : QFileInfo(path).size();
    // A file another row names is that row's, whatever state it is in.
    if (size <= 0 || !url.isValid() || m_database.countRowsNamingFile(fileName, false) != 1)
        return;
    QNetworkRequest request = BoundedReply::request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_network.head(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, movieProductId, userId, fileName, path, size] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool known = false;
        const qint64 served = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (reply->error() != QNetworkReply::NoError || status != 200 || !known || served != size
            || QFileInfo(path).size() != size) {
            qCInfo(lcDownloads) << "a kept file is not the whole download; its purchase downloads on a tap";
            emit checked(false);
            return;
        }
        const QByteArray etag = reply->rawHeader("ETag").trimmed();
        m_database.setMediaValidator(fileName, etag.isEmpty() ? reply->rawHeader("Last-Modified").trimmed() : etag);
        const bool found = m_database.markMovieKeptComplete(movieProductId, userId, size);
        if (found)
            qCInfo(lcDownloads) << "a downloaded movie found again on disk";
        emit checked(found);
    });
}
