import QtQuick
import Norvi

// A music-video tile: a wide still, title, artist and views, with its own
// play and download buttons.
MusicTileBox {
    width: 210
    height: 280

    Rectangle { width: 210; height: 140; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 210; height: 140 }
    TileRing { objectName: "ring"; x: 81; y: 46 }
    // The title takes two lines before it is cut; artist and views follow it.
    Text {
        textFormat: Text.PlainText
        id: title
        objectName: "Title"
        y: 146; width: 150
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
        wrapMode: Text.WordWrap; maximumLineCount: 2; lineHeight: 0.9
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        id: artist
        objectName: "music_artist"
        y: title.y + title.height + 2; width: 150
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        objectName: "music_views"
        y: artist.y + artist.height + 2; width: 150
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    TapButton {
        objectName: "playMusicVideo"
        enabled: false
        x: 160; y: 146; width: 48; height: 36
        Rectangle { anchors.fill: parent; radius: 18; color: parent.pressed ? Theme.accentPressed : Theme.accent }
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "▶"; color: Theme.textOnAccent; font.pixelSize: Theme.markSize }
    }
    TapButton {
        objectName: "DownLoadButton"
        enabled: false
        x: 160; y: 188; width: 48; height: 36
        Rectangle { anchors.fill: parent; radius: 18; color: parent.pressed ? Theme.surfaceRaised : Theme.surface; border.color: Theme.line }
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "⇩"; color: Theme.text; font.pixelSize: Theme.markSize }
    }
}
