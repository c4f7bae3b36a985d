import QtQuick
import Norvi

// One section button of the strip: a glyph over a short label.
TapButton {
    id: button
    property string glyph
    property string label
    width: 110
    height: 96
    Rectangle { anchors.fill: parent; radius: 14; color: button.pressed ? Theme.surfaceRaised : "transparent" }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter; y: 10
        text: button.glyph
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 36
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter; y: 60
        text: button.label
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: 16
    }
}
