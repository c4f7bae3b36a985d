#include "HomeFeed.h"

#include "api/AnswerLimits.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenState.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "catalogue/Catalogue.h"
#include "downloads/Downloads.h"

#include <utility>

HomeFeed::HomeFeed(const Ground &ground, Catalogue &catalogue, Downloads &downloads, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_catalogue(catalogue)
    , m_downloads(downloads)
{
    // A first load that answers at once never shows the sign.
    m_connectingDelay.setSingleShot(true);
    m_connectingDelay.setInterval(connectingDelayMs);
    connect(&m_connectingDelay, &QTimer::timeout, this, [this] { showConnecting(true); });
    // A retry given up on the Offline screen leaves no sign for later.
    connect(&m_ground.overlays, &Overlays::waitGivenUp, this, [this] { showConnecting(false); });
}

HomeFeed::~HomeFeed()
{
    writeStoreNow();
}

void HomeFeed::showConnecting(bool shown)
{
    if (!shown)
        m_connectingDelay.stop();
    if (QQuickItem *splash = m_ground.scene.peek(Screens::label(Screen::Start)))
        Elements::setVisible(splash, QStringLiteral("connecting"), shown);
}

void HomeFeed::DoRefreshHomeView()
{
    m_ground.session.trackView(QStringLiteral("Home"));
    const bool sentWithToken = m_ground.session.isLoggedIn();
    const QString askedFor = m_downloads.currentUserId();
    m_ground.service.send(Endpoint::Home, {}, m_ground.session.commonVariables(), this,
                        [this, sentWithToken, askedFor](const ServiceAnswer &answer) {
                            onRefreshHomeView(answer, sentWithToken, askedFor);
                        },
                        [this] { onCriticalIOError(); });
    if (m_ground.screen.refreshed())
        m_ground.overlays.GetBusy(Texts::refreshing);
    else
        m_connectingDelay.start();
}

void HomeFeed::refreshAccountPurchases()
{
    const QString askedFor = m_downloads.currentUserId();
    m_ground.service.send(Endpoint::Home, {}, m_ground.session.commonVariables(), this,
                          [this, askedFor](const ServiceAnswer &answer) { onAccountPurchases(answer, askedFor); },
                          [this] {
                              qCInfo(lcApi) << "the account's purchases could not be read; the box stays";
                              emit accountPurchasesRead();
                          });
}

void HomeFeed::onAccountPurchases(const ServiceAnswer &answer, const QString &askedFor)
{
    if (!answer.isSuccess()) {
        qCInfo(lcApi) << "the account's purchases were refused; the box stays";
    } else {
        if (askedFor == m_downloads.currentUserId()) {
            m_ground.store.setText(StoreKey::balance, answer.text(QStringLiteral("balance")));
            m_ground.store.flush();
        }
        syncPurchases(answer, askedFor);
    }
    emit accountPurchasesRead();
}

void HomeFeed::syncPurchases(const ServiceAnswer &answer, const QString &askedFor)
{
    m_downloads.SyncPrevDownloads(answer.childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie")),
                                         askedFor);
}

void HomeFeed::onRefreshHomeView(const ServiceAnswer &answer, bool sentWithToken, const QString &askedFor)
{
    showConnecting(false);
    m_ground.overlays.DoneBusy();
    if (answer.isSuccess()) {
        m_ground.store.setText(StoreKey::balance, answer.text(QStringLiteral("balance")));
        keepForOfflineStarts(answer);
        m_catalogue.DisplayHome(answer);
        writeStoreAfterFrame();
    } else {
        m_ground.reactions.reactToRefusal(answer, sentWithToken);
    }
    m_ground.screen.setRefreshed(true);
    syncPurchases(answer, askedFor);
    if (m_ground.store.boolean(StoreKey::force_update))
        m_ground.overlays.ShowUpdateProfileModal();
    else
        m_ground.overlays.HideUpdateProfileModal();
    emit handled();
}

// The document is kept as the text it was decoded to, whatever encoding it
// came in. One too long to read back quickly at an offline start is not
// kept; the copy kept earlier stays.
void HomeFeed::keepForOfflineStarts(const ServiceAnswer &answer)
{
    const QString text = answer.documentText();
    if (text.size() > AnswerLimits::maxCachedHomeChars) {
        qCWarning(lcApi) << "home answer too long to keep for offline starts";
        return;
    }
    m_ground.store.setText(StoreKey::start, text);
}

// The write is a sync of the disk (milliseconds on a first launch), which
// the user would wait for before he sees his home. Until it is written the
// file keeps the copy from before, whole: the store is replaced atomically,
// so a crash in between loses only the newer copy, never the file. What the
// app reads in the meantime is the store in memory, the new one.
void HomeFeed::writeStoreAfterFrame()
{
    if (std::exchange(m_storeWriteWaiting, true))
        return;
    m_ground.scene.afterNextFrame(this, [this] { writeStoreNow(); });
}

void HomeFeed::writeStoreNow()
{
    if (std::exchange(m_storeWriteWaiting, false))
        m_ground.store.flush();
}

// A refresh the service could not answer keeps the page the user had and
// says so; only a lost connection, or no page yet, leads offline.
bool HomeFeed::keepsPageOnFailure() const
{
    return m_ground.screen.refreshed() && m_ground.navigator.current() != Screen::Start
           && m_ground.service.failureCause() != ServiceClient::Failure::Connection;
}

void HomeFeed::onCriticalIOError()
{
    showConnecting(false);
    if (keepsPageOnFailure()) {
        m_ground.reactions.onReadFailure(Texts::homeName);
        emit handled();
        return;
    }
    m_ground.overlays.DoneBusy();
    if (!m_ground.screen.refreshed() && m_ground.store.contains(StoreKey::start)) {
        if (auto cached = ServiceAnswer::parseText(m_ground.store.text(StoreKey::start))) {
            m_catalogue.DisplayContent(*cached);
            m_ground.overlays.ShowAlert(Texts::cachedHomeTitle, Texts::cachedHomeMessage);
            emit handled();
            return;
        }
        qCWarning(lcApi) << "stored home document is corrupt; showing the Offline screen";
    }
    m_ground.navigator.gotoScreen(Screen::Offline);
    emit handled();
}

bool HomeFeed::giveUpFirstLoad()
{
    if (m_ground.screen.refreshed() || m_ground.navigator.current() != Screen::Start)
        return false;
    qCInfo(lcApi) << "the first home load was given up";
    m_ground.service.giveUpReads(Endpoint::Home);
    onCriticalIOError();
    return true;
}

void HomeFeed::RetryLaunch()
{
    m_ground.overlays.GetBusy(Texts::retrying);
    DoRefreshHomeView();
}
