#pragma once

#include "downloads/RetryClock.h"

#include <QList>

// A retry clock that only the test moves on: every wait the engine asks for
// is kept, and it ends when the test calls elapse().
class ManualRetryClock final : public RetryClock
{
public:
    // The waits asked for, in order, in milliseconds.
    QList<int> waits;

    void wait(int milliseconds, std::function<void()> due) override
    {
        waits.append(milliseconds);
        m_due = std::move(due);
    }
    void cancel() override { m_due = nullptr; }
    bool isWaiting() const override { return bool(m_due); }
    // The wait running is over.
    void elapse()
    {
        const std::function<void()> due = std::exchange(m_due, nullptr);
        if (due)
            due();
    }

private:
    std::function<void()> m_due;
};
