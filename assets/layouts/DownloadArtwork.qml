import QtQuick
import Norvi

// Where a download tile's artwork goes: the image cache puts the picture
// beneath the tile's other elements, fitted into "Mask", and hides the
// spinner "ring" once it shows.
Item {
    Item { objectName: "Mask"; anchors.fill: parent; clip: true }
    Rectangle {
        objectName: "ring"
        width: 48; height: 48; radius: 24
        anchors.centerIn: parent
        color: "transparent"
        border.width: 6
        border.color: Theme.line
    }
}
