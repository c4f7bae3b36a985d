#pragma once

#include "SocialExtension.h"

class SystemBrowser;

// Sharing on a machine without the networks' apps: the networks' public web
// share pages, opened in the system browser with the item's texts and
// address. Facebook login is not offered here.
class WebShareExtension : public SocialExtension
{
    Q_OBJECT
public:
    explicit WebShareExtension(SystemBrowser &browser, QObject *parent = nullptr)
        : SocialExtension(parent), m_browser(browser) {}

    bool isSupported() const override { return true; }
    bool hasFacebookLogin() const override { return false; }
    void start(const QString &) override {}
    void facebookLogin() override;
    void requestMeProfile() override;
    void showFeedDialog(const QVariantMap &post) override;
    void showTweetSheet(const QString &text, const QString &url, const QString &image) override;

    // The share pages' addresses.
    static QUrl facebookSharePage(const QVariantMap &post);
    static QUrl twitterSharePage(const QString &text);

private:
    SystemBrowser &m_browser;
};
