#pragma once

#include <QObject>

class AppRoot;
class ServiceAnswer;

// The home request, sent at every start and after logins, registrations,
// profile updates, logo taps and retries; its answer is the home content,
// the balance, the purchased movies and the cached copy for offline starts.
class HomeFeed : public QObject
{
    Q_OBJECT
public:
    explicit HomeFeed(AppRoot &root);

    void DoRefreshHomeView();
    // sentWithToken: the request carried the token of a logged-in user;
    // askedFor: that user's id (empty for a guest), whose purchases the
    // answer lists.
    void onRefreshHomeView(const ServiceAnswer &answer, bool sentWithToken, const QString &askedFor);
    void onCriticalIOError();
    void RetryLaunch();

signals:
    // After every home answer or failure has been handled (tests wait for it).
    void handled();

private:
    void keepForOfflineStarts(const ServiceAnswer &answer);

    AppRoot &m_root;
};
