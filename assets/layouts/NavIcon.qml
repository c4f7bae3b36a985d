import QtQuick
import Norvi

// One section button of the strip: a glyph over a short label, marked while
// its section is on screen. Too short for a readable label, it shows the
// glyph alone, larger.
TapButton {
    id: button
    property string glyph
    property string label
    property bool current: false
    readonly property bool labelled: height >= 64
    // Glyphs alone fit in the landscape side panel.
    width: labelled ? 110 : 60
    height: 96
    Rectangle {
        anchors.fill: parent; anchors.margins: 4
        radius: 14
        color: button.pressed ? Theme.surfaceRaised : (button.current ? Theme.surface : "transparent")
    }
    Rectangle {
        objectName: "currentMark"
        visible: button.current
        x: 0; width: 5; radius: 2
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height * 0.6
        color: Theme.accent
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        y: button.labelled ? caption.y - height - 2 : (button.height - height) / 2
        text: button.glyph
        color: button.current ? Theme.accent : Theme.text
        font.family: Theme.font
        font.pixelSize: button.labelled ? Math.min(36, button.height * 0.36) : button.height * 0.62
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        visible: button.labelled
        anchors.horizontalCenter: parent.horizontalCenter
        y: button.height * 0.9 - height
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        text: button.label
        color: button.current ? Theme.text : Theme.textMuted
        font.family: Theme.font
        font.bold: button.current
        font.pixelSize: Theme.bodySize
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.smallSize
    }
}
