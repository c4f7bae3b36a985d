import QtQuick
import Norvi

// A button of a download tile with its caption. Looks "look 1" and "look 3"
// are switched by the tile (which one acts depends on the button); a button
// that cannot act in its look is not shown at all, so nothing on a tile
// looks tappable and does nothing.
TapButton {
    id: button
    property alias label: caption.text
    // The look in which the button acts; empty: it always acts.
    property string activeLook: "look 1"
    Accessible.name: caption.text
    readonly property bool lit: activeLook === "" || state === activeLook
    // A quiet button (delete) is outlined; the others are filled.
    property bool quiet: false
    visible: lit
    width: 160
    height: caption.implicitHeight + Theme.buttonPadding
    RoundedFill {
        anchors.fill: parent
        radius: height / 2
        color: button.quiet ? (button.pressed ? Theme.surfaceRaised : "transparent")
                            : (button.pressed ? Theme.accentPressed : Theme.accent)
        border.width: button.quiet ? 2 : 0
        border.color: Theme.textMuted
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        width: parent.width - Theme.buttonPadding
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: button.quiet ? Theme.text : Theme.textOnAccent
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
    states: [ State { name: "look 1" }, State { name: "look 3" } ]
}
