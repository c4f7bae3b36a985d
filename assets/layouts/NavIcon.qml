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
    // Whether the button stands for a section that can be the current one.
    property bool markable: true
    readonly property bool labelled: height >= 64
    // Glyphs alone fit in the landscape side panel.
    width: labelled ? 110 : 60
    height: 96
    Accessible.name: label
    Accessible.checkable: markable
    Accessible.checked: current
    Accessible.selected: current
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
        y: button.labelled ? Math.max(0, caption.y - height) : (button.height - height) / 2
        text: button.glyph
        color: button.current ? Theme.accent : Theme.text
        font.family: Theme.font
        // Over a label of two lines ("Date & Time") there is no room: the
        // label shows alone.
        visible: !button.labelled || caption.lineCount < 2
        font.pixelSize: button.labelled ? Math.min(Theme.markSize, button.height * 0.36) : button.height * 0.62
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        visible: button.labelled
        anchors.horizontalCenter: parent.horizontalCenter
        // At the foot of a label of one line; a label of two is centred.
        y: lineCount > 1 ? (button.height - height) / 2 : button.height - height - 6
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        text: button.label
        // Secondary text; the mark, the surface and the glyph say which
        // section is shown. The label keeps its weight there: in bold,
        // "Settings" no longer fits the strip.
        color: Theme.textMuted
        // Condensed and on two lines at most, so that the longest label
        // ("Date & Time") fits at the secondary size.
        font.family: Theme.condensedFont
        font.weight: Theme.bodyWeight
        font.pixelSize: Theme.smallSize
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        lineHeight: 0.85
        elide: Text.ElideRight
    }
}
