/*
 * Builds the two complete sets of platform facilities: one for real use, one of doubles for tests.
 * Both fill every pointer of the struct, so a new member needs a line in each or it stays null in
 * one of them.
 */
#include "Platform.h"

#include "DesktopNotifier.h"
#include "DevChannelPush.h"
#include "WebShareExtension.h"

Platform Platform::thisMachine()
{
    Platform p;
    p.identity = std::make_unique<NoDeviceIdentity>();
    p.analytics = std::make_unique<NoAnalytics>();
    p.browser = std::make_unique<DesktopBrowser>();
    // Connects to the application object while being constructed, so thisMachine() has to be
    // called after the QGuiApplication exists.
    p.lifecycle = std::make_unique<QtAppLifecycle>();
    p.social = std::make_unique<WebShareExtension>();
    p.push = std::make_unique<DevChannelPush>();
    p.store = std::make_unique<NoAppStore>();
    p.volume = std::make_unique<SystemStorageVolume>();
    p.link = std::make_unique<SystemNetworkLink>();
    // Constructing this opens no bus; that waits for the first notice.
    p.notifier = std::make_unique<DesktopNotifier>();
    p.windowRaise = std::make_unique<SystemWindowRaise>();
    return p;
}

Platform Platform::testDoubles()
{
    Platform p;
    p.identity = std::make_unique<FixedDeviceIdentity>(QStringLiteral("356938035643809"));
    p.analytics = std::make_unique<RecordingAnalytics>();
    p.browser = std::make_unique<RecordingBrowser>();
    p.lifecycle = std::make_unique<TestAppLifecycle>();
    p.social = std::make_unique<TestSocialExtension>();
    p.push = std::make_unique<TestPushExtension>();
    p.store = std::make_unique<TestAppStore>();
    p.volume = std::make_unique<TestStorageVolume>();
    p.link = std::make_unique<TestNetworkLink>();
    p.notifier = std::make_unique<TestNotifier>();
    p.windowRaise = std::make_unique<TestWindowRaise>();
    return p;
}
