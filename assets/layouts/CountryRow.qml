import QtQuick
import Norvi

// One country of the picker (ListItem): its name and calling code.
Item {
    id: row
    property string countryId
    property string callcode
    property string label
    width: 688
    height: 78
    TapButton {
        objectName: "caption"
        anchors.fill: parent
        Accessible.name: row.label + ", +" + row.callcode
        Rectangle { anchors.fill: parent; color: parent.pressed ? Theme.surfaceRaised : "transparent" }
        Text {
            textFormat: Text.PlainText
            x: 28; width: parent.width - 180
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            elide: Text.ElideRight
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right; anchors.rightMargin: 28
            anchors.verticalCenter: parent.verticalCenter
            text: "+" + row.callcode
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.bodySize
        }
        Rectangle { x: 28; y: parent.height - 1; width: parent.width - 56; height: 1; color: Theme.line }
    }
}
