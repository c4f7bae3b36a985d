import QtQuick
import Norvi

// A row of the settings page that turns a setting of this device on or off:
// a title, a short line and a switch. The whole row is the control; C++ sets
// `checked`.
Item {
    id: row
    property alias title: txt1.text
    property alias detail: txt2.text
    property bool checked: false
    width: parent ? parent.width : 640
    height: 110
    TapButton {
        id: btn
        objectName: "btn"
        anchors.fill: parent
        Accessible.role: Accessible.CheckBox
        Accessible.name: txt1.text
        Accessible.description: txt2.text
        Accessible.checkable: true
        Accessible.checked: row.checked
        Accessible.onToggleAction: btn.tapped()
        Rectangle { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.line : Theme.surfaceRaised }
    }
    Text {
        textFormat: Text.PlainText
        id: txt1
        objectName: "txt1"
        x: 28; y: 20; width: row.width - 28 - knobTrack.width - 56
        elide: Text.ElideRight
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    Text {
        textFormat: Text.PlainText
        id: txt2
        objectName: "txt2"
        x: 28; y: 60; width: txt1.width
        elide: Text.ElideRight
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    RoundedFill {
        id: knobTrack
        objectName: "switch"
        anchors.right: parent.right; anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        width: 84; height: 44; radius: 22
        color: row.checked ? Theme.accent : Theme.line
        Rectangle {
            objectName: "knob"
            width: 36; height: 36; radius: 18
            y: 4; x: row.checked ? parent.width - width - 4 : 4
            color: Theme.text
        }
    }
}
