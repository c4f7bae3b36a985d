#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of a picture as raw bytes. Tiles that ask for the same cache file
// while its fetch is under way share it, so a page that shows one picture on
// two tiles fetches it once. The fetch itself writes the cache file, so the
// picture is kept even when every tile that asked for it is gone by the time
// it arrives.
class PictureFetch : public QObject
{
    Q_OBJECT
public:
    // The fetch under way for cacheFile, or a new one of address that writes
    // what it brings to cacheFile. An empty cacheFile is never shared and
    // nothing is written.
    static PictureFetch *get(QNetworkAccessManager *network, const QString &address, const QString &cacheFile);
    ~PictureFetch() override;

    // The image script's address of the picture name at size: base ends in
    // the script's source parameter, so the name is percent-encoded as that
    // value ("a#b.jpg" must not cut the size off).
    static QString address(const QString &base, const QString &name, const QString &size);

signals:
    // picture is null for a connection failure (a stall, a body longer than
    // AnswerLimits::maxPictureBytes), an HTTP error status or bytes that are
    // not a picture.
    void finished(const QImage &picture);

private:
    PictureFetch(QNetworkReply *reply, const QString &cacheFile);
    void onFinished();
    QImage received();

    QNetworkReply *m_reply;
    QString m_cacheFile;
    static QHash<QString, PictureFetch *> s_underWay;
};
