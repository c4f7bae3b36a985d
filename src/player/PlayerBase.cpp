/*
 * Loads a player's QML layout into a container and gives the two players their shared steps for
 * sizing, sound and closing. The constructor may leave m_item null, and the players' start()
 * methods return early then. followDisplay() ties window size changes to the subclass's
 * ResizePlayer(), and endStream() undoes that tie along with the stream's.
 */
#include "PlayerBase.h"

#include "PlayerSurface.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "platform/Platform.h"

#include <QQmlComponent>
#include <QQuickWindow>

PlayerBase::PlayerBase(const Ground &ground, QQuickItem *container, const QString &layout)
    : QObject(nullptr)
    , m_ground(ground)
{
    QQmlComponent component(ground.scene.engine(), QUrl(layout));
    m_item = qobject_cast<QQuickItem *>(component.create());
    // The cast also gives null when the layout's root is not a QQuickItem.
    if (!m_item) {
        qCCritical(lcPlayer) << "player layout failed to load:" << layout << component.errorString();
        return;
    }
    // The QObject parent sets ownership and the parent item sets where it is drawn; both are
    // needed.
    m_item->setParent(container);
    m_item->setParentItem(container);
}

PlayerBase::~PlayerBase()
{
    // The container may have deleted the item already, which clears the QPointer. Deferred
    // deletion lets a handler of the item's own controls finish first.
    if (m_item)
        m_item->deleteLater();
}

QQuickItem *PlayerBase::part(const QString &name) const
{
    return Elements::find(m_item, name);
}

void PlayerBase::sizeBackground()
{
    const Scaling &scaling = m_ground.scaling;
    if (QQuickItem *bg = part(QStringLiteral("BG")))
        bg->setSize(QSizeF(scaling.SW, scaling.SH));
}

void PlayerBase::openSound()
{
    m_stream.openSound();
}

void PlayerBase::followDisplay()
{
    if (QQuickWindow *window = m_ground.scene.window()) {
        connect(window, &QWindow::widthChanged, this, &PlayerBase::ResizePlayer);
        connect(window, &QWindow::heightChanged, this, &PlayerBase::ResizePlayer);
    }
}

QQuickItem *PlayerBase::placeBarFrame(int sw, int sh)
{
    QQuickItem *bar = part(QStringLiteral("PlayBack"));
    if (!bar)
        return nullptr;
    bar->setPosition({0, qreal(sh - 50)});
    bar->setWidth(sw);
    for (const char *name : {"BG", "Progress", "SeekPad"})
        if (QQuickItem *item = Elements::find(bar, QString::fromLatin1(name)))
            item->setWidth(sw);
    // Needs the close control's current width; VideoPlayer::placeBar() then reads its x to place
    // the timers.
    if (QQuickItem *close = Elements::find(bar, QStringLiteral("closeBtn")))
        close->setX(sw - close->width());
    return bar;
}

void PlayerBase::placePanel(const QString &name)
{
    QQuickItem *panel = part(name);
    if (!panel)
        return;
    const Scaling &scaling = m_ground.scaling;
    // With SW 1000 and a panel 400 wide, x is 300. Setting y also brings back a panel that
    // hidePanel() moved out of sight.
    panel->setPosition({(scaling.SW - panel->width()) / 2, scaling.SH / 2.0});
    panel->setVisible(true);
}

void PlayerBase::endStream()
{
    // Cut first, so that signals emitted while the stream stops no longer call the player's
    // handlers.
    disconnect(&m_stream, nullptr, this, nullptr);
    if (m_surface)
        m_surface->detach();
    // Returns at once; the pipeline stops on its own thread.
    m_stream.shutDown();
    // The window can outlive the player. Only connections received by this object go; the
    // surface's own remain.
    if (QQuickWindow *window = m_ground.scene.window())
        disconnect(window, nullptr, this, nullptr);
    m_ground.platform.lifecycle->setKeepAwake(false);
    if (m_item)
        m_item->setVisible(false);
}
