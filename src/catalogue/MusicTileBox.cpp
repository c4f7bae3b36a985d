#include "MusicTileBox.h"

#include "Catalogue.h"
#include "PurchaseCalls.h"
#include "api/ServiceClient.h"
#include "core/Accessibility.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Session.h"
#include "core/TapButton.h"

MusicTileBox::MusicTileBox(QQuickItem *parent)
    : TileBox(parent)
{
    type = videoType;
}

void MusicTileBox::fillTexts()
{
    TileBox::fillTexts();
    Elements::setText(this, QStringLiteral("music_artist"), artist);
    Elements::setText(this, QStringLiteral("music_views"), QString::number(views) + QStringLiteral(" views"));
    Accessibility::setName(this, artist.isEmpty() ? title : title + QStringLiteral(", ") + artist);
}

// Music tiles carry no badge; their first show makes both buttons tappable.
void MusicTileBox::setKindBadge()
{
    bindButton("playMusicVideo", &MusicTileBox::playMusicVideo);
    bindButton("DownLoadButton", &MusicTileBox::DownLoadButton);
}

// A layout without the named button is passed over. Each call adds one more connection, so binding
// the same button twice would run its handler twice per tap.
void MusicTileBox::bindButton(const char *name, void (MusicTileBox::*handler)())
{
    auto *button = Elements::find<TapButton>(this, QString::fromLatin1(name));
    if (!button)
        return;
    button->setEnabled(true);
    connect(button, &TapButton::tapped, this, handler);
}

void MusicTileBox::setShareParameters()
{
    share(QStringLiteral("Check out ") + title + QStringLiteral(" music video on Tamvor"),
          ground()->config.publicWebBase() + QStringLiteral("tamvor/watch/") + QString::number(id),
          ground()->session.addresses().IMAGE_MUSIC + artwork);
}

// The count's answer is never read. When it cannot be sent the video is
// already playing, so it is not started a second time.
void MusicTileBox::playMusicVideo()
{
    if (!ground())
        return;
    if (type != videoType) {
        TileBox::DoAction();
        return;
    }
    ground()->service.send(Endpoint::TamvorUpdateCount, {QString::number(id)}, ground()->session.commonVariables(), this,
                           [](const ServiceAnswer &) {}, [] {});
    Elements::setText(this, QStringLiteral("music_views"), QString::number(views + 1) + QStringLiteral(" views"));
    play();
}

void MusicTileBox::play()
{
    setShareParameters();
    playOrAlert();
}

void MusicTileBox::DownLoadButton()
{
    if (catalogue())
        catalogue()->purchases().TamvorConfirmation(id);
}
