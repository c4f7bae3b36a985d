#pragma once

#include <QObject>
#include <memory>

class AppRoot;
class QUrl;
class QString;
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

    // Every address the app hands to the system browser goes through here: a
    // device without a browser answers with the "No Web Browser" alert, which
    // names what could not be opened. Returns whether a browser took it.
    bool openInBrowser(const QUrl &address, const QString &what);

    // Fills the home banner area from the banners of the list just shown.
    void showHomeBanners();

private:
    AppRoot &m_root;
    std::unique_ptr<Sharing> m_sharing;
    std::unique_ptr<Adverts> m_adverts;
    std::unique_ptr<PushNotifications> m_push;
};
