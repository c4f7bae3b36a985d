#pragma once

#include <QTest>
#include <QTimer>

// A 10 ms timer on the event thread and the count of its ticks: while the
// count rises, nothing holds the thread. It counts; it never measures time.
class EventThreadTicks
{
public:
    EventThreadTicks()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_count; });
        m_timer.start();
    }
    int count() const { return m_count; }
    // Whether the timer goes on to tick `more` times, waiting on the event
    // loop for them (a generous limit: a loaded machine ticks slowly).
    bool keepsTicking(int more = 20, int limitMs = 30000)
    {
        const int target = m_count + more;
        return QTest::qWaitFor([&] { return m_count >= target; }, limitMs);
    }

private:
    QTimer m_timer;
    int m_count = 0;
};
