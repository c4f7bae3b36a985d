import QtQuick
import Norvi

// A filled or outlined button with a label.
TapButton {
    id: button
    property alias label: caption.text
    property bool primary: true
    width: 240
    height: 84
    Accessible.name: caption.text

    RoundedFill {
        anchors.fill: parent
        radius: height / 2
        color: button.primary ? (button.pressed ? Theme.accentPressed : Theme.accent)
                              : (button.pressed ? Theme.surfaceRaised : "transparent")
        border.width: button.primary ? 0 : 2
        border.color: Theme.line
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        color: button.primary ? Theme.textOnAccent : Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
}
