import QtQuick
import Norvi

// One network of the share box: its mark on the network's colour and its name.
TapButton {
    id: button
    property string label
    property string mark
    property color tint
    width: 250
    height: 150

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: button.pressed ? Qt.darker(button.tint, 1.3) : button.tint
    }
    Column {
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.mark
            color: "white"
            font.family: Theme.font
            font.pixelSize: 56
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            color: "white"
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
            font.bold: true
        }
    }
}
