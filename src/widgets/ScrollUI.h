#pragma once

#include <QPointer>
#include <QWindow>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ScrollArea.h"

// A scrollable list: its child item named "Container" holds the list's items
// and is moved by a kinetic scroller (ScrollArea) once the owner has rendered
// it. Presses, drags, releases and the mouse wheel over the list reach the
// scroller; buttons inside the list keep their own taps. A control inside
// that takes the keyboard focus is scrolled into sight.
class ScrollUI : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal scrollHeight READ scrollHeight WRITE setScrollHeight NOTIFY scrollHeightChanged)
    Q_PROPERTY(bool isRendered READ isRendered NOTIFY renderedChanged)
    Q_PROPERTY(bool allowScroll READ allowScroll WRITE setAllowScroll)
public:
    explicit ScrollUI(QQuickItem *parent = nullptr);
    ~ScrollUI() override;

    // The visible height; unset (NaN) until the owner gives one.
    qreal scrollHeight() const { return m_scrollHeight; }
    void setScrollHeight(qreal height);
    bool hasScrollHeight() const;
    qreal initY() const { return m_initY; }
    bool isRendered() const { return m_isRendered; }
    // False: the list does not move by drag or wheel (a wheel turn goes on to
    // what lies under it); taps on its items still reach them.
    bool allowScroll() const { return m_allowScroll; }
    void setAllowScroll(bool allow);
    ScrollArea *obj() const { return m_obj; }
    QQuickItem *container() const;

    // Sets up the scroller (see the .cpp for what a second call does).
    Q_INVOKABLE void render();
    // The visible height after a resize.
    Q_INVOKABLE void reDraw(qreal height);
    // Moves the content back to the top.
    void scrollToTop();

    // The top-level display item that pointer positions are measured in.
    QQuickItem *stage() const;

signals:
    void scrollHeightChanged();
    void renderedChanged();

protected:
    void componentComplete() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void keepFocusInSight();
    void watchForRelease(bool watch);
    QPointer<QWindow> m_watchedWindow;
    static QEvent::Type mouseTypeOf(QEvent::Type touchType);
    QPointF toStage(const QPointF &scenePoint) const;
    void pointer(QEvent::Type type, const QPointF &scenePoint);
    void fitClipToDisplay();

    qreal m_scrollHeight;
    qreal m_initY = 0;
    bool m_isRendered = false;
    bool m_allowScroll = true;
    QPointer<ScrollArea> m_obj;
};
