/*
 * Turns failed and refused requests into what the user sees. A failure first lets the navigator
 * restore the screen, then ends the busy state, then raises an alert chosen by what the service
 * client reports. A refusal goes straight to an alert or the update prompt. Logging out and
 * reading purchases again are left to whoever is connected to the signals.
 */
#include "ServiceReactions.h"

#include "api/ServiceAnswer.h"
#include "api/ServiceClient.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/ScreenNavigator.h"
#include "core/Texts.h"

ServiceReactions::ServiceReactions(Overlays &overlays, ServiceClient &service, ScreenNavigator &navigator,
                                   QObject *parent)
    : QObject(parent)
    , m_overlays(overlays)
    , m_service(service)
    , m_navigator(navigator)
{
}

void ServiceReactions::onIOError()
{
    m_navigator.onWaitFailed();
    m_overlays.DoneBusy();
    m_overlays.ShowAlert(Texts::offlineTitle, Texts::offlineMessage);
}

void ServiceReactions::onReadFailure(const QString &what)
{
    // The cause is asked of the client here, since the caller passes only the name of what was
    // being loaded.
    if (m_service.failureCause() == ServiceClient::Failure::Connection) {
        onIOError();
        return;
    }
    m_navigator.onWaitFailed();
    m_overlays.DoneBusy();
    m_overlays.ShowAlert(Texts::couldNotLoadTitle(what), Texts::serviceTroubleMessage);
}

void ServiceReactions::onPurchaseFailure(Buyer buyer)
{
    // What counts is whether the request may have arrived, not why it failed: a connection lost
    // after sending may still have bought the item, and an offline alert would invite a second
    // purchase.
    if (!m_service.failureMayHaveReachedService()) {
        onIOError();
        return;
    }
    m_navigator.onWaitFailed();
    m_overlays.DoneBusy();
    if (buyer == Buyer::Guest) {
        qCWarning(lcPurchase) << "a guest's purchase answer could not be read; no account here can be asked";
        m_overlays.ShowAlert(Texts::purchaseUnknownTitle, Texts::guestPurchaseUnknownMessage);
        return;
    }
    qCWarning(lcPurchase) << "a purchase's answer could not be read; the account's purchases are read again";
    m_overlays.ShowAlert(Texts::purchaseUnknownTitle, Texts::purchaseUnknownMessage);
    // Emitted last, so the wait is already over when connected code starts its work; the guest
    // branch returns before this.
    emit purchaseOutcomeUnknown();
}

void ServiceReactions::showRefusal(const ServiceAnswer &answer)
{
    m_overlays.ShowAlert(answer.caption(), answer.statusMessage());
}

// The callback holds a bare this, so this object must outlive the prompt.
void ServiceReactions::showUpgradePrompt(const ServiceAnswer &answer)
{
    // A plain title: the status word is not for the user, and the answer's
    // caption names the list or form asked for, not the update.
    m_overlays.ShowUpdatePrompt(Texts::updateRequiredTitle, answer.statusMessage(),
                                [this] { m_navigator.gotoUpdatePage(); });
}

bool ServiceReactions::logOutOnInvalidToken(const ServiceAnswer &answer, bool sentWithToken)
{
    // An anonymous request refused with InvalidToken gives false, and reactToRefusal() then shows
    // it as an ordinary refusal.
    if (answer.status() != StatusWord::InvalidToken || !sentWithToken)
        return false;
    emit sessionRefused();
    return true;
}

void ServiceReactions::reactToRefusal(const ServiceAnswer &answer, bool sentWithToken)
{
    if (logOutOnInvalidToken(answer, sentWithToken))
        return;
    if (answer.status() == StatusWord::UpgradeRequired)
        showUpgradePrompt(answer);
    else
        showRefusal(answer);
}
