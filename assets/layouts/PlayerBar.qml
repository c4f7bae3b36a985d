import QtQuick
import Norvi

// The player's control bar along the bottom edge: track and position marker
// along its top, pause / play in the middle, share on the left, elapsed and
// total time and the close control on the right. The bar is 50 high; the
// controls reach above it so that a thumb finds them easily. In the live
// player only the close control is offered.
Item {
    id: bar
    property bool live: false
    width: 768
    height: 50

    Rectangle { objectName: "BG"; width: 768; height: 50; color: "#d9000000" }
    Rectangle { objectName: "Progress"; width: 768; height: 6; color: Theme.line; visible: !bar.live }

    PressPad {
        objectName: "Scrubber"
        visible: !bar.live
        x: -28; y: -25; width: 56; height: 56
        Rectangle {
            anchors.centerIn: parent
            width: parent.held ? 34 : 26; height: width; radius: width / 2
            color: Theme.accent
            border.width: 3; border.color: Theme.text
        }
    }

    Text {
        objectName: "Buffer"
        visible: !bar.live
        x: 254; y: -64; width: 260; height: 44
        text: "BUFFERING VIDEO"
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        color: Theme.text; style: Text.Outline; styleColor: "black"
        font.family: Theme.font; font.pixelSize: Theme.smallSize; font.bold: true
    }

    PressPad {
        objectName: "PauseBtn"
        visible: !bar.live
        x: 340; y: -26; width: 88; height: 76
        Rectangle { x: 30; y: 22; width: 10; height: 32; color: Theme.text }
        Rectangle { x: 48; y: 22; width: 10; height: 32; color: Theme.text }
    }
    PressPad {
        objectName: "PlayBtn"
        visible: false
        x: 340; y: -26; width: 88; height: 76
        Text {
            anchors.centerIn: parent
            text: "\u25B6"; color: Theme.text
            font.family: Theme.font; font.pixelSize: 40
        }
    }

    TapButton {
        objectName: "shareBtn"
        visible: !bar.live
        x: 176; y: -26; width: 120; height: 76
        Text {
            anchors.centerIn: parent
            text: "Share"; color: parent.pressed ? Theme.accent : Theme.text
            font.family: Theme.font; font.pixelSize: Theme.smallSize; font.bold: true
        }
    }

    Row {
        objectName: "Timers"
        visible: !bar.live
        x: 468; y: 10; width: 200; height: 34
        layoutDirection: Qt.RightToLeft
        spacing: 4
        Text { objectName: "Duration"; text: "--:--"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: 24 }
        Text { text: "/"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: 24 }
        Text { objectName: "PlayTime"; text: "00:00"; color: Theme.text; font.family: Theme.font; font.pixelSize: 24; font.bold: true }
    }

    TapButton {
        objectName: "closeBtn"
        x: 680; y: -26; width: 88; height: 76
        Text {
            anchors.centerIn: parent
            text: "\u2715"; color: parent.pressed ? Theme.accent : Theme.text
            font.family: Theme.font; font.pixelSize: 36
        }
    }
}
