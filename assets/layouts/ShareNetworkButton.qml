import QtQuick
import Norvi

// One network of the share box: its mark on the network's colour and its name.
TapButton {
    id: button
    property string label
    property color tint
    width: 250
    height: 150
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: button.pressed ? Qt.darker(button.tint, 1.3) : button.tint
    }
    Column {
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56; height: 56; radius: 28
            color: "transparent"
            border.color: "white"; border.width: 4
            Rectangle { anchors.centerIn: parent; width: 20; height: 20; radius: 10; color: "white" }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            color: "white"
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
            font.weight: Theme.labelWeight
        }
    }
}
