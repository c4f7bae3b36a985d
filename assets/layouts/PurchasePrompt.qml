import QtQuick
import Norvi

// The confirmation before every charge and download: the service's title and
// message, one offer per file format, the operator's logo when an operator
// offer applies, a place for adverts, and cancel.
Item {
    id: prompt
    width: 660
    height: Math.max(560, offers.y + offers.height + 140)
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text
    Accessible.description: message.text.replace(/<[^>]*>/g, " ").replace(/\s+/g, " ").trim()

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }

    Item {
        objectName: "networkLogo"
        anchors.right: parent.right; anchors.rightMargin: 30
        // Under the advert's label in the corner above it.
        y: 40
        width: 160; height: 40
        Item {
            objectName: "container"
            anchors.fill: parent
            state: "state 2"
            states: [
                State { name: "state 1"; PropertyChanges { target: headerLogo; visible: true } },
                State { name: "state 2"; PropertyChanges { target: headerLogo; visible: false } }
            ]
            Item { id: headerLogo; objectName: "logo"; anchors.fill: parent; visible: false }
        }
    }
    Text {
        id: title
        objectName: "title"
        text: "Confirm Purchase"
        x: 30; y: 30
        width: parent.width - 230
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
    }
    Text {
        id: message
        objectName: "message"
        x: 30; y: Math.max(90, title.y + title.height + 14)
        width: parent.width - 60
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.family: Theme.font; font.pixelSize: Theme.bodySize
        lineHeight: 1.2
    }
    Column {
        id: offers
        x: 30
        y: message.y + message.height + 30
        spacing: 18
        PurchaseOffer { objectName: "BtnMp4" }
        PurchaseOffer { objectName: "Btn3gp"; tint: "#34495E" }
    }
    // Adverts of the confirmation page go here, beside Cancel. Their label
    // stands in the prompt's top right corner, 100 from its right edge and
    // 5 below its top, clear of the pictures; it shows and hides with them.
    Item {
        id: advertSlide
        objectName: "advertSlide"
        x: 30; y: offers.y + offers.height + 20
        width: parent.width - 260; height: 84
        visible: false
        AdvertRotator { objectName: "adsContainer"; anchors.fill: parent; clip: true }
        Text {
            textFormat: Text.PlainText
            objectName: "adsLabel"
            x: prompt.width - 100 - advertSlide.x; y: 5 - advertSlide.y
            text: "Advert"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.textMuted
            // Narrow letters, so that the word keeps clear of the corner.
            font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize
        }
    }
    ActionButton {
        objectName: "cancel"
        label: "Cancel"
        primary: false
        width: 200
        anchors.right: parent.right; anchors.rightMargin: 30
        anchors.bottom: parent.bottom; anchors.bottomMargin: 30
    }
}
