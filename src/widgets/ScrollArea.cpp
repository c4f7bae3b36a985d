#include "ScrollArea.h"

#include "FrameClock.h"

#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace {

// Below these the motion left is far under a hundredth of a unit in all
// (a geometric tail of at most 5 x the last step), so the frames can rest
// until the list is touched again.
constexpr qreal restingSpeed = 1e-3;
// With the spring's factor of 0.4 this is reached 0.0025 units from the end.
constexpr qreal restingCorrection = 1e-3;

bool offersTap(QObject *object)
{
    return object && object->metaObject()->indexOfMethod("DoAction()") >= 0;
}

// Children in the order they are drawn: the last one is on top.
QList<QQuickItem *> drawingOrder(QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    // The sort must be stable: children of equal z are drawn in their order in the list.
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

// Searches the topmost child first, so the first hit is what the user sees. Children may reach
// beyond their parent, so a point outside an item still has its children searched, unless the item
// clips.
QQuickItem *deepestAt(QQuickItem *item, const QPointF &scenePoint)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    const QPointF local = item->mapFromScene(scenePoint);
    const bool inside = item->contains(local);
    if (item->clip() && !inside)
        return nullptr;
    const QList<QQuickItem *> children = drawingOrder(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *hit = deepestAt(*it, scenePoint))
            return hit;
    }
    return inside ? item : nullptr;
}

}

ScrollArea::ScrollArea(QQuickItem *content, QQuickItem *stage, qreal canvasHeight, bool allowScroll, QObject *parent)
    : QObject(parent)
    , m_myScrollElement(content)
    , m_stage(stage)
    , m_canvasHeight(canvasHeight)
    , m_allowScroll(allowScroll)
{
    m_clock = new FrameClock([this] { onClockFrame(); }, this);
    if (content) {
        // A content that changes size or is moved by its owner may have to
        // spring back into the window.
        connect(content, &QQuickItem::heightChanged, this, &ScrollArea::wake);
        connect(content, &QQuickItem::yChanged, this, &ScrollArea::wake);
    }
    // Needs the clock made above, since wake() uses it.
    start();
}

ScrollArea::~ScrollArea() = default;

void ScrollArea::setCanvasHeight(qreal height)
{
    m_canvasHeight = height;
    wake();
}

void ScrollArea::start()
{
    m_started = true;
    wake();
}

void ScrollArea::stop()
{
    m_started = false;
    m_velocity = 0;
    m_clock->stop();
}

// Cuts the connections too: the next scroller moves the same content, and this one must not wake
// for that.
void ScrollArea::release()
{
    stop();
    m_mouseDown = false;
    if (m_myScrollElement)
        disconnect(m_myScrollElement, nullptr, this, nullptr);
    m_myScrollElement = nullptr;
}

void ScrollArea::setFramesDriven(bool driven)
{
    m_framesDriven = driven;
    if (!driven)
        m_clock->stop();
    else
        wake();
}

bool ScrollArea::isTicking() const
{
    return m_clock->state() == QAbstractAnimation::Running;
}

// The share of the overshoot to take back in one frame. With a height of 1000 in a window of 600,
// y = 30 gives -12, and y = -450 leaves a gap of 50 below and gives 20. Content shorter than the
// window is drawn to y = 0. The content must not be null.
qreal ScrollArea::correction(qreal y) const
{
    const qreal h = m_myScrollElement->height();
    if (y > 0 || h < m_canvasHeight)
        return -y * BOUNCING_SPRINGESS;
    if (y + h < m_canvasHeight)
        return (m_canvasHeight - h - y) * BOUNCING_SPRINGESS;
    return 0;
}

void ScrollArea::on_enter_frame()
{
    if (!m_started || !m_allowScroll || !m_myScrollElement)
        return;
    // The speed fades under a resting finger as well, so a drag that pauses before the release
    // does not end in a flick.
    m_velocity *= m_mouseDown ? MOUSE_DOWN_DECAY : DECAY;
    if (m_mouseDown)
        return;
    const qreal y = m_myScrollElement->y();
    // The spring shifts the position and is not added to the speed, so by itself it does not swing
    // past the end: 30, 18, 10.8 and so on.
    m_myScrollElement->setY(y + m_velocity + correction(y));
}

