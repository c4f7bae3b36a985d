#pragma once

#include <QAbstractAnimation>
#include <functional>

// Calls its callback once per display frame while it runs. Qt's animation
// timer is driven by the window's frame rate when a window is showing and by a
// plain 16 ms timer otherwise.
class FrameClock : public QAbstractAnimation
{
    Q_OBJECT
public:
    explicit FrameClock(std::function<void()> onFrame, QObject *parent = nullptr)
        : QAbstractAnimation(parent), m_onFrame(std::move(onFrame)) {}

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_onFrame(); }

private:
    std::function<void()> m_onFrame;
};
