import QtQuick
import Norvi

// A text of a download tile: a title (bold) or a secondary line, large enough
// to read on a small phone, wrapped onto at most maximumLineCount lines and
// only then cut.
Text {
    textFormat: Text.PlainText
    property bool bold: false
    wrapMode: Text.Wrap
    maximumLineCount: 1
    elide: Text.ElideRight
    color: bold ? Theme.text : Theme.textMuted
    font.family: Theme.font
    font.pixelSize: bold ? Theme.bodySize : Theme.smallSize
    font.weight: bold ? Theme.labelWeight : Theme.bodyWeight
}
