import QtQuick
import Norvi

// A purchase control: what it does above, the offer's price under it.
TapButton {
    id: button
    property alias label: caption.text
    width: 104
    height: 84
    opacity: enabled ? 1 : 0.45
    Accessible.name: price.text ? caption.text + ", " + price.text : caption.text

    Rectangle { anchors.fill: parent; radius: 14; color: button.pressed ? Theme.accentPressed : Theme.accent }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.smallSize - 2; font.bold: true
    }
    Text {
        textFormat: Text.PlainText
        id: price
        objectName: "Price"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 44
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
}
