#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "PlaybackStream.h"
#include "VideoPicture.h"

// Where a player's picture goes: the layout's VideoPicture inside "screen",
// under the control bar, placed in one of two ways.
//
// - Hardware surface: offered when the window's scene graph renders through
//   the GPU (RHI). The picture then covers the whole display, fitted with its
//   aspect ratio.
// - Software view: the picture at the full logical width with its aspect
//   ratio, centred vertically. Used whenever no GPU scene graph is there
//   (the software Qt Quick backend, no window yet) or the hardware surface
//   is not wanted.
//
// Either way the frames are drawn by the picture item itself, inside the
// player, so that no part of the stage can cover them.
//
// The scene graph coming and going (initialised / invalidated) is this
// platform's availability report.
class PlayerSurface : public QObject
{
    Q_OBJECT
public:
    PlayerSurface(QQuickWindow *window, QQuickItem *view, QObject *parent = nullptr);

    static bool isOffered(const QQuickWindow *window);
    bool isOffered() const { return isOffered(m_window); }

    // Attaches the stream: to the hardware surface when wanted and offered,
    // to the software view otherwise. Decided once per stream.
    void attach(PlaybackStream &stream, bool wantHardware);
    // The picture stops showing the stream's frames.
    void detach();
    bool usesHardware() const { return m_hardware; }
    bool isAttached() const { return m_attached; }
    VideoPicture *video() const { return m_video; }

    // Sizes the output for a display of sw x sh layout units.
    void layout(int sw, int sh);

signals:
    void availabilityChanged(bool available);
    // The picture's size changed, or the surface was (re)created.
    void renderStateChanged();

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_screen;
    QPointer<VideoPicture> m_video;
    bool m_hardware = false;
    QPointer<PlaybackStream> m_stream;   // attached
    bool m_attached = false;
};
