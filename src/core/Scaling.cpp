#include "Scaling.h"

#include "Elements.h"

#include <QQuickItem>
#include <algorithm>

namespace {
// The room the start screen keeps below its lowest line.
constexpr qreal startBottomMargin = 16;
// The portrait phone's content area, right of the section strip.
constexpr qreal phoneContentX = 110;
constexpr qreal phoneContentWidth = 658;
// On a wide desktop window the content stands right of the strip and its
// side panel, with a margin at the window's right edge.
constexpr qreal desktopContentLeft = 160;
constexpr qreal contentRightMargin = 20;
}

Scaling::Scaling(QObject *parent)
    : QObject(parent)
{
}

void Scaling::setDisplaySize(const QSize &size)
{
    if (size.width() > 0 && size.height() > 0)
        m_display = size;
}

// The window reports a new size through its width and its height in turn,
// both with the final size: that is one display-size change, not two.
void Scaling::onResize(const QSize &size)
{
    if (isResized && size == m_handledSize)
        return;
    m_handledSize = size;
    setDisplaySize(size);
    Resize();
    isResized = true;
}

void Scaling::Resize()
{
    const bool desktop = isDesktop();
    m_scale = desktop ? 1 : m_display.width() / 768.0;
    // In whole numbers: 768 x 900 / 400 is exactly 1728, where the scaled
    // division gives 1727.99...
    const qint64 width = m_display.width(), height = m_display.height();
    SW = desktop ? int(width) : 768;
    SH = desktop ? int(height) : int(768 * height / width);

    if (QQuickItem *root = rootItem()) {
        root->setTransformOrigin(QQuickItem::TopLeft);
        root->setScale(m_scale);
        root->setSize(QSizeF(SW, SH));
    }

    QQuickItem *screen = m_scene.currentScreen ? m_scene.currentScreen() : nullptr;
    switch (m_scene.place ? m_scene.place() : Place::Section) {
    case Place::Start: placeStart(screen); break;
    case Place::Offline: placeOffline(screen); break;
    case Place::Section: placeScreen(screen); break;
    }
    emit screenPlaced();
}

Scaling::Band Scaling::contentBand() const
{
    const bool landscape = SW > SH;
    if (!landscape) {
        // On the phone SW is 768 and this is its drawn band; a narrower
        // desktop window in portrait gives the content what is left.
        return {phoneContentX, std::clamp(SW - phoneContentX, 1.0, maxContentWidth)};
    }
    if (!isDesktop())
        return {SW - phoneContentWidth, phoneContentWidth};
    const qreal room = std::max(1.0, SW - desktopContentLeft - contentRightMargin);
    const qreal width = std::min(room, maxContentWidth);
    return {desktopContentLeft + (room - width) / 2, width};
}

qreal Scaling::heightBelow(const QQuickItem *item) const
{
    QQuickItem *display = rootItem();
    if (!item || !display)
        return SH;
    return SH - item->mapToItem(display, QPointF(0, 0)).y();
}

void Scaling::fitBoxToScreen(QQuickItem *box) const
{
    if (!box || box->width() <= 0 || box->height() <= 0)
        return;
    const qreal fit = std::min({1.0, SW * boxFill / box->width(), SH * boxFill / box->height()});
    box->setTransformOrigin(QQuickItem::Center);
    box->setScale(fit);
}

void Scaling::placeStart(QQuickItem *start)
{
    if (!isResized)
        return;
    QQuickItem *splash = Elements::find(start, QStringLiteral("Splash"));
    if (!splash)
        return;
    // The splash stands in the middle, unless the "Connecting…" sign below it
    // would then reach past the bottom edge (a short landscape display): it
    // moves up as far as the sign needs, never past the top.
    qreal centreY = SH / 2.0;
    if (QQuickItem *sign = Elements::find(start, QStringLiteral("connecting"))) {
        const qreal signBelowSplash = sign->y() + sign->height() - (splash->y() + splash->height());
        centreY = std::min(centreY, SH - startBottomMargin - signBelowSplash - splash->height() / 2);
        centreY = std::max(centreY, splash->height() / 2);
    }
    Elements::centreOn(splash, SW / 2.0, centreY);
    if (QQuickItem *logo = Elements::find(start, QStringLiteral("ozkLogo")))
        Elements::centreOn(logo, SW / 2.0, centreY + 170);
}

void Scaling::placeOffline(QQuickItem *offline)
{
    Elements::centreOn(Elements::find(offline, QStringLiteral("OfflineContent")), SW / 2.0, SH / 2.0);
}

void Scaling::placeScreen(QQuickItem *screen)
{
    if (!screen)
        return;
    const bool landscape = SW > SH;
    const Band band = contentBand();
    for (const char *name : {"BG", "BGShadow", "Container"}) {
        if (QQuickItem *item = Elements::find(screen, QString::fromLatin1(name))) {
            item->setX(band.x);
            item->setWidth(band.width);
        }
    }
    for (const char *name : {"BG", "BGShadow"}) {
        if (QQuickItem *item = Elements::find(screen, QString::fromLatin1(name)))
            item->setHeight(SH);
    }
    if (QQuickItem *navigator = Elements::find(screen, QStringLiteral("Navigator")))
        navigator->setX(landscape ? 60 : 20);
    if (QQuickItem *buttons = Elements::find(screen, QStringLiteral("NavButtons")))
        buttons->setX(landscape ? 40 : 0);
    const bool sidePanel = landscape && !(m_scene.isPlayback && m_scene.isPlayback());
    Elements::setVisible(screen, QStringLiteral("navText"), sidePanel);
    if (QQuickItem *pane = Elements::find(screen, QStringLiteral("NavPane"))) {
        pane->setVisible(sidePanel);
        pane->setHeight(SH);
    }
    if (QQuickItem *back = Elements::find(screen, QStringLiteral("BackBtn")))
        back->setX(SW);
}
