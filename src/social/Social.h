#pragma once

#include <QObject>
#include <memory>

class Account;
class Catalogue;
class HomeFeed;
class Player;
class QUrl;
class QString;
class Sharing;
class Adverts;
class PushNotifications;
struct Ground;

// Social, notifications and adverts: Facebook and Twitter, push
// notifications, and adverts.
class Social : public QObject
{
    Q_OBJECT
public:
    // Built last of the features: it is handed those whose operations and
    // signals it uses. Its parts share its parent.
    Social(const Ground &ground, Catalogue &catalogue, HomeFeed &home, Player &player, Account &account,
           QObject *parent);
    ~Social() override;
    // Connects the share box, the notification boxes and the extensions'
    // reports; once per scene.
    void wire();

    Sharing &sharing() { return *m_sharing; }
    Adverts &adverts() { return *m_adverts; }
    PushNotifications &push() { return *m_push; }

    void startSocialMediaPlugin();
    void StartPushNotificationService();

    // Every address the app hands to the system browser goes through here: a
    // device without a browser answers with the "No Web Browser" alert, which
    // names what could not be opened. Returns whether a browser took it.
    bool openInBrowser(const QUrl &address, const QString &what);

    // Fills the home banner area from the banners of the list just shown.
    void showHomeBanners();

private:
    const Ground &m_ground;
    Catalogue &m_catalogue;
    std::unique_ptr<Sharing> m_sharing;
    std::unique_ptr<Adverts> m_adverts;
    std::unique_ptr<PushNotifications> m_push;
};
