#include "FormScrolling.h"

#include "widgets/ScrollUI.h"

#include <QPointer>
#include <QQuickItem>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Room kept above the box, and below it: about a button and its spacing.
constexpr qreal marginAbove = 24;
constexpr qreal roomBelow = 120;

// The offset (how far the content is scrolled, 0 at its top) that shows the
// span [top, bottom] of the content in a window of height `visible`, moving as
// little as possible, within [0, maxOffset].
qreal offsetShowing(qreal current, qreal top, qreal bottom, qreal visible, qreal maxOffset)
{
    qreal offset = current;
    if (bottom + roomBelow > offset + visible)
        offset = bottom + roomBelow - visible;
    if (top - marginAbove < offset)
        offset = top - marginAbove;
    return std::clamp(offset, 0.0, std::max(0.0, maxOffset));
}

QRectF spanIn(QQuickItem *item, QQuickItem *content)
{
    return item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
}

void revealInFlickable(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const QRectF span = spanIn(item, content);
    const qreal visible = flickable->height();
    const qreal maxOffset = flickable->property("contentHeight").toReal() - visible;
    const qreal current = flickable->property("contentY").toReal();
    const qreal offset = offsetShowing(current, span.top(), span.bottom(), visible, maxOffset);
    if (offset != current)
        flickable->setProperty("contentY", offset);
}

// The list's content moves up by a negative y; its window is the list's
// scroll height.
void revealInList(ScrollUI *list, QQuickItem *item)
{
    QQuickItem *content = list->container();
    if (!content || !list->hasScrollHeight())
        return;
    const QRectF span = spanIn(item, content);
    const qreal visible = list->scrollHeight();
    const qreal current = -content->y();
    const qreal offset = offsetShowing(current, span.top(), span.bottom(), visible, content->height() - visible);
    if (offset != current)
        content->setY(-offset);
}

// The nearest scrolling ancestor of item: a list, or a Flickable.
QQuickItem *scrollerOf(QQuickItem *item)
{
    for (QQuickItem *holder = item ? item->parentItem() : nullptr; holder; holder = holder->parentItem())
        if (qobject_cast<ScrollUI *>(holder) || holder->inherits("QQuickFlickable"))
            return holder;
    return nullptr;
}

// Takes the wheel turns that reach a form's Flickable (the boxes and buttons
// in it let them go on to it) and moves the form by whole notches.
class WheelSteps : public QObject
{
public:
    explicit WheelSteps(QQuickItem *flickable)
        : QObject(flickable)
        , m_flickable(flickable)
    {
        flickable->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !m_flickable)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const qreal maxOffset = m_flickable->property("contentHeight").toReal() - m_flickable->height();
        const qreal steps = wheel->angleDelta().y() / 120.0;
        if (maxOffset <= 0 || steps == 0) {
            wheel->ignore();
            return true;
        }
        const qreal current = m_flickable->property("contentY").toReal();
        const qreal offset = std::clamp(current - steps * FormScrolling::wheelNotch, 0.0, maxOffset);
        QMetaObject::invokeMethod(m_flickable, "cancelFlick");
        if (offset != current)
            m_flickable->setProperty("contentY", offset);
        wheel->accept();
        return true;
    }

private:
    QPointer<QQuickItem> m_flickable;
};
}

void FormScrolling::followWheel(QQuickItem *item)
{
    QQuickItem *scroller = scrollerOf(item);
    static const char *const taken = "wheelSteps";
    if (!scroller || qobject_cast<ScrollUI *>(scroller) || scroller->property(taken).toBool())
        return;
    scroller->setProperty(taken, true);
    new WheelSteps(scroller);
}

void FormScrolling::reveal(QQuickItem *item)
{
    QQuickItem *scroller = scrollerOf(item);
    if (auto *list = qobject_cast<ScrollUI *>(scroller))
        revealInList(list, item);
    else if (scroller)
        revealInFlickable(scroller, item);
}
