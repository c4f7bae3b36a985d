import QtQuick
import Norvi

// A new clip: its picture and title, an advert; confirm plays it.
NotificationFrame {
    caption: "New clip"
    thumbWidth: 210; thumbHeight: 140
    confirmLabel: "Play"
    hasAdverts: true
    Text {
        objectName: "ombrelTitle"
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
}
