#include "Social.h"

#include "AdvertRotator.h"
#include "Banner.h"
#include "Adverts.h"
#include "PushNotifications.h"
#include "Sharing.h"
#include "WebBrowser.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/Screens.h"
#include "core/Session.h"
#include "catalogue/Catalogue.h"
#include "platform/Platform.h"
#include "platform/WebShareExtension.h"

#include <QUrl>

Social::Social(const Ground &ground, Catalogue &catalogue, HomeFeed &home, Player &player, Account &account,
               QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_catalogue(catalogue)
    , m_sharing(std::make_unique<Sharing>(ground, account, parent))
    , m_adverts(std::make_unique<Adverts>(ground, catalogue, player, parent))
    , m_push(std::make_unique<PushNotifications>(ground, catalogue, home, player, *m_adverts, parent))
{
    connect(&catalogue, &Catalogue::slidesChanged, this, &Social::showHomeBanners);
}

// Defined here because the header only declares the three parts' classes, and unique_ptr needs the
// complete types to delete them.
Social::~Social() = default;

bool Social::openInBrowser(const QUrl &address, const QString &what)
{
    return ::openInBrowser(m_ground, address, what);
}

void Social::wire()
{
    m_sharing->wire();
    m_adverts->wire();
    m_push->wire();
}

void Social::showHomeBanners()
{
    auto *slides = Elements::find<AdvertRotator>(m_ground.scene.element(Screens::label(Screen::View)), QStringLiteral("Slides"));
    if (!slides)
        return;
    slides->clear();
    for (const BannerSlide &slide : m_catalogue.slides) {
        auto *banner = qobject_cast<Banner *>(m_catalogue.createItem(QStringLiteral("HomeBanner.qml"), slides));
        if (!banner)
            continue;
        banner->id = slide.id;
        banner->type = slide.type;
        banner->artwork = slide.artwork;
        banner->is_advert = slide.isAdvert;
        banner->click_url = slide.click_url;
        banner->advert_banner_url = slide.advert_banner_url;
        banner->show(m_ground, m_catalogue, *m_adverts);
    }
}

void Social::startSocialMediaPlugin()
{
    // In "local" mode the development service stands in for Facebook.
    if (auto *web = dynamic_cast<WebShareExtension *>(m_ground.platform.social.get());
        web && m_ground.session.mode() == QLatin1String("local"))
        web->useDevelopmentProvider(&m_ground.network, QUrl(m_ground.config.serverBase() + QStringLiteral("_control/facebook_me")));
    // The login modal offers Facebook only where this device can log in with
    // it (a modal built later is set so by its wiring).
    SocialExtension *social = m_ground.platform.social.get();
    Elements::setVisible(m_ground.scene.peek(Box::loginModal), QStringLiteral("FacebookLogin"), social && social->hasFacebookLogin());
    m_ground.platform.social->start(m_ground.session.credentials().FACEBOOK_APP_ID);
}

void Social::StartPushNotificationService()
{
    m_push->StartPushNotificationService();
}
