#pragma once

#include "AppHarness.h"
#include "DevService.h"

#include <QObject>

#include <memory>

// The base of a suite whose cases run against one private development
// service: it starts before the first case, and after every case the case's
// app (if it built one in m_app) is torn down and the service's faults are
// cleared, so that each case starts from a clean service and no app.
//
// Qt Test finds these steps by name, the suite's own first: a suite that
// needs more in a step declares its own slot of that name and calls the base
// step from it (startService() for initTestCase).
class ServiceSuite : public QObject
{
    Q_OBJECT

protected:
    // Starts the suite's service; false when it did not come up.
    bool startService(const QStringList &arguments = {});
    AppRoot &root() { return m_app->root(); }

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;

protected slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
};
