#pragma once

#include <QString>
#include <QStringList>

// Screen-view analytics. Senders check isSupported() and skip the hit otherwise.
class AnalyticsTracker
{
public:
    virtual ~AnalyticsTracker() = default;
    virtual bool isSupported() const = 0;
    virtual void start(const QString &trackingId) = 0;
    virtual void trackView(const QString &name) = 0;
};

// No analytics service is reachable from this platform.
class NoAnalytics : public AnalyticsTracker
{
public:
    bool isSupported() const override { return false; }
    void start(const QString &) override {}
    void trackView(const QString &) override {}
};

// Test double: supported, and remembers every view name it was given.
class RecordingAnalytics : public AnalyticsTracker
{
public:
    bool isSupported() const override { return true; }
    void start(const QString &trackingId) override { this->trackingId = trackingId; }
    void trackView(const QString &name) override { views.append(name); }

    QString trackingId;
    QStringList views;
};
