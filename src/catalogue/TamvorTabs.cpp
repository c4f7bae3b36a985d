/*
 * Switches the tab bar between its tabs by position: a tap goes through select(), which changes
 * the look and then has the music catalogue show the matching page. Names, markers and captions
 * come from MusicCatalogue::tabs(), so positions here must match its order.
 */
#include "TamvorTabs.h"

#include "MusicCatalogue.h"
#include "core/Elements.h"

TamvorTabs::TamvorTabs(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// A new bar shows the hot tab, its caption closed on both sides.
void TamvorTabs::componentComplete()
{
    QQuickItem::componentComplete();
    showLook(0);
    // Must follow showLook(), which has just written the tab's own caption into the same element.
    Elements::setText(this, QStringLiteral("tabCaption"), QStringLiteral(" >>> Trending Music Videos <<<"));
}

void TamvorTabs::setMusic(MusicCatalogue *music)
{
    // A repeated call with the same catalogue stops here, so the taps are not wired twice.
    if (m_music == music)
        return;
    m_music = music;
    Elements::onTap(this, QStringLiteral("hotbox"), this, [this] { ShowHotboxMusic(); });
    Elements::onTap(this, QStringLiteral("inbox"), this, [this] { ShowInboxMusic(); });
    Elements::onTap(this, QStringLiteral("playlist"), this, [this] { ShowPlayListMusic(); });
}

void TamvorTabs::ShowHotBoxTab() { showLook(0); }
void TamvorTabs::ShowHotboxMusic() { select(0); }
void TamvorTabs::ShowInboxMusic() { select(1); }
void TamvorTabs::ShowPlayListMusic() { select(2); }

// The selected tab's button stops responding, the other two respond.
void TamvorTabs::showLook(int position)
{
    // position is used as an index without a check; the callers pass 0 to 2.
    const auto &tabs = MusicCatalogue::tabs();
    for (int t = 0; t < int(tabs.size()); ++t) {
        if (QQuickItem *button = Elements::find(this, QString::fromLatin1(tabs[t].button)))
            button->setEnabled(t != position);
    }
    Elements::setLook(this, QStringLiteral("positionBar"), QString::fromLatin1(tabs[position].marker));
    Elements::setText(this, QStringLiteral("tabCaption"), QString::fromLatin1(tabs[position].caption));
}

void TamvorTabs::select(int position)
{
    showLook(position);
    if (m_music)
        m_music->showTab(position);
}
