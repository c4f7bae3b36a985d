#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class Account;
class ServiceAnswer;
class SocialExtension;
struct Ground;

// The share box with Facebook and Twitter, and Facebook login and sign-up.
// Every Facebook action goes through the social extension, whose reports are
// routed by what the last action was for (socialMediaRequest).
class Sharing : public QObject
{
    Q_OBJECT
public:
    // A Facebook login or sign-up ends in the account's login or sign-up form.
    Sharing(const Ground &ground, Account &account, QObject *parent);
    // Connects the share box and the extension's reports; once per scene.
    void wire();

    void StartFacebookLogin();
    void StartFacebookSignUp();
    void FacebookShare();
    void TwitterShare();

    // The first count words followed by "...", once the text has count words
    // or more; shorter texts unchanged. Words are split at every space.
    static QString truncateText(const QString &text, int count);
    // The description of a Facebook post is cut to this many words.
    static constexpr int descriptionWords = 30;

    // The text of a tweet: the caption, ".", a line break and the address.
    QString tweetText() const;

    // "login", "signup" or "fbshare": what the current Facebook exchange is for.
    QString socialMediaRequest;

private:
    SocialExtension *extension() const;
    void FacebookAuthentication(const QString &permissions, const QString &title, const QString &message);
    void getUserProfile();
    void startSharingContent();
    void onMeProfile(const QVariantMap &profile);
    void confirmFacebookEmail(const QString &email);
    void onFacebookJoin(const ServiceAnswer &answer);
    void processFacebookData(const QString &email, const QString &firstName, const QString &lastName,
                             const QString &gender);
    void failed(const QString &title, const QString &message);

    const Ground &m_ground;
    Account &m_account;
};
