import QtQuick
import Norvi

// A new music video: its picture, title and artist, an advert; confirm plays
// it, the download button fetches it into the downloads box.
NotificationFrame {
    caption: "New music video"
    thumbWidth: 210; thumbHeight: 140
    confirmLabel: "Play"
    hasAdverts: true
    Text {
        objectName: "musicTitle"
        width: parent.width
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
    Text {
        objectName: "musicArtist"
        width: parent.width
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
    }
    Text {
        objectName: "notification_message"
        width: parent.width
        visible: text.length > 0
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
    }
    ActionButton { objectName: "notificationDownload"; label: "\u21e9 Download"; primary: false; width: 230; height: 64 }
}
