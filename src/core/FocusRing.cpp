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
    connect(control, &QQuickItem::widthChanged, this, &FocusRing::fit);
    connect(control, &QQuickItem::heightChanged, this, &FocusRing::fit);
    connect(control, &QQuickItem::activeFocusChanged, this, &FocusRing::showOrHide);
    connect(&KeyboardUse::instance(), &KeyboardUse::activeChanged, this, &FocusRing::showOrHide);
    showOrHide();
}

// A hidden ring takes no room: the extent of a tile's children (which grids
// and lists measure) stays the tile's own.
void FocusRing::showOrHide()
{
    setVisible(parentItem()->hasActiveFocus() && KeyboardUse::instance().active());
    fit();
}

KeyboardUse &KeyboardUse::instance()
{
    static KeyboardUse use;
    return use;
}

void KeyboardUse::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

// The ring is made the first time the control takes the focus: most
// controls (a thousand tiles) never do.
void FocusRing::follow(QQuickItem *control)
{
    if (!control)
        return;
    QObject::connect(control, &QQuickItem::activeFocusChanged, control, [control](bool focused) {
        if (focused && !control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
            new FocusRing(control);
    });
}

void FocusRing::fit()
{
    const QQuickItem *control = parentItem();
    if (!isVisible()) {
        setPosition({0, 0});
        setSize({0, 0});
        return;
    }
    setPosition({0, 0});
    setSize(control->size());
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
