import QtQuick
import Norvi

// The completion badge of a download tile: look 1 bought, 2 rented, 3 streamed.
Item {
    id: badge
    width: 100
    height: 32
    visible: false
    property string label: "OWNED"
    property color tint: "#2f9e5b"

    Rectangle { anchors.fill: parent; radius: height / 2; color: badge.tint }
    Text {
        anchors.centerIn: parent
        text: badge.label
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.tileTextSize - 4
        font.bold: true
    }
    states: [
        State { name: "look 1"; PropertyChanges { target: badge; label: "OWNED"; tint: "#2f9e5b" } },
        State { name: "look 2"; PropertyChanges { target: badge; label: "RENTED"; tint: "#2d6fd1" } },
        State { name: "look 3"; PropertyChanges { target: badge; label: "STREAM"; tint: "#8a4bd6" } }
    ]
}
