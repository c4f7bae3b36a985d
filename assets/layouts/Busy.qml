import QtQuick
import Norvi

// The busy indicator: a turning ring and a short text.
Item {
    width: 300
    height: 240
    visible: false
    // Says what it waits for.
    Accessible.role: Accessible.Indicator
    Accessible.name: status.text

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Item {
        id: ring
        objectName: "ring"
        property bool running: false
        width: 96; height: 96
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 10
            border.color: Theme.line
        }
        Rectangle { width: 22; height: 22; radius: 11; color: Theme.accent; x: parent.width / 2 - 11; y: -6 }
        RotationAnimation on rotation {
            running: ring.running
            from: 0; to: 360; duration: 1000; loops: Animation.Infinite
        }
    }
    Text {
        textFormat: Text.PlainText
        id: status
        objectName: "Status"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 160
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
}
