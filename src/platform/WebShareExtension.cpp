/*
 * Builds share page addresses from a post or a text and hands them out through sharePageReady, and
 * stands in for Facebook login with a plain profile request. The login paths depend on
 * hasFacebookLogin(), so useDevelopmentProvider() must first have supplied a network manager and a
 * valid address. The profile, or its failure, comes back later as a signal.
 */
#include "WebShareExtension.h"

#include "api/BoundedReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {
// Each value is percent-encoded whole, so that "&", "+" or "#" in a title
// stay part of the text.
QUrl withQuery(const QString &page, const QList<QPair<QString, QString>> &items)
{
    QByteArray query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // For example, the key text with the value "A & B" becomes text=A%20%26%20B, so the only
        // bare "&" are the separators added above.
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url(page);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
}

QUrl WebShareExtension::facebookSharePage(const QVariantMap &post)
{
    QString quote = post.value(QStringLiteral("name")).toString();
    const QString description = post.value(QStringLiteral("description")).toString();
    // The name "Final" and the description "Live" give "Final - Live"; without a description the
    // dash is left out too.
    if (!description.isEmpty())
        quote += QStringLiteral(" - ") + description;
    return withQuery(QStringLiteral("https://www.facebook.com/sharer/sharer.php"),
                     {{QStringLiteral("u"), post.value(QStringLiteral("link")).toString()},
                      {QStringLiteral("quote"), quote}});
}

QUrl WebShareExtension::twitterSharePage(const QString &text)
{
    return withQuery(QStringLiteral("https://twitter.com/intent/tweet"), {{QStringLiteral("text"), text}});
}

void WebShareExtension::facebookLogin()
{
    if (!hasFacebookLogin()) {
        emit facebookLoginFailed(QStringLiteral("Facebook login is not available on this machine"));
        return;
    }
    // The stand-in signs in at once; the report comes later, as a real
    // login dialog's would.
    m_loggedIn = true;
    // The zero timer lets the caller return first; isFacebookLoggedIn() already answers true by
    // then.
    QTimer::singleShot(0, this, &SocialExtension::facebookLoggedIn);
}

void WebShareExtension::requestMeProfile()
{
    if (!hasFacebookLogin()) {
        QTimer::singleShot(0, this, &SocialExtension::profileRequestFailed);
        return;
    }
    QNetworkReply *reply = m_network->get(BoundedReply::request(m_profileAddress));
    BoundedReply::limit(reply, maxProfileBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deletion is deferred because the reply is still emitting finished and is read below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
        // Status 200 alone is not enough: malformed JSON parses to a null document and a JSON
        // array is not an object, so both end as a failed request.
        if (reply->error() != QNetworkReply::NoError || BoundedReply::wasCut(reply) || status != 200
            || !answer.isObject()) {
            emit profileRequestFailed();
            return;
        }
        emit meProfile(answer.object().toVariantMap());
    });
}

void WebShareExtension::showFeedDialog(const QVariantMap &post)
{
    emit sharePageReady(facebookSharePage(post));
}

void WebShareExtension::showTweetSheet(const QString &text, const QString &, const QString &)
{
    emit sharePageReady(twitterSharePage(text));
}
