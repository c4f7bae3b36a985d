#pragma once

#include <QObject>

class AppRoot;

// Social, notifications and adverts: Facebook and Twitter, push
// notifications, and adverts.
class Social : public QObject
{
    Q_OBJECT
public:
    explicit Social(AppRoot &root);

    void startSocialMediaPlugin();
    void StartPushNotificationService();

    // Fills the home banner area from the banners of the list just shown.
    void showHomeBanners();

private:
    AppRoot &m_root;
};
