import QtQuick
import Norvi

// NEXT or PREV under the grid.
TapButton {
    id: button
    property string title
    width: 80
    height: 56
    // The list names the page it leads to (accessiblePage) once it knows it.
    property string accessiblePage
    Accessible.name: accessiblePage ? accessiblePage : title

    Rectangle {
        objectName: "BTN"
        anchors.fill: parent
        radius: height / 2
        color: button.pressed ? Theme.accentPressed : Theme.accent
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        anchors.centerIn: parent
        text: button.title
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.smallSize - 2
        font.bold: true
    }
}
