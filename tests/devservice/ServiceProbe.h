#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

// Raw HTTP exchanges with the development service for its own tests: unlike the
// shared DevService helper it reports the network error and stops waiting
// after a given time, which the drop and hang faults need.
class ServiceProbe
{
public:
    struct Result
    {
        int httpStatus = 0;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        bool finished = false;
    };

    explicit ServiceProbe(QString base) : m_base(std::move(base)) {}

    Result get(const QString &path, const QMap<QByteArray, QByteArray> &headers = {}, int timeoutMs = 30000);
    Result head(const QString &path);
    Result post(const QString &path, const QList<QPair<QString, QString>> &form, int timeoutMs = 30000);

    // The answer document of an API request, with its status word.
    static QDomDocument parse(const QByteArray &body, bool *ok = nullptr);
    static QString status(const QDomDocument &document) { return textAt(document, QStringLiteral("status")); }
    // The text at a slash-separated path below the root ("movie/Movie/movie_id").
    static QString textAt(const QDomDocument &document, const QString &path);
    static QDomElement elementAt(const QDomDocument &document, const QString &path);
    // How many children of that name the element at path (empty: the root) has.
    static int countAt(const QDomDocument &document, const QString &path, const QString &name);
    static QByteArray encodeForm(const QList<QPair<QString, QString>> &form);

private:
    Result wait(QNetworkReply *reply, int timeoutMs);

    QString m_base;
    QNetworkAccessManager m_network;
};
