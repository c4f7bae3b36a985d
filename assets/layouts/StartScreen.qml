import QtQuick
import Norvi

// The first screen: the splash while the home feed loads.
Item {
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    Rectangle { anchors.fill: parent; color: Theme.background }
    Item {
        objectName: "Splash"
        width: 420; height: 200
        x: (768 - width) / 2; y: 380
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "norvi"
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: 110
            font.bold: true
            font.letterSpacing: -4
        }
        Rectangle { width: 120; height: 10; radius: 5; color: Theme.accent; anchors.horizontalCenter: parent.horizontalCenter; y: 150 }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter; y: 175
            text: "movies · music · live"
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.smallSize
        }
    }
    // Shown while a first load takes long; the back key gives it up.
    Column {
        objectName: "connecting"
        visible: false
        x: (768 - width) / 2; y: 740
        spacing: 24
        Spinner { anchors.horizontalCenter: parent.horizontalCenter; visible: parent.visible }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Connecting…"
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "ozkLogo"
        visible: false
        x: (768 - width) / 2; y: 650
        text: "with ozk"
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
}
