import QtQuick
import Norvi

// The share box: what is being shared, the two networks, and a close control.
Item {
    id: box
    width: 620
    height: 420
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        textFormat: Text.PlainText
        id: title
        objectName: "title"
        x: 40; y: 40
        width: box.width - 160
        text: "Share"
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.titleSize
        font.weight: Theme.titleWeight
    }
    CloseButton { objectName: "close"; x: box.width - width - 28; y: 28 }
    Text {
        textFormat: Text.PlainText
        x: 40; y: 110
        width: box.width - 80
        text: "Tell your friends about it."
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom; anchors.bottomMargin: 48
        spacing: 28
        ShareNetworkButton { objectName: "facebook"; label: "Facebook"; tint: "#1877f2" }
        ShareNetworkButton { objectName: "twitter"; label: "Twitter"; tint: "#1d9bf0" }
    }
}
