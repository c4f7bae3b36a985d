import QtQuick
import Norvi

// The status bar under a playing download: its title and a close control.
Item {
    width: parent ? parent.width : 768
    height: 80
    visible: false
    Rectangle { objectName: "BG"; width: parent.width; height: parent.height; color: Theme.surface }
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        x: 24; width: parent.width - 140
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        elide: Text.ElideRight
    }
    ActionButton { objectName: "CloseBtn"; label: "✕"; Accessible.name: "Close"; primary: false; width: 80; height: 64; x: parent.width - 100; y: 8 }
}
