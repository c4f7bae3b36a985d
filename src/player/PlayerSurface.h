#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

class QMediaPlayer;

// Where a player's picture goes: the layout's VideoOutput, used in one of two
// ways.
//
// - Hardware surface: offered when the window's scene graph renders through
//   the GPU (RHI). The VideoOutput then leaves "screen" and becomes a surface
//   behind the whole display, covering the window, with the frames uploaded
//   as textures; "screen" stays empty and the controls are drawn on top.
// - Software view: the VideoOutput inside "screen", at the full logical width
//   with the picture's aspect ratio, centred vertically. Used whenever no
//   GPU scene graph is there (the software Qt Quick backend, no window yet)
//   or the hardware surface is not wanted.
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
    void attach(QMediaPlayer &stream, bool wantHardware);
    void detach(QMediaPlayer &stream);
    bool usesHardware() const { return m_hardware; }
    bool isAttached() const { return m_attached; }
    QQuickItem *video() const { return m_video; }

    // Sizes the output for a display of sw x sh layout units.
    void layout(int sw, int sh);

signals:
    void availabilityChanged(bool available);
    // The picture's size changed, or the surface was (re)created.
    void renderStateChanged();

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_screen;
    QPointer<QQuickItem> m_video;
    bool m_hardware = false;
    bool m_attached = false;
};
