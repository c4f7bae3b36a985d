import QtQuick
import Norvi

// A tappable line of text (links under a form).
TapButton {
    id: link
    property alias label: caption.text
    width: caption.implicitWidth + 24
    height: 64
    Accessible.name: caption.text
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        color: link.pressed ? Theme.accentPressed : Theme.accent
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.underline: link.pressed
    }
}
