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
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: caption.top
        anchors.bottomMargin: 2
        text: button.glyph
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Math.min(36, button.height * 0.38)
    }
    Text {
        id: caption
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: button.height * 0.12
        text: button.label
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Math.min(16, button.height * 0.2)
    }
}
