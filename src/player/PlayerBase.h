#pragma once

#include "PlaybackStream.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class PlayerSurface;
struct Ground;

// What the video player and the live player have in common: their layout
// inside the root's "Player" element, the stream with its sound and picture,
// the frame of the control bar, the centred panels, and the way a stream
// ends when its player closes.
class PlayerBase : public QObject
{
    Q_OBJECT
public:
    ~PlayerBase() override;

    // Sizes the player for the display; also called on each display change.
    virtual void ResizePlayer() = 0;

    QQuickItem *item() const { return m_item; }
    PlaybackStream &stream() { return m_stream; }
    bool isClosed() const { return m_closed; }

protected:
    PlayerBase(const Ground &ground, QQuickItem *container, const QString &layout);

    QQuickItem *part(const QString &name) const;
    // The background to the logical screen, SW x SH.
    void sizeBackground();
    // Sound goes to the default output, when the machine has one.
    void openSound();
    // ResizePlayer on every change of the window's size.
    void followDisplay();
    // The bar along the bottom edge at the full width, its close control at
    // the right edge; returns the bar.
    QQuickItem *placeBarFrame(int sw, int sh);
    // Shows a panel centred horizontally, its top at half the screen height.
    void placePanel(const QString &name);
    // Ends the stream and its reports, drops the display and picture
    // bindings, lets the device sleep and hides the player.
    void endStream();

    const Ground &m_ground;
    QPointer<QQuickItem> m_item;
    PlaybackStream m_stream;
    PlayerSurface *m_surface = nullptr;
    bool m_closed = false;
};