bool ScrollArea::isAtRest() const
{
    // Without content there is nothing to move; while pressed the clock must keep running to let
    // the speed fade.
    if (!m_myScrollElement || m_mouseDown)
        return !m_myScrollElement;
    return std::abs(m_velocity) < restingSpeed
        && std::abs(correction(m_myScrollElement->y())) < restingCorrection;
}

void ScrollArea::wake()
{
    if (m_framesDriven && m_started && m_allowScroll && m_myScrollElement && !isAtRest()
        && m_clock->state() != QAbstractAnimation::Running)
        m_clock->start();
}

void ScrollArea::onClockFrame()
{
    on_enter_frame();
    if (isAtRest())
        m_clock->stop();
}

void ScrollArea::on_mouse_down(const QPointF &stagePoint)
{
    if (m_mouseDown || !m_myScrollElement)
        return;
    m_mouseDownPoint = stagePoint;
    m_lastMouseDownPoint = stagePoint;
    m_pointerTravel = 0;
    m_mouseDown = true;
    m_mouseDownY = m_myScrollElement->y();
    m_unitsPerStageUnit = 1;
    if (m_stage) {
        const qreal drawn = m_myScrollElement->mapToItem(m_stage, QPointF(0, 1)).y()
                          - m_myScrollElement->mapToItem(m_stage, QPointF(0, 0)).y();
        if (drawn > 0)
            m_unitsPerStageUnit = 1 / drawn;
    }
    if (m_framesDriven && m_started && m_allowScroll)
        m_clock->start();
}

void ScrollArea::on_mouse_move(const QPointF &stagePoint)
{
    if (!m_mouseDown)
        return;
    notePointerTravel(stagePoint);
    if (!m_allowScroll || !m_myScrollElement)
        return;
    m_myScrollElement->setY(m_mouseDownY + (stagePoint.y() - m_mouseDownPoint.y()) * m_unitsPerStageUnit);
    m_velocity += (stagePoint.y() - m_lastMouseDownPoint.y()) * m_unitsPerStageUnit * SPEED_SPRINGNESS;
    m_lastMouseDownPoint = stagePoint;
}

void ScrollArea::cancelPress()
{
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    wake();
}

bool ScrollArea::on_mouse_up(const QPointF &stagePoint)
{
    if (!m_mouseDown)
        return false;
    m_mouseDown = false;
    notePointerTravel(stagePoint);
    const bool tap = m_myScrollElement && !movedPastTap();
    if (tap)
        deliverTap(stagePoint);
    wake();
    return tap;
}

bool ScrollArea::isDragging() const
{
    return m_mouseDown && m_myScrollElement && movedPastTap();
}

// The finger's farthest travel from the press, either way and along either
// axis. A list that cannot move (one lying whole inside a scrolling page, or
// one held at its end) shows no displacement of its own, yet a finger that
// moved that far was dragging, not tapping.
void ScrollArea::notePointerTravel(const QPointF &stagePoint)
{
    const QPointF moved = stagePoint - m_mouseDownPoint;
    m_pointerTravel = std::max({m_pointerTravel, std::abs(moved.x()), std::abs(moved.y())});
}

bool ScrollArea::movedPastTap() const
{
    return m_pointerTravel > TAP_THRESHOLD || std::abs(m_myScrollElement->y() - m_mouseDownY) > TAP_THRESHOLD;
}

void ScrollArea::on_wheel(qreal steps)
{
    if (!m_allowScroll || m_mouseDown)
        return;
    // One notch coasts 60 units: 15 x DECAY / (1 - DECAY).
    m_velocity += steps * 15;
    wake();
}

QQuickItem *ScrollArea::elementAt(const QPointF &stagePoint) const
{
    if (!m_myScrollElement || !m_stage)
        return nullptr;
    // deepestAt() works in scene coordinates, so the stage point is converted first.
    return deepestAt(m_myScrollElement, m_stage->mapToScene(stagePoint));
}

// Only the direct parent of the element hit is asked; if it has no DoAction() the tap has no
// effect, though on_mouse_up() still reports it.
void ScrollArea::deliverTap(const QPointF &stagePoint)
{
    QQuickItem *element = elementAt(stagePoint);
    QQuickItem *parent = element ? element->parentItem() : nullptr;
    if (offersTap(parent))
        QMetaObject::invokeMethod(parent, "DoAction");
}
