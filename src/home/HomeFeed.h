#pragma once

#include <QObject>
#include <QTimer>

class Catalogue;
class Downloads;
class ServiceAnswer;
struct Ground;

// The home request, sent at every start and after logins, registrations,
// profile updates, logo taps and retries; its answer is the home content,
// the balance, the purchased movies and the cached copy for offline starts.
class HomeFeed : public QObject
{
    Q_OBJECT
public:
    // How long a first load runs before the splash says it is connecting.
    static constexpr int connectingDelayMs = 1000;

    // It fills the home list through the catalogue and the purchased movies
    // through the downloads.
    HomeFeed(const Ground &ground, Catalogue &catalogue, Downloads &downloads, QObject *parent = nullptr);
    // Writes the store if a home answer's write is still waiting for its frame.
    ~HomeFeed() override;

    void DoRefreshHomeView();
    // Whether the splash's connecting sign is still due: a first load runs
    // and has not yet run connectingDelayMs.
    bool isConnectingDue() const { return m_connectingDelay.isActive(); }
    // The same request, read only for what belongs to the account (the
    // balance and its purchases for the box): the page shown stays, and a
    // failure is not shown (a later refresh reads them again).
    void refreshAccountPurchases();
    // sentWithToken: the request carried the token of a logged-in user;
    // askedFor: that user's id (empty for a guest), whose purchases the
    // answer lists.
    void onRefreshHomeView(const ServiceAnswer &answer, bool sentWithToken, const QString &askedFor);
    void onCriticalIOError();
    void RetryLaunch();
    // The back key on the splash, before any home was shown: the first load
    // is given up and ends as a failed one does (the cached home, or the
    // Offline screen with Retry). Returns whether it was.
    bool giveUpFirstLoad();

signals:
    // After every home answer or failure has been handled (tests wait for it).
    void handled();
    // After the answer (or failure) of refreshAccountPurchases().
    void accountPurchasesRead();

private:
    bool keepsPageOnFailure() const;
    void onAccountPurchases(const ServiceAnswer &answer, const QString &askedFor);
    void syncPurchases(const ServiceAnswer &answer, const QString &askedFor);
    void keepForOfflineStarts(const ServiceAnswer &answer);
    // The store's write after a home answer, once the frame showing the home
    // is on screen; several answers before it are one write.
    void writeStoreAfterFrame();
    void writeStoreNow();
    // The splash's "Connecting…" sign, shown while a first load takes long.
    void showConnecting(bool shown);

    const Ground &m_ground;
    Catalogue &m_catalogue;
    Downloads &m_downloads;
    QTimer m_connectingDelay;
    bool m_storeWriteWaiting = false;
};
