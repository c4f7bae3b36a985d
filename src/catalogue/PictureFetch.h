#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of a picture as raw bytes. Tiles that ask for the same key while
// its fetch is under way share it, so a page that shows one picture on two
// tiles fetches it once.
class PictureFetch : public QObject
{
    Q_OBJECT
public:
    // The fetch under way for key, or a new one of address. An empty key is
    // never shared.
    static PictureFetch *get(QNetworkAccessManager *network, const QString &address, const QString &key);
    ~PictureFetch() override;

signals:
    // ok is false for a connection failure or an HTTP error status.
    void finished(const QByteArray &bytes, bool ok);

private:
    PictureFetch(QNetworkReply *reply, const QString &key);
    void onFinished();

    QNetworkReply *m_reply;
    QString m_key;
    static QHash<QString, PictureFetch *> s_underWay;
};
