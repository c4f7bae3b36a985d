#include "FocusRing.h"

#include <QSGSimpleRectNode>

FocusRing::FocusRing(QQuickItem *control)
    : QQuickItem(control)
{
    setObjectName(QStringLiteral("focusRing"));
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    // Above every look the control draws.
    setZ(1e6);
    setVisible(false);
    fit();
    connect(control, &QQuickItem::widthChanged, this, &FocusRing::fit);
    connect(control, &QQuickItem::heightChanged, this, &FocusRing::fit);
    connect(control, &QQuickItem::activeFocusChanged, this, [this, control] { setVisible(control->hasActiveFocus()); });
}

void FocusRing::follow(QQuickItem *control)
{
    if (control && !control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(control);
}

void FocusRing::fit()
{
    const QQuickItem *control = parentItem();
    const qreal outset = gap + thickness;
    setPosition({-outset, -outset});
    setSize({control->width() + 2 * outset, control->height() + 2 * outset});
    update();
}

// Four bars: top, bottom, left, right.
QSGNode *FocusRing::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGNode *root = old ? old : new QSGNode;
    if (!old)
        for (int i = 0; i < 4; ++i)
            root->appendChildNode(new QSGSimpleRectNode(QRectF(), colour));
    const qreal w = width();
    const qreal h = height();
    const QRectF bars[4] = {
        {0, 0, w, thickness},
        {0, h - thickness, w, thickness},
        {0, thickness, thickness, h - 2 * thickness},
        {w - thickness, thickness, thickness, h - 2 * thickness},
    };
    QSGNode *node = root->firstChild();
    for (const QRectF &bar : bars) {
        static_cast<QSGSimpleRectNode *>(node)->setRect(bar);
        node = node->nextSibling();
    }
    return root;
}
