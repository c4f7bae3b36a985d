#include "PictureFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

QHash<QString, PictureFetch *> PictureFetch::s_underWay;

PictureFetch *PictureFetch::get(QNetworkAccessManager *network, const QString &address, const QString &key)
{
    if (!key.isEmpty()) {
        if (PictureFetch *running = s_underWay.value(key))
            return running;
    }
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return new PictureFetch(network->get(request), key);
}

PictureFetch::PictureFetch(QNetworkReply *reply, const QString &key)
    : QObject(reply)
    , m_reply(reply)
    , m_key(key)
{
    if (!m_key.isEmpty())
        s_underWay.insert(m_key, this);
    connect(reply, &QNetworkReply::finished, this, &PictureFetch::onFinished);
}

PictureFetch::~PictureFetch()
{
    if (s_underWay.value(m_key) == this)
        s_underWay.remove(m_key);
}

void PictureFetch::onFinished()
{
    if (s_underWay.value(m_key) == this)
        s_underWay.remove(m_key);
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = m_reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    emit finished(ok ? m_reply->readAll() : QByteArray(), ok);
    m_reply->deleteLater();
}
