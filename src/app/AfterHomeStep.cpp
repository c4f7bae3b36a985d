/*
 * Holds one piece of work until a frame has followed the handled home answer, or until the timer
 * runs out, whichever comes first.
 */
#include "AfterHomeStep.h"

#include "core/Scene.h"

AfterHomeStep::AfterHomeStep(Scene &scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
    m_latest.setSingleShot(true);
    m_latest.setInterval(latestMs);
    connect(&m_latest, &QTimer::timeout, this, &AfterHomeStep::runNow);
}

void AfterHomeStep::arm(std::function<void()> work)
{
    // Work still waiting from an earlier call is run now, not lost when the new work replaces it.
    runNow();
    m_work = std::move(work);
    m_latest.start();
}

void AfterHomeStep::homeHandled()
{
    if (m_work)
        m_scene.afterNextFrame(this, [this] { runNow(); });
}

void AfterHomeStep::runNow()
{
    m_latest.stop();
    if (!m_work)
        return;
    // Emptied before the call, so the work may itself arm a new step, and a later timeout or frame
    // finds nothing to run twice.
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    work();
    emit done();
}
