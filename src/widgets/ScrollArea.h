#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class FrameClock;
class QQuickItem;

// The kinetic scroller of one list: the content follows the finger, keeps
// moving after release with a speed that decays every frame, and springs
// back when it is pulled past either end. It also decides what a tap is: a
// release while the content stands within 10 units of where it stood at the
// press, with the finger never farther than that from where it pressed,
// calls DoAction() on the parent of the element under the finger.
//
// Pointer positions are in the coordinates of the stage (the top-level
// display item); a drag moves the content as far as the finger went on the
// display, however much smaller than the stage the list is drawn. The list container that owns the scroller feeds it the
// presses, moves and releases that reach the content (ScrollUI).
class ScrollArea : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal canvasHeight READ canvasHeight WRITE setCanvasHeight)
    Q_PROPERTY(bool started READ started WRITE setStarted)
public:
    static constexpr qreal DECAY = 0.8;
    static constexpr qreal MOUSE_DOWN_DECAY = 0.8;
    static constexpr qreal SPEED_SPRINGNESS = 0.4;
    static constexpr qreal BOUNCING_SPRINGESS = 0.4;
    static constexpr qreal TAP_THRESHOLD = 10;

    ScrollArea(QQuickItem *content, QQuickItem *stage, qreal canvasHeight, bool allowScroll,
               QObject *parent = nullptr);
    ~ScrollArea() override;

    QQuickItem *myScrollElement() const { return m_myScrollElement; }
    qreal canvasHeight() const { return m_canvasHeight; }
    void setCanvasHeight(qreal height);
    // A list that lies whole inside a scrolling page moves with the page, not
    // by itself; its taps still count.
    void setAllowScroll(bool allow) { m_allowScroll = allow; }
    bool started() const { return m_started; }
    void setStarted(bool started) { started ? start() : stop(); }
    void start();
    void stop();
    // Stops listening and forgets the content.
    void release();

    qreal velocity() const { return m_velocity; }
    bool isPressed() const { return m_mouseDown; }
    // Pressed, with the content moved farther than a tap allows: the release
    // will be no tap.
    bool isDragging() const;
    // Not moving, and no spring left to pull the content back.
    bool isAtRest() const;

    // One frame of motion.
    void on_enter_frame();
    void on_mouse_down(const QPointF &stagePoint);
    void on_mouse_move(const QPointF &stagePoint);
    // Ends a press whose release never came here, with no tap.
    void cancelPress();
    // Returns true when the release counted as a tap.
    bool on_mouse_up(const QPointF &stagePoint);
    // A turn of the mouse wheel: a push in the direction of the turn that
    // coasts and springs back like a flick.
    void on_wheel(qreal steps);
    // Drops what is left of a flick or wheel push (a speed too small to
    // count as moving still moves the content a little each frame), so that
    // content its owner has just placed stays where it was put.
    void halt() { m_velocity = 0; }

    // Lets frames run only when the list is told to (tests step frames by
    // hand with on_enter_frame()).
    void setFramesDriven(bool driven);
    // Whether frames run by themselves now (they stop once at rest).
    bool isTicking() const;

    // The element under stagePoint inside the content, the deepest visible
    // one; the content itself when no child is there.
    QQuickItem *elementAt(const QPointF &stagePoint) const;

private:
    qreal correction(qreal y) const;
    void wake();
    void onClockFrame();
    void deliverTap(const QPointF &stagePoint);
    void notePointerTravel(const QPointF &stagePoint);
    bool movedPastTap() const;

    QPointer<QQuickItem> m_myScrollElement;
    QPointer<QQuickItem> m_stage;
    qreal m_canvasHeight = 0;
    bool m_allowScroll = true;
    bool m_started = false;
    bool m_mouseDown = false;
    qreal m_velocity = 0;
    qreal m_mouseDownY = 0;
    // The content's units a stage unit of the finger's travel moves it, so
    // that a list drawn smaller than the stage still stays under the finger.
    qreal m_unitsPerStageUnit = 1;
    QPointF m_mouseDownPoint;
    QPointF m_lastMouseDownPoint;
    qreal m_pointerTravel = 0;
    bool m_framesDriven = true;
    FrameClock *m_clock = nullptr;
};
