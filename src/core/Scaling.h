#pragma once

#include <QObject>
#include <QSize>
#include <functional>

class QQuickItem;

// Scales the layout to the display and places the frame of the screen on
// show. On a portrait phone the layout is 768 units wide and scaled to the
// window, as it was drawn; everywhere else the screens reflow into the
// window: the content area takes the width there is, up to a cap, centred.
// What a feature places itself (its grid's window, the details page, the
// downloads box, boxes sized to the screen) it places on screenPlaced().
class Scaling : public QObject
{
    Q_OBJECT
public:
    // Which kind of screen is on show, as far as its frame is concerned.
    enum class Place { Start, Offline, Section };
    // What the scaling reads from the scene; the composition root hands it.
    struct Scene
    {
        std::function<QQuickItem *()> rootItem;
        // The screen on show, or null while it is not built.
        std::function<QQuickItem *()> currentScreen;
        std::function<Place()> place;
        std::function<bool()> isDesktop;
        std::function<bool()> isPlayback;
    };

    explicit Scaling(QObject *parent = nullptr);
    void setScene(Scene scene) { m_scene = std::move(scene); }

    // The layout's width and height in layout units.
    int SW = 768;
    int SH = 1024;
    bool isResized = false;
    qreal scale() const { return m_scale; }

    // The display size in device-independent pixels (the window's size).
    void setDisplaySize(const QSize &size);
    QSize displaySize() const { return m_display; }

    void onResize(const QSize &size);
    void Resize();

    // The content area of a section screen, left edge and width in layout
    // units: 110 and 658 on a portrait phone.
    struct Band
    {
        qreal x;
        qreal width;
    };
    Band contentBand() const;
    // No page's content grows wider than this on a wide window.
    static constexpr qreal maxContentWidth = 1200;

    // The layout height from the item's top, where it stands on the display,
    // down to the display's bottom: the window a list there can show.
    qreal heightBelow(const QQuickItem *item) const;

    // A box laid out for the portrait phone is drawn smaller about its centre
    // where the screen is narrower or shorter than the box, so that it takes
    // at most this share of each; elsewhere it keeps its size.
    static constexpr qreal boxFill = 0.96;
    void fitBoxToScreen(QQuickItem *box) const;

signals:
    // The screen's frame stands for the new SW x SH: what lies inside it
    // and the boxes over it are placed now.
    void screenPlaced();

private:
    QQuickItem *rootItem() const { return m_scene.rootItem ? m_scene.rootItem() : nullptr; }
    bool isDesktop() const { return m_scene.isDesktop && m_scene.isDesktop(); }
    void placeStart(QQuickItem *start);
    void placeOffline(QQuickItem *offline);
    void placeScreen(QQuickItem *screen);

    Scene m_scene;
    QSize m_display{720, 1280};
    QSize m_handledSize;
    qreal m_scale = 1;
};
