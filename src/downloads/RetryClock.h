#pragma once

#include <QTimer>
#include <functional>

// When an automatic retry of a broken-off download is due: after a real wait
// in the app, or when a test moves its own clock on, so that the shipped
// waits can be checked without spending them.
class RetryClock
{
public:
    virtual ~RetryClock() = default;
    // Calls due once `milliseconds` have passed; replaces a wait still running.
    virtual void wait(int milliseconds, std::function<void()> due) = 0;
    virtual void cancel() = 0;
    virtual bool isWaiting() const = 0;
};

// The app's clock: a single-shot timer.
class TimerRetryClock final : public RetryClock
{
public:
    TimerRetryClock()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_due)
                m_due();
        });
    }
    void wait(int milliseconds, std::function<void()> due) override
    {
        m_due = std::move(due);
        m_timer.start(milliseconds);
    }
    void cancel() override { m_timer.stop(); }
    bool isWaiting() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_due;
};
