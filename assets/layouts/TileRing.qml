import QtQuick
import Norvi

// The busy ring a tile shows until its picture is there. It is one item
// without children, so a tap on it reaches the tile that holds it.
Rectangle {
    id: ring
    width: 48; height: 48
    radius: width / 2
    color: "transparent"
    border.width: 5
    border.color: Theme.accent
    SequentialAnimation on opacity {
        running: ring.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.3; duration: 500; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.3; to: 1; duration: 500; easing.type: Easing.InOutQuad }
    }
}
