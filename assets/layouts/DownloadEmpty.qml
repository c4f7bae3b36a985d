import QtQuick
import Norvi

// Stands in a list of the downloads box that has no rows.
Item {
    objectName: "Empty"
    width: 400
    height: 120
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "Nothing here yet"
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
}
