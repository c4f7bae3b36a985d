#include "Social.h"

#include "app/AppRoot.h"

Social::Social(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Social::startSocialMediaPlugin()
{
    m_root.platform().social->start(m_root.credentials.FACEBOOK_APP_ID);
}

void Social::StartPushNotificationService()
{
    m_root.platform().push->start({m_root.credentials.AIRSHIP_KEY, m_root.credentials.AIRSHIP_SECRET,
                                   m_root.credentials.GCM_PROJECT_NUMBER, m_root.credentials.USE_URBAN_AIRSHIP});
}
