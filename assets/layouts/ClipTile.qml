import QtQuick
import Norvi

// A clip tile: a wide still with a play mark, the title under it (the still
// leaves the row room for two readable lines of it).
Ombrel {
    width: 210
    height: 172

    Rectangle { width: 206; height: 104; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 206; height: 104 }
    TileRing { objectName: "ring"; x: 79; y: 28 }
    // The play mark is the tile's own child beside the badge: a tap on
    // either reaches the tile.
    Rectangle {
        id: typeBadge
        objectName: "Type"
        x: 8; y: 62; width: 36; height: 36; radius: 18
        color: Theme.scrim
    }
    Text {
        textFormat: Text.PlainText
        x: typeBadge.x; y: typeBadge.y; width: typeBadge.width; height: typeBadge.height
        visible: typeBadge.visible
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        text: "▶"; color: Theme.text; font.pixelSize: Theme.markSize
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        y: 104 + Theme.tileGap / 2; width: 206
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
        // Two lines, as under a movie poster, before the title is cut.
        wrapMode: Text.Wrap
        maximumLineCount: 2
        lineHeight: 0.9
        elide: Text.ElideRight
    }
}
