#pragma once

#include <QObject>
#include <QString>

class Overlays;
class ScreenNavigator;
class ServiceAnswer;
class ServiceClient;

// How the app answers a request that failed or was refused: the alerts, the
// screen put back as it was before the wait, the update prompt. What a
// reaction asks of a feature (a logout, the purchases read again) is a
// signal the app connects.
class ServiceReactions : public QObject
{
    Q_OBJECT
public:
    ServiceReactions(Overlays &overlays, ServiceClient &service, ScreenNavigator &navigator,
                     QObject *parent = nullptr);

    // The connection-failure handler of almost every request.
    void onIOError();
    // The failure handler of a read the user asked for (what: "Movies",
    // "this movie"): the offline alert when the connection failed, else
    // "Couldn't load <what>" with a plea to try again.
    void onReadFailure(const QString &what);
    // Who a purchase was sent for: the logged-in account, or a guest, for
    // whom the service makes an account the app learns of only from the
    // purchase's answer.
    enum class Buyer { Account, Guest };
    // The failure handler of a request that makes a purchase: when it may
    // have reached the service, the user is told plainly that its outcome is
    // unknown and the account's purchases are read again (quietly), so the
    // box shows what was granted; only a connection never made is "offline".
    // A guest's purchase has no account here to read: the user is told so,
    // and nothing is read or stored.
    void onPurchaseFailure(Buyer buyer = Buyer::Account);
    // The refusal alert: the answer's caption as title, statusMessage as message.
    void showRefusal(const ServiceAnswer &answer);
    // "UPGRADE REQUIRED": the update prompt, which leads to the update page.
    void showUpgradePrompt(const ServiceAnswer &answer);
    // "INVALID_TOKEN" to the home, section list and music list requests logs
    // out, but only when the request carried a token: an anonymous request
    // refused that way would otherwise log out and ask again for ever.
    // Returns whether it logged out.
    bool logOutOnInvalidToken(const ServiceAnswer &answer, bool sentWithToken);
    // The home request's reaction to an answer that is not "SUCCESS": the
    // logout above, the update prompt for "UPGRADE REQUIRED", otherwise the
    // refusal alert.
    void reactToRefusal(const ServiceAnswer &answer, bool sentWithToken);

signals:
    // The service refused the session's token: the session ends.
    void sessionRefused();
    // A purchase's outcome is unknown: the account's purchases are read again.
    void purchaseOutcomeUnknown();

private:
    Overlays &m_overlays;
    ServiceClient &m_service;
    ScreenNavigator &m_navigator;
};
