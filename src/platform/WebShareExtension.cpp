#include "WebShareExtension.h"

#include "SystemBrowser.h"

namespace {
// Each value is percent-encoded whole, so that "&", "+" or "#" in a title
// stay part of the text.
QUrl withQuery(const QString &page, const QList<QPair<QString, QString>> &items)
{
    QByteArray query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += '&';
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
    emit facebookLoginFailed(QStringLiteral("Facebook login is not available on this machine"));
}

void WebShareExtension::requestMeProfile()
{
    emit facebookLoginFailed(QStringLiteral("Facebook profiles are not available on this machine"));
}

void WebShareExtension::showFeedDialog(const QVariantMap &post)
{
    m_browser.open(facebookSharePage(post));
    emit sharePageOpened();
}

void WebShareExtension::showTweetSheet(const QString &text, const QString &, const QString &)
{
    m_browser.open(twitterSharePage(text));
    emit sharePageOpened();
}
