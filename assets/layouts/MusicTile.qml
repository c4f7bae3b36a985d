import QtQuick
import Norvi

// A music-video tile: a wide still, title, artist and views, with its own
// play and download buttons over the still's right side. The still leaves
// the row room for those texts at a size a phone user can read.
MusicTileBox {
    width: 210
    height: 226

    Rectangle { width: 206; height: 100; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 206; height: 100 }
    TileRing { objectName: "ring"; x: 79; y: 26 }
    // The title takes two lines before it is cut; artist and views follow it.
    Text {
        textFormat: Text.PlainText
        id: title
        objectName: "Title"
        y: 100 + Theme.tileGap / 2; width: 206
        color: Theme.text; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
        wrapMode: Text.Wrap; maximumLineCount: 2; lineHeight: 0.9
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        id: artist
        objectName: "music_artist"
        y: title.y + title.height; width: 206
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        objectName: "music_views"
        y: artist.y + artist.height; width: 206
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    TapButton {
        objectName: "playMusicVideo"
        enabled: false
        Accessible.name: "Play " + title.text
        x: 206 - 48 - 4; y: 3; width: 48; height: 46
        RoundedFill { anchors.fill: parent; radius: height / 2; color: parent.pressed ? Theme.accentPressed : Theme.accent }
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "▶"; color: Theme.textOnAccent; font.pixelSize: Theme.smallSize }
    }
    TapButton {
        objectName: "DownLoadButton"
        enabled: false
        Accessible.name: "Download " + title.text
        x: 206 - 48 - 4; y: 52; width: 48; height: 46
        Rectangle { anchors.fill: parent; radius: height / 2; color: parent.pressed ? Theme.surfaceRaised : Theme.surface; border.color: Theme.line }
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "⇩"; color: Theme.text; font.pixelSize: Theme.smallSize }
    }
}
