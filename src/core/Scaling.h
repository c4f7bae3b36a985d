#pragma once

#include <QObject>
#include <QSize>

class AppRoot;
class QQuickItem;

// Scales the 768-unit-wide layout to the display and places the elements that
// depend on the layout size or the orientation.
class Scaling : public QObject
{
    Q_OBJECT
public:
    explicit Scaling(AppRoot &root);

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

    // The layout height from the item's top, where it stands on the display,
    // down to the display's bottom: the window a list there can show.
    qreal heightBelow(const QQuickItem *item) const;

    // A box laid out for the portrait phone is drawn smaller about its centre
    // where the screen is narrower or shorter than the box, so that it takes
    // at most this share of each; elsewhere it keeps its size.
    static constexpr qreal boxFill = 0.96;
    void fitBoxToScreen(QQuickItem *box) const;

private:
    void placeStart();
    void placeOffline();
    void placeScreen();
    void placeCatalogue();

    AppRoot &m_root;
    QSize m_display{720, 1280};
    QSize m_handledSize;
    qreal m_scale = 1;
};
