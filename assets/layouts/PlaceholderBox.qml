import QtQuick
import Norvi

// A box whose content another part of the app lays out; until then it shows
// its name and closes with cancel.
Item {
    id: box
    property string caption: objectName
    width: 620
    height: 400
    visible: false
    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        x: 40; y: 40
        text: box.caption
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.titleSize
    }
    Row {
        anchors.right: parent.right; anchors.rightMargin: 32
        anchors.bottom: parent.bottom; anchors.bottomMargin: 32
        spacing: 20
        ActionButton { objectName: "cancel"; label: "Close"; primary: false; width: 200 }
        ActionButton { objectName: "confirm"; label: "Open"; width: 200 }
    }
}
