import QtQuick
import Norvi

// Stands in a trailer or music-video list of the downloads box that has no
// rows, saying what the list will hold.
Item {
    objectName: "Empty"
    width: 560
    height: 160
    Text {
        textFormat: Text.PlainText
        objectName: "message"
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
}
