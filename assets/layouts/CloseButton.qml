import QtQuick
import Norvi

// The round close control in the corner of a modal.
TapButton {
    id: close
    width: 72
    height: 72
    Accessible.name: "Close"
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: close.pressed ? Theme.line : Theme.surfaceRaised
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "\u2715"
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.markSize
    }
}
