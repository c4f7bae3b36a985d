#pragma once

#include <QColor>
#include <QQuickItem>

// The ring around the control that has the keyboard focus: drawn just
// outside the control's edges, above its own looks, shown only while the
// control holds the active focus. A control gets one with FocusRing::follow.
class FocusRing : public QQuickItem
{
    Q_OBJECT
public:
    // A light blue that stands apart from the app's dark surfaces and its
    // orange buttons alike.
    static inline const QColor colour = QColor(0x5a, 0xd1, 0xff);
    static constexpr qreal thickness = 5;
    static constexpr qreal gap = 3;

    // Gives control its ring (once).
    static void follow(QQuickItem *control);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    explicit FocusRing(QQuickItem *control);
    void fit();
};
