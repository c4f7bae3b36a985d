#include "AfterHomeStep.h"

#include <QQuickWindow>

AfterHomeStep::AfterHomeStep(QObject *parent)
    : QObject(parent)
{
    m_latest.setSingleShot(true);
    m_latest.setInterval(latestMs);
    connect(&m_latest, &QTimer::timeout, this, &AfterHomeStep::runNow);
}

void AfterHomeStep::arm(QQuickWindow *window, std::function<void()> work)
{
    runNow();
    m_window = window;
    m_work = std::move(work);
    m_latest.start();
}

void AfterHomeStep::homeHandled()
{
    if (!m_work)
        return;
    if (m_window && m_window->isVisible()) {
        connect(m_window.data(), &QQuickWindow::frameSwapped, this, &AfterHomeStep::runNow,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection | Qt::UniqueConnection));
        m_window->update();
        return;
    }
    QTimer::singleShot(0, this, &AfterHomeStep::runNow);
}

void AfterHomeStep::runNow()
{
    m_latest.stop();
    if (!m_work)
        return;
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    work();
    emit done();
}
