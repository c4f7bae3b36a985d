import QtQuick
import Norvi

// A download's progress: the status text above a bar whose fill shows the
// share written. Looks of the bar: "running" and "error".
Item {
    width: 150
    height: 56
    visible: false

    Rectangle { anchors.fill: parent; radius: 10; color: Theme.scrim }
    Text {
        objectName: "Status"
        x: 8; y: 6; width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 15
        font.bold: true
    }
    Item {
        id: bar
        objectName: "bar"
        property real fraction: 0
        x: 8; y: 34; width: parent.width - 16; height: 12
        Rectangle { anchors.fill: parent; radius: 6; color: Theme.line }
        Rectangle {
            id: fill
            width: parent.width * Math.max(0, Math.min(1, bar.fraction)); height: parent.height
            radius: 6
            color: Theme.accent
            SequentialAnimation on opacity {
                id: pulse
                running: false
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.55; duration: 600 }
                NumberAnimation { from: 0.55; to: 1; duration: 600 }
            }
        }
        states: [
            State { name: "running"; PropertyChanges { target: pulse; running: true } },
            State { name: "error"; PropertyChanges { target: fill; color: "#d83a3a"; opacity: 1 }
                                   PropertyChanges { target: errorMark; visible: true } }
        ]
        Rectangle { id: errorMark; visible: false; anchors.fill: parent; radius: 6; color: "transparent"; border.color: "#d83a3a"; border.width: 2 }
    }
}
