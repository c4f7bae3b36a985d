#include "Sharing.h"

#include "account/Account.h"
#include "account/FormRequest.h"
#include "account/Login.h"
#include "account/Registration.h"
#include "api/Endpoints.h"
#include "api/FormBody.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceClient.h"
#include "WebBrowser.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "platform/Platform.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSharing, "norvi.social")

namespace {
const QString facebookShareTitle = QStringLiteral("Facebook Share");
const QString twitterShareTitle = QStringLiteral("Twitter Share");
}

Sharing::Sharing(const Ground &ground, Account &account, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
{
}

SocialExtension *Sharing::extension() const
{
    return m_ground.platform.social.get();
}

void Sharing::wire()
{
    m_ground.scene.whenBuilt({Box::ShareAlert}, this, [this] {
        QQuickItem *box = m_ground.scene.element(Box::ShareAlert);
        Elements::onTap(box, QStringLiteral("facebook"), this, [this] { FacebookShare(); });
        Elements::onTap(box, QStringLiteral("twitter"), this, [this] { TwitterShare(); });
        Elements::onTap(box, QStringLiteral("close"), this, [this] { m_ground.overlays.closeBox(Box::ShareAlert); });
    });

    SocialExtension *social = extension();
    if (!social)
        return;
    Overlays &overlays = m_ground.overlays;
    connect(social, &SocialExtension::facebookLoggedIn, this, [this] {
        if (socialMediaRequest == QLatin1String("fbshare"))
            startSharingContent();
        else
            getUserProfile();
    });
    connect(social, &SocialExtension::facebookLoginFailed, this, [this](const QString &reason) {
        qCDebug(lcSharing) << "Facebook login failed:" << reason;
        failed(QStringLiteral("Facebook Login"), QStringLiteral("Facebook login failed, please try again."));
    });
    connect(social, &SocialExtension::meProfile, this, &Sharing::onMeProfile);
    connect(social, &SocialExtension::profileRequestFailed, this, [this] {
        failed(QStringLiteral("Facebook Request"), QStringLiteral("Facebook request failed, please try again."));
    });
    connect(social, &SocialExtension::feedDialogFinished, this, [this, &overlays](bool posted) {
        if (posted)
            overlays.ShowAlert(QStringLiteral("Facebook"), QStringLiteral("Movie has been shared with your facebook friends"));
        else
            failed(facebookShareTitle, QStringLiteral("Facebook share failed, please try again."));
    });
    connect(social, &SocialExtension::tweetSheetFinished, this, [this, &overlays](bool sent) {
        if (sent)
            overlays.DoneBusy();
        else
            failed(twitterShareTitle, QStringLiteral("Twitter share failed, please try again."));
    });
    connect(social, &SocialExtension::sharePageReady, this, [this, &overlays](const QUrl &page) {
        overlays.DoneBusy();
        openInBrowser(m_ground, page, QStringLiteral("the share page"));
    });
}

void Sharing::failed(const QString &title, const QString &message)
{
    m_ground.overlays.DoneBusy();
    m_ground.overlays.ShowAlert(title, message);
}

QString Sharing::truncateText(const QString &text, int count)
{
    const QStringList words = text.split(QLatin1Char(' '));
    // Splitting an empty text yields one empty word, so without the first test a count of 1 would
    // turn it into "...". With a count of 3, "a b" stays as it is and "a b c d" becomes "a b
    // c...". Two spaces in a row enclose an empty word that counts too.
    if (text.isEmpty() || words.size() < count)
        return text;
    return words.mid(0, count).join(QLatin1Char(' ')) + QStringLiteral("...");
}

QString Sharing::tweetText() const
{
    return m_ground.screen.share().messageCaption + QStringLiteral(".\n") + m_ground.screen.share().messageURL;
}

void Sharing::StartFacebookLogin()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    socialMediaRequest = QStringLiteral("login");
    FacebookAuthentication(QStringLiteral("email"), QStringLiteral("Facebook Login"),
                           QStringLiteral("Sorry facebook login is not supported by your device. Please use the "
                                          "login form to login. Thank you."));
}

void Sharing::StartFacebookSignUp()
{
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    socialMediaRequest = QStringLiteral("signup");
    FacebookAuthentication(QStringLiteral("basic_info,email"), QStringLiteral("Facebook Signup"),
                           QStringLiteral("Sorry facebook sign up is not supported by your device. Please use the "
                                          "sign up form to register. Thank you."));
    m_ground.overlays.HideLoginModal();
}

