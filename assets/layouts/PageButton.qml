import QtQuick
import Norvi

// NEXT or PREV under the grid.
TapButton {
    id: button
    property string title
    width: Math.max(80, caption.implicitWidth + 2 * Theme.buttonPadding)
    height: 56

    Rectangle {
        objectName: "BTN"
        anchors.fill: parent
        radius: height / 2
        color: button.pressed ? Theme.accentPressed : Theme.accent
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        objectName: "Title"
        anchors.centerIn: parent
        text: button.title
        color: Theme.textOnAccent
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
}
