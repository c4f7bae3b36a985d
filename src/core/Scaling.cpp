#include "Scaling.h"

#include "app/AppRoot.h"
#include "Elements.h"
#include "app/Navigation.h"
#include "Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QQuickItem>
#include <algorithm>

namespace {
// The room the start screen keeps below its lowest line.
constexpr qreal startBottomMargin = 16;
}

Scaling::Scaling(AppRoot &root)
    : QObject(&root)
    , m_root(root)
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
    if (m_root.isDesktop) {
        m_scale = 1;
    } else {
        m_root.DownloadBoxWidth = 660;
        m_scale = m_display.width() / 768.0;
    }
    // In whole numbers: 768 x 900 / 400 is exactly 1728, where the scaled
    // division gives 1727.99...
    const qint64 width = m_display.width(), height = m_display.height();
    SW = m_root.isDesktop ? int(width) : 768;
    SH = m_root.isDesktop ? int(height) : int(768 * height / width);

    if (QQuickItem *root = m_root.rootItem()) {
        root->setTransformOrigin(QQuickItem::TopLeft);
        root->setScale(m_scale);
        root->setSize(QSizeF(SW, SH));
    }

    switch (m_root.navigation().current()) {
    case Screen::Start: placeStart(); break;
    case Screen::Offline: placeOffline(); break;
    default: placeScreen(); break;
    }
    if (m_root.downloads().isDownloadBoxOpen())
        m_root.downloads().box().layout(SW, SH);

    for (const QString &name : {Box::PromptBoxNew, Box::AdvertFullscreen})
        if (m_root.overlays().isShown(name))
            fitBoxToScreen(m_root.element(name));
    if (m_root.overlays().isOverlayShown())
        m_root.overlays().ShowOverlay();
    m_root.overlays().recentreFirstVisible();
}

qreal Scaling::heightBelow(const QQuickItem *item) const
{
    QQuickItem *display = m_root.rootItem();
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

void Scaling::placeStart()
{
    if (!isResized)
        return;
    QQuickItem *start = m_root.peek(Navigation::label(Screen::Start));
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

void Scaling::placeOffline()
{
    QQuickItem *offline = m_root.peek(Navigation::label(Screen::Offline));
    Elements::centreOn(Elements::find(offline, QStringLiteral("OfflineContent")), SW / 2.0, SH / 2.0);
}

void Scaling::placeScreen()
{
    QQuickItem *screen = m_root.peek(Navigation::label(m_root.navigation().current()));
    if (!screen)
        return;
    const bool landscape = SW > SH;
    const qreal contentX = !landscape ? 110 : (m_root.isDesktop ? 320 : SW - 658);
    for (const char *name : {"BG", "BGShadow", "Container"}) {
        if (QQuickItem *item = Elements::find(screen, QString::fromLatin1(name)))
            item->setX(contentX);
    }
    for (const char *name : {"BG", "BGShadow"}) {
        if (QQuickItem *item = Elements::find(screen, QString::fromLatin1(name)))
            item->setHeight(SH);
    }
    if (QQuickItem *navigator = Elements::find(screen, QStringLiteral("Navigator")))
        navigator->setX(landscape ? 60 : 20);
    if (QQuickItem *buttons = Elements::find(screen, QStringLiteral("NavButtons")))
        buttons->setX(landscape ? 40 : 0);
    const bool sidePanel = landscape && !m_root.isPlayback;
    Elements::setVisible(screen, QStringLiteral("navText"), sidePanel);
    if (QQuickItem *pane = Elements::find(screen, QStringLiteral("NavPane"))) {
        pane->setVisible(sidePanel);
        pane->setHeight(SH);
    }
    placeCatalogue();
    if (QQuickItem *back = Elements::find(screen, QStringLiteral("BackBtn")))
        back->setX(SW);
}

// The details page and its status bar, or the grid's window down to the
// display's bottom.
void Scaling::placeCatalogue()
{
    const Screen current = m_root.navigation().current();
    Catalogue &catalogue = m_root.catalogue();
    if (current == Screen::Info && catalogue.MOVIE_INFO) {
        if (DetailsPage *page = catalogue.details())
            page->layOut();
        if (QQuickItem *status = m_root.element(QStringLiteral("MovieStatus"))) {
            status->setWidth(SW);
            status->setY(SH);
        }
    }
    if ((current == Screen::View || current == Screen::Thumbs) && catalogue.hasTiles(current)) {
        ScrollUI *grid = catalogue.grid(current);
        grid->reDraw(heightBelow(grid));
    }
}
