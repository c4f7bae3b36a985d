import QtQuick
import Norvi

// A box whose content another part of the app lays out; until then it shows
// its title and closes with its close control (or the back key). A box that
// leads somewhere names its confirm button with confirmLabel.
Item {
    id: box
    // Tells the shell that this box's close control is still this one.
    readonly property bool placeholder: true
    property string caption
    property string confirmLabel
    width: 620
    height: 400
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: box.caption
    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        textFormat: Text.PlainText
        objectName: "title"
        x: 40; y: 40
        width: box.width - 80
        elide: Text.ElideRight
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
        ActionButton {
            objectName: "confirm"
            label: box.confirmLabel
            visible: box.confirmLabel.length > 0
            width: 200
        }
    }
}
