import QtQuick
import Norvi

// A row of the settings page: a tap area with a title and a short line.
Item {
    id: row
    property alias title: txt1.text
    property alias detail: txt2.text
    width: parent ? parent.width : 640
    height: 110
    TapButton {
        objectName: "btn"
        anchors.fill: parent
        Accessible.name: txt1.text
        Accessible.description: txt2.text
        Rectangle { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.line : Theme.surfaceRaised }
    }
    Text {
        textFormat: Text.PlainText
        id: txt1
        objectName: "txt1"
        x: 28; y: 20
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    Text {
        textFormat: Text.PlainText
        id: txt2
        objectName: "txt2"
        x: 28; y: 60; width: row.width - 28 - 60
        elide: Text.ElideRight
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    Text {
        textFormat: Text.PlainText
        anchors.right: parent.right; anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        text: "\u203A"
        color: Theme.textMuted; font.pixelSize: Theme.titleSize
    }
}
