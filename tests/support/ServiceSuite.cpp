/*
 * Runs one development service for a whole suite and drops the app and the service's faults
 * between cases, so that no case inherits either.
 */
#include "ServiceSuite.h"

#include <QTest>

bool ServiceSuite::startService(const QStringList &arguments)
{
    m_service = std::make_unique<DevService>(arguments);
    return m_service->isRunning();
}

void ServiceSuite::initTestCase()
{
    QVERIFY2(startService(), "norvi-devservice did not start");
}

void ServiceSuite::cleanup()
{
    m_app.reset();
    if (m_service)
        m_service->clearFaults();
}

// The app goes before the service it talks to.
void ServiceSuite::cleanupTestCase()
{
    m_app.reset();
    m_service.reset();
}
