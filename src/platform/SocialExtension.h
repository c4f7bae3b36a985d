#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Facebook login, the Graph "me" profile, the feed dialog and the Twitter
// tweet sheet. Results come back as signals, as they do from the real SDKs.
class SocialExtension : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isSupported() const = 0;
    virtual void start(const QString &facebookAppId) = 0;
    virtual void facebookLogin() = 0;
    virtual void requestMeProfile() = 0;
    virtual void showFeedDialog(const QVariantMap &post) = 0;
    virtual void showTweetSheet(const QString &text, const QString &url, const QString &image) = 0;
    // What this device offers beyond the extension itself.
    virtual bool hasFacebook() const { return isSupported(); }
    virtual bool hasFacebookLogin() const { return hasFacebook(); }
    virtual bool hasTweetSheet() const { return isSupported(); }
    virtual bool isFacebookLoggedIn() const { return false; }

signals:
    void facebookLoggedIn();
    void facebookLoginFailed(const QString &reason);
    void meProfile(const QVariantMap &profile);      // "email", "first_name", "last_name", ...
    void profileRequestFailed();
    void feedDialogFinished(bool posted);
    void tweetSheetFinished(bool sent);
    // The share goes to this page of the network, which the app opens in the
    // browser; its outcome the app never learns.
    void sharePageReady(const QUrl &page);
};

// Neither Facebook nor Twitter exists on this platform.
class NoSocialExtension : public SocialExtension
{
    Q_OBJECT
public:
    using SocialExtension::SocialExtension;
    bool isSupported() const override { return false; }
    void start(const QString &) override {}
    void facebookLogin() override { emit facebookLoginFailed(QStringLiteral("not supported")); }
    void requestMeProfile() override {}
    void showFeedDialog(const QVariantMap &) override { emit feedDialogFinished(false); }
    void showTweetSheet(const QString &, const QString &, const QString &) override { emit tweetSheetFinished(false); }
};

// Test double: records the calls; tests emit the signals themselves.
class TestSocialExtension : public SocialExtension
{
    Q_OBJECT
public:
    using SocialExtension::SocialExtension;
    bool isSupported() const override { return true; }
    void start(const QString &appId) override { startedWith = appId; }
    void facebookLogin() override { ++loginRequests; }
    void requestMeProfile() override { ++profileRequests; }
    void showFeedDialog(const QVariantMap &post) override { lastFeedPost = post; }
    void showTweetSheet(const QString &text, const QString &url, const QString &image) override
    {
        lastTweet = {{QStringLiteral("text"), text}, {QStringLiteral("url"), url}, {QStringLiteral("image"), image}};
    }

    QString startedWith;
    int loginRequests = 0;
    int profileRequests = 0;
    QVariantMap lastFeedPost;
    QVariantMap lastTweet;
};
