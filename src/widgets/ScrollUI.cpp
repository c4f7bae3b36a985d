#include "ScrollUI.h"

#include "ScrollArea.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

ScrollUI::ScrollUI(QQuickItem *parent)
    : QQuickItem(parent)
    , m_scrollHeight(std::numeric_limits<qreal>::quiet_NaN())
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setFiltersChildMouseEvents(true);
    // The list shows from its own top down to the bottom of the display, but
    // never over what lies above it.
    setClip(true);
}

ScrollUI::~ScrollUI() = default;

void ScrollUI::componentComplete()
{
    QQuickItem::componentComplete();
    m_initY = y();
}

void ScrollUI::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        connect(value.window, &QQuickWindow::activeFocusItemChanged, this, &ScrollUI::keepFocusInSight,
                Qt::UniqueConnection);
}

// The focused control comes into sight with a margin to spare, the list
// held inside its ends.
void ScrollUI::keepFocusInSight()
{
    QQuickItem *content = container();
    QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
    if (!content || !focused || !isVisible() || !content->isAncestorOf(focused))
        return;
    constexpr qreal margin = 12;
    const qreal shown = hasScrollHeight() ? std::min(m_scrollHeight, height()) : height();
    const QRectF place = focused->mapRectToItem(this, QRectF(0, 0, focused->width(), focused->height()));
    qreal shift = 0;
    if (place.top() < margin)
        shift = margin - place.top();
    else if (place.bottom() > shown - margin)
        shift = std::max(margin - place.top(), shown - margin - place.bottom());
    if (shift == 0)
        return;
    const qreal lowest = std::min<qreal>(0, shown - content->height());
    if (m_obj)
        m_obj->halt();
    content->setY(std::clamp(content->y() + shift, lowest, qreal(0)));
}

void ScrollUI::setScrollHeight(qreal height)
{
    if (height == m_scrollHeight)
        return;
    m_scrollHeight = height;
    emit scrollHeightChanged();
}

bool ScrollUI::hasScrollHeight() const
{
    return !std::isnan(m_scrollHeight);
}

QQuickItem *ScrollUI::container() const
{
    for (QQuickItem *child : childItems())
        if (child->objectName() == QLatin1String("Container"))
            return child;
    return nullptr;
}

QQuickItem *ScrollUI::stage() const
{
    // The top-level display is the item right below the window's own root.
    QQuickItem *item = const_cast<ScrollUI *>(this);
    QQuickItem *windowRoot = window() ? window()->contentItem() : nullptr;
    while (item->parentItem() && item->parentItem() != windowRoot)
        item = item->parentItem();
    return item;
}

// Every render gives the list a fresh scroller and lets the one before it go:
// two scrollers on one content would each move it, doubling every drag, flick
// and spring.
void ScrollUI::render()
{
    QQuickItem *content = container();
    if (!content)
        return;
    QQuickItem *display = stage();
    if (!hasScrollHeight())
        setScrollHeight(display->height() - y());
    content->setY(0);
    if (m_obj) {
        // It may be the one whose tap led here, so it goes once that is over.
        m_obj->release();
        m_obj->setParent(nullptr);
        m_obj->deleteLater();
    }
    m_obj = new ScrollArea(content, display, m_scrollHeight, m_allowScroll, this);
    fitClipToDisplay();
    if (!m_isRendered) {
        m_isRendered = true;
        emit renderedChanged();
    }
}

void ScrollUI::reDraw(qreal height)
{
    setScrollHeight(height);
    if (m_obj)
        m_obj->setCanvasHeight(height);
    fitClipToDisplay();
}

void ScrollUI::setAllowScroll(bool allow)
{
    m_allowScroll = allow;
    if (m_obj)
        m_obj->setAllowScroll(allow);
}

