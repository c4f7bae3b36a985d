import QtQuick
import Norvi

// A purchase control: what it does above, the offer's price under it, with
// room around both (the button grows with a long price).
TapButton {
    id: button
    property alias label: caption.text
    width: Math.max(104, Math.max(caption.implicitWidth, price.implicitWidth) + 16)
    height: caption.implicitHeight + price.implicitHeight + 24
    opacity: enabled ? 1 : 0.45
    Accessible.name: price.text ? caption.text + ", " + price.text : caption.text

    RoundedFill { anchors.fill: parent; radius: 14; faded: button.opacity < 1; color: button.pressed ? Theme.accentPressed : Theme.accent }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        color: Theme.textOnAccent; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    Text {
        textFormat: Text.PlainText
        id: price
        objectName: "Price"
        anchors.horizontalCenter: parent.horizontalCenter
        y: caption.y + caption.implicitHeight + 4
        // Condensed, so that three offers with their prices fit beside the
        // poster.
        color: Theme.textOnAccent; font.family: Theme.condensedFont; font.pixelSize: Theme.smallSize
    }
}
