import QtQuick
import Norvi

// The player's control bar along the bottom edge. Two rows that never
// overlap: above the bar's top edge the track, filled up to the position
// marker, and the marker itself; below it pause / play in the middle, share
// on the left, elapsed and total time and the close control on the right.
// A tap on the track seeks there; the marker can be dragged from anywhere
// on it. The notice ("BUFFERING VIDEO", "VIDEO PAUSED") floats above the
// track. In the live player only the close control is offered.
Item {
    id: bar
    property bool live: false
    width: 768
    height: 50

    Rectangle { objectName: "BG"; y: -44; width: 768; height: 94; color: "#d9000000" }
    Rectangle { objectName: "Progress"; y: -28; width: 768; height: 6; color: Theme.line; visible: !bar.live }
    // The played part: from the start of the track to the marker's centre.
    Rectangle {
        objectName: "Played"
        visible: !bar.live
        y: -28; height: 6
        width: Math.max(0, Math.min(bar.width, scrubber.x + scrubber.width / 2))
        color: Theme.accent
    }

    // The touch band of the track: a press here puts the marker under the
    // finger and drags it from there; the marker itself lies above it.
    PressPad {
        objectName: "SeekPad"
        Accessible.ignored: true
        visible: !bar.live
        y: -49; width: 768; height: 48
    }

    PressPad {
        id: scrubber
        objectName: "Scrubber"
        // The position, as the timers show it.
        Accessible.role: Accessible.Slider
        Accessible.name: "Position " + playTime.text + " of " + duration.text
        visible: !bar.live
        x: -28; y: -49; width: 56; height: 48
        Rectangle {
            anchors.centerIn: parent
            width: parent.held ? 34 : 26; height: width; radius: width / 2
            color: Theme.accent
            border.width: 3; border.color: Theme.text
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "Buffer"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        visible: !bar.live
        x: 254; y: -100; width: 260; height: 44
        text: "BUFFERING VIDEO"
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        color: Theme.text; style: Text.Outline; styleColor: "black"
        font.family: Theme.font; font.pixelSize: Theme.smallSize; font.weight: Theme.labelWeight
    }

    PressPad {
        objectName: "PauseBtn"
        Accessible.role: Accessible.Button
        Accessible.name: "Pause"
        visible: !bar.live
        x: 340; y: 1; width: 88; height: 49
        Rectangle { x: 30; y: 9; width: 10; height: 30; color: Theme.text }
        Rectangle { x: 48; y: 9; width: 10; height: 30; color: Theme.text }
    }
    PressPad {
        objectName: "PlayBtn"
        Accessible.role: Accessible.Button
        Accessible.name: "Play"
        visible: false
        x: 340; y: 1; width: 88; height: 49
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "\u25B6"; color: Theme.text
            font.family: Theme.font; font.pixelSize: Theme.titleSize
        }
    }

    TapButton {
        objectName: "shareBtn"
        Accessible.name: "Share"
        visible: !bar.live
        x: 176; y: 1; width: 120; height: 49
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "Share"; color: parent.pressed ? Theme.accent : Theme.text
            font.family: Theme.font; font.pixelSize: Theme.smallSize; font.weight: Theme.labelWeight
        }
    }

    Row {
        objectName: "Timers"
        visible: !bar.live
        x: 468; y: 8; width: 200; height: 34
        layoutDirection: Qt.RightToLeft
        spacing: 4
        Text { textFormat: Text.PlainText; id: duration; objectName: "Duration"; text: "--:--"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.bodySize }
        Text { textFormat: Text.PlainText; text: "/"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.bodySize }
        Text { textFormat: Text.PlainText; id: playTime; objectName: "PlayTime"; text: "00:00"; color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight }
    }

    TapButton {
        objectName: "closeBtn"
        Accessible.name: "Close"
        x: 680; y: 1; width: 88; height: 49
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "\u2715"; color: parent.pressed ? Theme.accent : Theme.text
            font.family: Theme.font; font.pixelSize: Theme.titleSize
        }
    }
}
