#pragma once

#include "AnalyticsTracker.h"
#include "AppLifecycle.h"
#include "AppStore.h"
#include "DeviceIdentity.h"
#include "NetworkLink.h"
#include "PushExtension.h"
#include "SocialExtension.h"
#include "StorageVolume.h"
#include "SystemNotifier.h"
#include "SystemBrowser.h"
#include "WindowRaise.h"

#include <memory>

// The platform facilities the app uses, bundled so that tests can hand the app
// doubles in place of this machine's implementations.
struct Platform
{
    std::unique_ptr<DeviceIdentity> identity;
    std::unique_ptr<AnalyticsTracker> analytics;
    std::unique_ptr<SystemBrowser> browser;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<SocialExtension> social;
    std::unique_ptr<PushExtension> push;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<StorageVolume> volume;
    std::unique_ptr<NetworkLink> link;
    std::unique_ptr<SystemNotifier> notifier;
    std::unique_ptr<WindowRaise> windowRaise;

    static Platform thisMachine();
    static Platform testDoubles();
};
