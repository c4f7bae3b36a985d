import QtQuick
import Norvi

// The first screen: the splash while the home feed loads.
Item {
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    Rectangle { anchors.fill: parent; color: Theme.background }
    Item {
        id: splash
        objectName: "Splash"
        width: 420; height: 200
        x: (768 - width) / 2; y: 380
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "norvi"
            color: Theme.text
            font.family: Theme.font
            font.pixelSize: Theme.heroSize
            font.weight: Theme.labelWeight
            font.letterSpacing: -4
        }
        Rectangle { width: 120; height: 10; radius: 5; color: Theme.accent; anchors.horizontalCenter: parent.horizontalCenter; y: 150 }
        Text {
            objectName: "tagline"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter; y: 175
            text: "movies · music · live"
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.smallSize
        }
    }
    // Shown while a first load takes long; the back key gives it up. It
    // stands below the tagline (and the "with ozk" line) wherever the splash
    // is placed, and keeps its height while hidden so that the splash can be
    // placed with room for it.
    Item {
        objectName: "connecting"
        visible: false
        width: 420
        height: ring.height + 16 + words.implicitHeight
        anchors.top: splash.bottom
        anchors.topMargin: ozk.visible ? 100 : 24
        anchors.horizontalCenter: splash.horizontalCenter
        Spinner { id: ring; anchors.horizontalCenter: parent.horizontalCenter; visible: parent.visible }
        Text {
            id: words
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: ring.bottom; anchors.topMargin: 16
            text: "Connecting…"
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
        }
    }
    Text {
        id: ozk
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
