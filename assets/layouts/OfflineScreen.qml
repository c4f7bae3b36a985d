import QtQuick
import Norvi

// Shown when the home feed cannot be had and nothing is cached.
Item {
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    visible: false
    Rectangle { anchors.fill: parent; color: Theme.background }
    Item {
        objectName: "OfflineContent"
        width: 560; height: 420
        x: 104; y: 300
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "⚠"
            color: Theme.accent
            font.pixelSize: Theme.heroSize
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter; y: 130
            text: "You're offline"
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: Theme.titleSize
            font.weight: Theme.titleWeight
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter; y: 190
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            objectName: "offlineMessage"
            wrapMode: Text.Wrap
            text: "Check your internet connection, then try again."
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
        }
        ActionButton { objectName: "retry"; label: "Retry"; anchors.horizontalCenter: parent.horizontalCenter; y: 300 }
    }
}
