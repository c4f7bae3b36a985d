import QtQuick
import Norvi

// A small button of a download tile; looks "look 1" and "look 3" are
// switched by the tile (which one is active depends on the button).
TapButton {
    id: button
    property alias label: caption.text
    // The look in which the button acts; the other one shows it idle.
    property string activeLook: "look 1"
    property bool lit: state === activeLook
    // A button that cannot act now is faint and takes no press, so it never
    // looks like something to tap.
    enabled: lit
    opacity: lit ? 1 : 0.35
    width: 78
    height: 34
    Accessible.name: caption.text
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.lit ? (button.pressed ? Theme.accentPressed : Theme.accent) : "transparent"
        border.width: button.lit ? 0 : 1
        border.color: Theme.line
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        color: button.lit ? Theme.text : Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.tileTextSize - 4
        font.bold: true
    }
    states: [ State { name: "look 1" }, State { name: "look 3" } ]
}
