import QtQuick
import Norvi

// The country box of the mobile-number forms (TextBox_Small_myCountry_181):
// shows the chosen country; a tap opens the country picker.
TapButton {
    id: box
    width: 600
    height: 88
    // A picker: its name is the chosen country (or what to choose).
    Accessible.role: Accessible.ComboBox
    Accessible.name: caption.text
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: box.pressed ? Theme.line : Theme.surfaceRaised
        border.width: 2
        border.color: Theme.line
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        objectName: "caption"
        x: 28; width: parent.width - 100
        anchors.verticalCenter: parent.verticalCenter
        text: "Country of Residence"
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
    Text {
        textFormat: Text.PlainText
        anchors.right: parent.right; anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BE"
        color: Theme.textMuted
        font.pixelSize: Theme.bodySize
    }
}
