import QtQuick
import Norvi

// A new movie or trailer: its poster and the notification's text; confirm
// opens its details.
NotificationFrame {
    caption: "New on norvi"
    confirmLabel: "See details"
    Text {
        objectName: "movieTitle"
        width: parent.width
        visible: text.length > 0
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
    Text {
        objectName: "notification_message"
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 7
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
}
