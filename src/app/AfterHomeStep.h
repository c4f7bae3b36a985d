#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class Scene;

// The part of the start sequence that the home does not need (the country
// list). It runs once the home answer, or its failure, has
// been handled and the frame that shows it is on screen, so that it never
// stands between the user and the home; a home answer slow to come holds it
// back at most latestMs.
class AfterHomeStep : public QObject
{
    Q_OBJECT
public:
    static constexpr int latestMs = 1500;

    explicit AfterHomeStep(Scene &scene, QObject *parent = nullptr);

    // Arms the step for this run of the start sequence; work armed by an
    // earlier run and not yet done is done now, so none is lost or doubled.
    void arm(std::function<void()> work);
    // The home has been handled: the work follows the next frame (or the
    // next turn of the event loop without a shown window).
    void homeHandled();
    bool isPending() const { return bool(m_work); }

signals:
    // The work has been done (tests wait for it).
    void done();

private:
    void runNow();

    Scene &m_scene;
    std::function<void()> m_work;
    QTimer m_latest;
};
