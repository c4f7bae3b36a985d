import QtQuick
import Norvi

// The busy ring a tile shows until its picture is there.
Item {
    id: ring
    width: 48; height: 48
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 5
        border.color: Theme.line
    }
    Rectangle { width: 12; height: 12; radius: 6; color: Theme.accent; x: parent.width / 2 - 6; y: -3 }
    RotationAnimation on rotation {
        running: ring.visible
        from: 0; to: 360; duration: 1000; loops: Animation.Infinite
    }
}
