#include "Social.h"

#include "AdvertRotator.h"
#include "Banner.h"
#include "Adverts.h"
#include "PushNotifications.h"
#include "Sharing.h"
#include "app/AppRoot.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "platform/WebShareExtension.h"

#include <QUrl>

Social::Social(AppRoot &root)
    : QObject(&root)
    , m_root(root)
    , m_sharing(std::make_unique<Sharing>(root))
    , m_adverts(std::make_unique<Adverts>(root))
    , m_push(std::make_unique<PushNotifications>(root))
{
    connect(&root.catalogue(), &Catalogue::slidesChanged, this, &Social::showHomeBanners);
}

Social::~Social() = default;

bool Social::openInBrowser(const QUrl &address, const QString &what)
{
    if (m_root.platform().browser->open(address))
        return true;
    m_root.overlays().ShowAlert(QStringLiteral("No Web Browser"),
                                QStringLiteral("This device has no web browser to open %1. "
                                               "Install or set up a browser and try again.").arg(what));
    return false;
}

void Social::wire()
{
    m_sharing->wire();
    m_adverts->wire();
    m_push->wire();
}

void Social::showHomeBanners()
{
    auto *slides = Elements::find<AdvertRotator>(m_root.element(Screens::label(Screen::View)), QStringLiteral("Slides"));
    if (!slides)
        return;
    slides->clear();
    for (const BannerSlide &slide : m_root.catalogue().slides) {
        auto *banner = qobject_cast<Banner *>(m_root.catalogue().createItem(QStringLiteral("HomeBanner.qml"), slides));
        if (!banner)
            continue;
        banner->id = slide.id;
        banner->type = slide.type;
        banner->artwork = slide.artwork;
        banner->is_advert = slide.isAdvert;
        banner->click_url = slide.click_url;
        banner->advert_banner_url = slide.advert_banner_url;
        banner->show(m_root);
    }
}

void Social::startSocialMediaPlugin()
{
    // In "local" mode the development service stands in for Facebook.
    if (auto *web = dynamic_cast<WebShareExtension *>(m_root.platform().social.get());
        web && m_root.session().mode() == QLatin1String("local"))
        web->useDevelopmentProvider(&m_root.network(), QUrl(m_root.config().serverBase() + QStringLiteral("_control/facebook_me")));
    // The login modal offers Facebook only where this device can log in with
    // it (a modal built later is set so by its wiring).
    SocialExtension *social = m_root.platform().social.get();
    Elements::setVisible(m_root.peek(Box::loginModal), QStringLiteral("FacebookLogin"), social && social->hasFacebookLogin());
    m_root.platform().social->start(m_root.session().credentials().FACEBOOK_APP_ID);
}

void Social::StartPushNotificationService()
{
    m_push->StartPushNotificationService();
}
