import QtQuick
import Norvi

// The frame of the alert and the prompts: a title and a rich-text message
// above a row of buttons that each box supplies.
Item {
    id: box
    default property alias buttons: buttonRow.data
    width: 620
    height: Math.max(300, message.y + message.height + 150)
    visible: false

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        objectName: "title"
        x: 40; y: 36; width: parent.width - 80
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.titleSize
        font.bold: true
    }
    Text {
        id: message
        objectName: "message"
        x: 40; y: 100; width: parent.width - 80
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        lineHeight: 1.2
    }
    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 20
    }
}
