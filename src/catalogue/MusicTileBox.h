#pragma once

#include "TileBox.h"

// A music-video tile: title, artist and views, and two buttons of its own
// (play, download); a tap on the tile itself does nothing. Playing counts a
// view on the service and shows it at once.
class MusicTileBox : public TileBox
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MusicTileBox(QQuickItem *parent = nullptr);

    QString artist;
    int views = 0;

    Q_INVOKABLE void DoAction() override {}
    void setShareParameters() override;
    void playMusicVideo();
    void DownLoadButton();

protected:
    // Music pictures are asked for at the creator's size.
    QString pictureHeight() const override { return h; }
    void fillTexts() override;
    void setKindBadge() override;

private:
    void bindButton(const char *name, void (MusicTileBox::*handler)());
    void play();
};
