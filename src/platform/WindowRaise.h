#pragma once

#include <QString>
#include <QStringList>

class QWindow;

// Brings the app's window to the front at the user's word, such as a click
// on one of its notices. A desktop that prevents focus stealing lets a
// window come forward only with the activation token of that click, which
// the notification service hands over; without one (an older service) the
// window still asks, and the desktop may only mark it as wanting attention.
class WindowRaise
{
public:
    // Longer or odd tokens come from a misbehaving service and are dropped.
    static constexpr int MAX_TOKEN_LENGTH = 1024;
    static bool isUsableToken(const QString &token);

    virtual ~WindowRaise() = default;
    virtual void raise(QWindow &window, const QString &activationToken) = 0;

protected:
    static void showRaiseActivate(QWindow &window);
};

// Qt 6.4 has no call that takes a token: its Wayland client reads
// XDG_ACTIVATION_TOKEN when the window asks to be activated.
class SystemWindowRaise : public WindowRaise
{
public:
    void raise(QWindow &window, const QString &activationToken) override;
};

// Test double: keeps each token it was handed (empty: none) and raises the
// window as the system would.
class TestWindowRaise : public WindowRaise
{
public:
    void raise(QWindow &window, const QString &activationToken) override
    {
        tokens.append(activationToken);
        showRaiseActivate(window);
    }
    QStringList tokens;
};
