import QtQuick
import Norvi

// A movie or trailer tile: the poster fills the top, the title sits under it.
// The poster leaves the row room for two lines of a title a phone user can
// read, and a gap to the next row.
TileBox {
    width: 155
    height: 260

    Rectangle { width: 146; height: 190; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 146; height: 190 }
    TileRing { objectName: "ring"; x: 49; y: 71 }
    // The badge and its mark are both the tile's own children: a tap on
    // either reaches the tile.
    Rectangle {
        id: typeBadge
        objectName: "Type"
        x: 6; y: 6; width: 34; height: 22; radius: 4
        color: Theme.accent
        visible: false
        states: [
            State { name: "0"; PropertyChanges { target: typeBadge; visible: false } },
            State { name: "2"; PropertyChanges { target: typeBadge; visible: true } }
        ]
    }
    Text {
        textFormat: Text.PlainText
        x: typeBadge.x; y: typeBadge.y; width: typeBadge.width; height: typeBadge.height
        visible: typeBadge.visible
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        text: "▶"; color: Theme.textOnAccent; font.family: Theme.font; font.pixelSize: Theme.markSize
    }
    // Two lines, so that a title reads whole rather than cut after ten letters.
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        y: 190 + Theme.tileGap / 2; width: 146
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
        wrapMode: Text.Wrap
        maximumLineCount: 2
        lineHeight: 0.9
        elide: Text.ElideRight
    }
}