// A new list starts exactly at its top: the scroller may still be running
// the last frames of the list before, whose speed would carry over.
void ScrollUI::scrollToTop()
{
    if (m_obj)
        m_obj->halt();
    if (QQuickItem *content = container())
        content->setY(0);
}

void ScrollUI::fitClipToDisplay()
{
    QQuickItem *display = stage();
    const qreal top = display == this ? 0 : mapToItem(display, QPointF(0, 0)).y();
    setHeight(qMax(m_scrollHeight, display->height() - top));
    if (QQuickItem *content = container())
        setWidth(qMax(width(), content->width()));
}

QPointF ScrollUI::toStage(const QPointF &scenePoint) const
{
    return stage()->mapFromScene(scenePoint);
}

void ScrollUI::pointer(QEvent::Type type, const QPointF &scenePoint)
{
    if (!m_obj)
        return;
    const QPointF point = toStage(scenePoint);
    if (type == QEvent::MouseButtonPress) {
        // A press whose release went elsewhere (a page scrolling around the
        // list took the finger) is over by the time a new one comes.
        m_obj->cancelPress();
        m_obj->on_mouse_down(point);
        watchForRelease(true);
    } else if (type == QEvent::MouseButtonRelease) {
        watchForRelease(false);
        m_obj->on_mouse_up(point);
    } else if (type == QEvent::MouseMove) {
        m_obj->on_mouse_move(point);
    }
}

// The release is listened for at the window, as the press began here: a
// page that scrolls around the list may take the finger from it, and the
// list must still learn where the finger lifted (far from where it pressed:
// no tap).
void ScrollUI::watchForRelease(bool watch)
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = watch ? window() : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

bool ScrollUI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watchedWindow || !m_obj)
        return false;
    QPointF at;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        at = static_cast<QMouseEvent *>(event)->scenePosition();
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        at = touch->points().first().scenePosition();
        break;
    }
    default:
        return false;
    }
    watchForRelease(false);
    m_obj->on_mouse_up(toStage(at));
    return false;
}


void ScrollUI::mousePressEvent(QMouseEvent *event)
{
    pointer(event->type(), event->scenePosition());
    event->accept();
}

void ScrollUI::mouseMoveEvent(QMouseEvent *event)
{
    pointer(event->type(), event->scenePosition());
    event->accept();
}

void ScrollUI::mouseReleaseEvent(QMouseEvent *event)
{
    pointer(event->type(), event->scenePosition());
    event->accept();
}

void ScrollUI::wheelEvent(QWheelEvent *event)
{
    if (!m_obj || !m_allowScroll) {
        event->ignore();
        return;
    }
    m_obj->on_wheel(event->angleDelta().y() / 120.0);
    event->accept();
}

// A button inside the list takes its own press; the scroller still follows
// the finger beside it. Once the finger has moved the list farther than a tap
// allows, the list takes the pointer from the button, so that scrolling with
// a finger that began on a button never counts as a tap on it.
bool ScrollUI::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        pointer(event->type(), static_cast<QMouseEvent *>(event)->scenePosition());
        if (event->type() == QEvent::MouseMove && m_obj && m_obj->isDragging()) {
            grabMouse();
            return true;
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            break;
        pointer(mouseTypeOf(event->type()), touch->points().first().scenePosition());
        if (event->type() == QEvent::TouchUpdate && m_obj && m_obj->isDragging()) {
            grabTouchPoints({touch->points().first().id()});
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// The touches the list took from a button it scrolled past.
void ScrollUI::touchEvent(QTouchEvent *event)
{
    if (!event->points().isEmpty())
        pointer(mouseTypeOf(event->type()), event->points().first().scenePosition());
    event->accept();
}

QEvent::Type ScrollUI::mouseTypeOf(QEvent::Type touchType)
{
    return touchType == QEvent::TouchBegin ? QEvent::MouseButtonPress
         : touchType == QEvent::TouchEnd   ? QEvent::MouseButtonRelease
                                           : QEvent::MouseMove;
}
