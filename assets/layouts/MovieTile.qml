import QtQuick
import Norvi

// A movie or trailer tile: the poster fills the top, the title sits under it.
TileBox {
    width: 155
    height: 262

    Rectangle { width: 150; height: 225; radius: 6; color: Theme.surface }
    Item { objectName: "Mask"; width: 150; height: 225 }
    TileRing { objectName: "ring"; x: 51; y: 88 }
    Rectangle {
        objectName: "Type"
        x: 6; y: 6; width: 34; height: 22; radius: 4
        color: Theme.accent
        visible: false
        Text { anchors.centerIn: parent; text: "▶"; color: Theme.text; font.pixelSize: 14 }
        states: [
            State { name: "0"; PropertyChanges { target: typeBadge; visible: false } },
            State { name: "2"; PropertyChanges { target: typeBadge; visible: true } }
        ]
        id: typeBadge
    }
    Text {
        objectName: "Title"
        y: 230; width: 150
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.smallSize - 2
        font.bold: true
        elide: Text.ElideRight
    }
}