void Sharing::FacebookShare()
{
    m_ground.overlays.HideShareAlert();
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    socialMediaRequest = QStringLiteral("fbshare");
    FacebookAuthentication(QStringLiteral("basic_info"), facebookShareTitle,
                           QStringLiteral("Sharing on facebook is not supported by your device."));
}

void Sharing::FacebookAuthentication(const QString &permissions, const QString &title, const QString &message)
{
    SocialExtension *social = extension();
    if (!social || !social->isSupported() || !social->hasFacebook()) {
        m_ground.overlays.ShowAlert(title, message);
        return;
    }
    // Sharing on a page of the network needs no login of ours.
    if (socialMediaRequest == QLatin1String("fbshare") && !social->hasFacebookLogin()) {
        startSharingContent();
        return;
    }
    if (!social->isFacebookLoggedIn()) {
        qCDebug(lcSharing) << "Facebook login asking for" << permissions;
        social->facebookLogin();
        return;
    }
    if (socialMediaRequest == QLatin1String("fbshare"))
        startSharingContent();
    else
        getUserProfile();
}

// The answer arrives as a signal: meProfile leads to onMeProfile(), profileRequestFailed to an
// alert.
void Sharing::getUserProfile()
{
    if (SocialExtension *social = extension())
        social->requestMeProfile();
}

void Sharing::startSharingContent()
{
    const ShareParameters &share = m_ground.screen.share();
    const QVariantMap post{
        {QStringLiteral("name"), share.messageCaption},
        {QStringLiteral("caption"), QStringLiteral("Post from NORVI ") + m_ground.session.platformName() + QStringLiteral(" App")},
        {QStringLiteral("message"), QString()},
        {QStringLiteral("description"), truncateText(share.messageDescription, descriptionWords)},
        {QStringLiteral("link"), share.messageURL},
        {QStringLiteral("picture"), share.messageImage},
    };
    m_ground.overlays.DoneBusy();
    if (SocialExtension *social = extension())
        social->showFeedDialog(post);
}

void Sharing::TwitterShare()
{
    m_ground.overlays.HideShareAlert();
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    SocialExtension *social = extension();
    if (!social || !social->isSupported() || !social->hasTweetSheet()) {
        m_ground.overlays.ShowAlert(twitterShareTitle, QStringLiteral("Twitter not available on this device."));
        return;
    }
    social->showTweetSheet(tweetText(), m_ground.screen.share().messageURL, m_ground.screen.share().messageImage);
}

// Only an answer that carries a profile is used; the location is not.
void Sharing::onMeProfile(const QVariantMap &profile)
{
    const QString email = profile.value(QStringLiteral("email")).toString();
    if (profile.isEmpty())
        return;
    // A login needs only the email. Sign-up takes the other branch; a share does not ask for a
    // profile.
    if (socialMediaRequest == QLatin1String("login"))
        confirmFacebookEmail(email);
    else
        processFacebookData(email, profile.value(QStringLiteral("first_name")).toString(),
                            profile.value(QStringLiteral("last_name")).toString(),
                            profile.value(QStringLiteral("gender")).toString());
}

void Sharing::confirmFacebookEmail(const QString &email)
{
    FormBody body;
    body.add(QStringLiteral("email"), email);
    addClientVariables(body, m_ground);
    body.add(QStringLiteral("imei"), m_ground.platform.identity->imei());
    m_ground.service.send(Endpoint::FacebookLogin, {}, body, this,
                          [this](const ServiceAnswer &answer) { onFacebookJoin(answer); },
                          [this] { m_ground.reactions.onIOError(); });
}

void Sharing::onFacebookJoin(const ServiceAnswer &answer)
{
    m_ground.overlays.DoneBusy();
    m_account.login().acceptLoginAnswer(answer);
}

void Sharing::processFacebookData(const QString &email, const QString &firstName, const QString &lastName,
                                  const QString &gender)
{
    m_ground.store.setText(StoreKey::user_email, email);
    m_ground.store.flush();
    m_ground.session.setFacebook(true);
    m_account.registration().loadFacebookBioDataForm(firstName, lastName,
                                                     gender == QLatin1String("male") ? QStringLiteral("M")
                                                                                     : QStringLiteral("F"));
}
