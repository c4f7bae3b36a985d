#pragma once

#include "SocialExtension.h"

#include <QUrl>

class QNetworkAccessManager;

// Sharing on a machine without the networks' apps: the networks' public web
// share pages with the item's texts and address, handed to the app to open
// in the system browser (sharePageReady). Facebook login is offered only with a development provider: the
// development service's stand-in, which hands out its signed-in sample
// profile as the Graph "me" answer.
class WebShareExtension : public SocialExtension
{
    Q_OBJECT
public:
    using SocialExtension::SocialExtension;

    bool isSupported() const override { return true; }
    bool hasFacebookLogin() const override { return m_network && m_profileAddress.isValid(); }
    bool isFacebookLoggedIn() const override { return m_loggedIn; }
    void useDevelopmentProvider(QNetworkAccessManager *network, const QUrl &profileAddress)
    {
        m_network = network;
        m_profileAddress = profileAddress;
    }
    void start(const QString &) override {}
    void facebookLogin() override;
    void requestMeProfile() override;
    void showFeedDialog(const QVariantMap &post) override;
    void showTweetSheet(const QString &text, const QString &url, const QString &image) override;

    // The share pages' addresses.
    static QUrl facebookSharePage(const QVariantMap &post);
    static QUrl twitterSharePage(const QString &text);

    // Larger profile answers are cut and count as failed.
    static constexpr qint64 maxProfileBytes = 64 * 1024;

private:
    QNetworkAccessManager *m_network = nullptr;
    QUrl m_profileAddress;
    bool m_loggedIn = false;
};
