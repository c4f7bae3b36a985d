import QtQuick
import Norvi

// One offer of the purchase prompt: what a tap gets (action word and format)
// with the file size under it, the price on the right, and room for an
// operator's message and logo. The background is tintable ("inner_mc") so an
// operator offer can carry its own colours.
TapButton {
    id: offer
    property color tint: Theme.surfaceRaised
    property color textColor: Theme.text
    width: 600
    height: 150
    opacity: enabled ? 1 : 0.4
    Accessible.name: [caption.text, size.text, price.text].filter(function (part) { return part.length > 0 }).join(", ")
    Accessible.description: telco.text

    RoundedFill {
        objectName: "inner_mc"
        anchors.fill: parent
        radius: 16
        faded: offer.opacity < 1
        color: offer.tint
        border.width: offer.pressed ? 3 : 0
        border.color: Theme.accent
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        objectName: "downloadCaption"
        x: 28; y: 20
        width: 330
        elide: Text.ElideRight
        color: offer.textColor
        font.family: Theme.font; font.pixelSize: Theme.markSize; font.weight: Theme.labelWeight
    }
    Text {
        textFormat: Text.PlainText
        id: size
        objectName: "file_size"
        x: 28; y: 64
        color: offer.textColor
        opacity: 0.85
        font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    Text {
        textFormat: Text.PlainText
        id: telco
        objectName: "telco_info"
        x: 28; y: 104
        width: 330
        elide: Text.ElideRight
        color: offer.textColor
        font.family: Theme.font; font.pixelSize: Theme.bodySize
    }
    Item {
        objectName: "operator_logo"
        anchors.right: parent.right; anchors.rightMargin: 28
        y: 16
        width: 160; height: 40
        state: "state 2"
        states: [
            State { name: "state 1"; PropertyChanges { target: logoHolder; visible: true } },
            State { name: "state 2"; PropertyChanges { target: logoHolder; visible: false } }
        ]
        Item { id: logoHolder; objectName: "logo"; anchors.fill: parent; visible: false }
    }
    Text {
        textFormat: Text.PlainText
        id: price
        objectName: "prize"
        anchors.right: parent.right; anchors.rightMargin: 28
        anchors.bottom: parent.bottom; anchors.bottomMargin: 20
        horizontalAlignment: Text.AlignRight
        color: offer.textColor
        font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.labelWeight
    }
}
