#include "FormScrolling.h"

#include "widgets/ScrollUI.h"

#include <QQuickItem>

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
}

void FormScrolling::reveal(QQuickItem *item)
{
    if (!item)
        return;
    for (QQuickItem *holder = item->parentItem(); holder; holder = holder->parentItem()) {
        if (auto *list = qobject_cast<ScrollUI *>(holder)) {
            revealInList(list, item);
            return;
        }
        if (holder->inherits("QQuickFlickable")) {
            revealInFlickable(holder, item);
            return;
        }
    }
}
