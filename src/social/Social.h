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

private:
    AppRoot &m_root;
};
