#pragma once

#include <QObject>
#include <memory>

class AppRoot;
class Sharing;
class Adverts;
class PushNotifications;

// Social, notifications and adverts: Facebook and Twitter, push
// notifications, and adverts.
class Social : public QObject
{
    Q_OBJECT
public:
    explicit Social(AppRoot &root);
    ~Social() override;
    // Connects the share box, the notification boxes and the extensions'
    // reports; once per scene.
    void wire();

    Sharing &sharing() { return *m_sharing; }
    Adverts &adverts() { return *m_adverts; }
    PushNotifications &push() { return *m_push; }

    void startSocialMediaPlugin();
    void StartPushNotificationService();

    // Fills the home banner area from the banners of the list just shown.
    void showHomeBanners();

private:
    AppRoot &m_root;
    std::unique_ptr<Sharing> m_sharing;
    std::unique_ptr<Adverts> m_adverts;
    std::unique_ptr<PushNotifications> m_push;
};
