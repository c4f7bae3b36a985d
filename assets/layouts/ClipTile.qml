import QtQuick
import Norvi

// A clip tile: a wide still with a play mark, the title under it.
Ombrel {
    width: 210
    height: 184

    Rectangle { width: 210; height: 140; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 210; height: 140 }
    TileRing { objectName: "ring"; x: 81; y: 46 }
    // The play mark is the tile's own child beside the badge: a tap on
    // either reaches the tile.
    Rectangle {
        id: typeBadge
        objectName: "Type"
        x: 8; y: 104; width: 28; height: 28; radius: 14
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
        y: 140 + Theme.tileGap / 2; width: 210
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
        // Two lines, as under a movie poster, before the title is cut.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        lineHeight: 0.9
        elide: Text.ElideRight
    }
}
