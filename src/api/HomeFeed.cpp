/*
 * Fetches the home content and falls back to the copy kept from the last success when the service
 * cannot be reached. DoRefreshHomeView sends the request, and its outcome comes back later to
 * onRefreshHomeView or onCriticalIOError, which both end the busy indicator and emit handled. The
 * root's refreshed flag links them: once an answer has been handled, later requests show a busy
 * indicator and later failures no longer use the stored copy.
 */
#include "HomeFeed.h"

#include "ServiceClient.h"
#include "account/Account.h"
#include "app/AppRoot.h"
#include "app/Logging.h"
#include "app/Navigation.h"
#include "app/Overlays.h"
#include "app/StoreKeys.h"
#include "app/Texts.h"
#include "catalogue/Catalogue.h"
#include "downloads/Downloads.h"

HomeFeed::HomeFeed(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void HomeFeed::DoRefreshHomeView()
{
    AppRoot &root = m_root;
    root.trackView(QStringLiteral("Home"));
    // Taken when the request is sent, because the login state may have changed by the time the
    // answer is handled.
    const bool sentWithToken = root.isLoggedIn();
    root.service().send(Endpoint::Home, {}, root.commonVariables(), this,
                        [this, sentWithToken](const ServiceAnswer &answer) { onRefreshHomeView(answer, sentWithToken); },
                        [this] { onCriticalIOError(); });
    if (root.refreshed)
        root.overlays().GetBusy(Texts::refreshing);
}

void HomeFeed::onRefreshHomeView(const ServiceAnswer &answer, bool sentWithToken)
{
    AppRoot &root = m_root;
    root.overlays().DoneBusy();
    const QString status = answer.status();
    if (status == StatusWord::Success) {
        // Only a success overwrites the stored balance and document, so a refusal leaves the last
        // good copy for offline starts.
        root.store().setText(StoreKey::balance, answer.text(QStringLiteral("balance")));
        root.store().setText(StoreKey::start, answer.documentText());
        root.store().flush();
        root.catalogue().DisplayContent(answer);
    } else if (status == StatusWord::InvalidToken && sentWithToken) {
        // A request without a token cannot have a stale one: logging out again
        // would only send the same request again, for ever.
        root.account().Logout();
    } else if (status == StatusWord::UpgradeRequired) {
        root.showUpgradePrompt(answer);
    } else {
        root.showRefusal(answer);
    }
    // Set for a refusal as well as a success: the service was reached, so this run no longer
    // counts as an offline start.
    root.refreshed = true;
    root.downloads().SyncPrevDownloads(answer.childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie")));
    if (root.store().boolean(StoreKey::force_update))
        root.overlays().ShowUpdateProfileModal();
    else
        root.overlays().HideUpdateProfileModal();
    emit handled();
}

void HomeFeed::onCriticalIOError()
{
    AppRoot &root = m_root;
    root.overlays().DoneBusy();
    if (!root.refreshed && root.store().contains(StoreKey::start)) {
        // The stored text has no encoding declaration, and XML without one is read as UTF-8, which
        // is what toUtf8 gives.
        if (auto cached = ServiceAnswer::parse(root.store().text(StoreKey::start).toUtf8())) {
            root.catalogue().DisplayContent(*cached);
            root.overlays().ShowAlert(Texts::cachedHomeTitle, Texts::cachedHomeMessage);
            emit handled();
            return;
        }
        qCWarning(lcApi) << "stored home document is corrupt; showing the Offline screen";
    }
    root.navigation().gotoScreen(Screen::Offline);
    emit handled();
}

void HomeFeed::RetryLaunch()
{
    AppRoot &root = m_root;
    // Shown here because DoRefreshHomeView shows none until a first answer has been handled, and a
    // retry often comes before that.
    root.overlays().GetBusy(Texts::retrying);
    DoRefreshHomeView();
}
