#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MusicCatalogue;

// The music section's tab bar: three tab buttons, the caption of the tab
// shown and a marker under it. A tap selects a tab's look and hands the tab
// to the music catalogue, which shows that tab's page as it was left.
class TamvorTabs : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TamvorTabBar)
public:
    explicit TamvorTabs(QQuickItem *parent = nullptr);

    // Wires the tab buttons to the music section that shows the tabs' pages
    // (once).
    void setMusic(MusicCatalogue *music);

    // The hot tab's look, the pages left alone.
    Q_INVOKABLE void ShowHotBoxTab();
    void ShowHotboxMusic();
    void ShowInboxMusic();
    void ShowPlayListMusic();

protected:
    void componentComplete() override;

private:
    void showLook(int position);
    void select(int position);

    MusicCatalogue *m_music = nullptr;
};
