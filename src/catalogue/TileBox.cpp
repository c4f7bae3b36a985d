/*
 * Runs a catalogue tile from first show to tap. build() fills in the texts, starts the picture
 * loader and sets the badge; taps, accessible presses and keys all end in the virtual DoAction(),
 * which plays a video or loads the product. Until setGround() has supplied a ground, both do
 * nothing.
 */
#include "TileBox.h"

#include "Catalogue.h"
#include "PhotoCacher.h"
#include "core/Accessibility.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/ScreenState.h"

#include <QKeyEvent>

namespace {
const QString videoPlayerTitle = QStringLiteral("Norvi Video Player");
const QString notOptimized = QStringLiteral("Sorry this video is not yet optimized for your platform. Thank you.");
}

TileBox::TileBox(QQuickItem *parent)
    : QQuickItem(parent)
{
    setActiveFocusOnTab(true);
}

void TileBox::componentComplete()
{
    QQuickItem::componentComplete();
    Accessibility::makeButton(this, [this] { DoAction(); });
}

void TileBox::keyPressEvent(QKeyEvent *event)
{
    // A held key sends repeats; they go to the base class, so one long press acts once.
    if (!Accessibility::isPressKey(event) || event->isAutoRepeat()) {
        QQuickItem::keyPressEvent(event);
        return;
    }
    event->accept();
    DoAction();
}

void TileBox::build()
{
    // The loader doubles as the mark that the tile is built: a second call returns while it
    // exists.
    if (!m_ground || m_thumb)
        return;
    // Overwrites any height the creator set, and has to come before show(), which is given h.
    h = pictureHeight();
    fillTexts();
    m_thumb = PhotoCacher::show(*m_ground, this, url, artwork, w, h);
    setKindBadge();
}

void TileBox::fillTexts()
{
    Elements::setText(this, QStringLiteral("Title"), title);
    Accessibility::setName(this, title);
}

void TileBox::setKindBadge()
{
    Elements::setLook(this, QStringLiteral("Type"), QString::number(type));
}

void TileBox::DoAction()
{
    if (!m_ground)
        return;
    if (type == videoType) {
        // The share fields are filled before playback is tried, so they are set even when the
        // alert appears instead.
        if (isOmbrel)
            setShareParameters();
        playOrAlert();
    } else {
        m_catalogue->LoadProduct(QString::number(id));
    }
}

void TileBox::playOrAlert()
{
    // Both an empty name and "0" mean there is no video to play.
    if (video.isEmpty() || video == QLatin1String("0"))
        m_ground->overlays.ShowAlert(videoPlayerTitle, notOptimized);
    else
        m_catalogue->playVideo(video, QString());
}

void TileBox::share(const QString &caption, const QString &address, const QString &image)
{
    ShareParameters shared;
    shared.messageCaption = caption;
    shared.messageURL = address;
    shared.messageImage = image;
    // The fields are handed over before the control is made visible, so it does not appear with
    // the previous item's values.
    m_ground->screen.setShare(shared);
    m_ground->screen.setShareVisible(true);
}
