import QtQuick
import Norvi

// NEXT or PREV under the grid.
TapButton {
    id: button
    property string title
    // The lists place it by its left edge in a narrow column: the caption is
    // condensed to fit with room around it.
    width: 80
    height: 56
    // The list names the page it leads to (accessiblePage) once it knows it.
    property string accessiblePage
    Accessible.name: accessiblePage ? accessiblePage : title

    RoundedFill {
        objectName: "BTN"
        anchors.fill: parent
        radius: height / 2
        color: button.pressed ? Theme.accentPressed : Theme.accent
    }
    Text {
        textFormat: Text.PlainText
        id: caption
        objectName: "Title"
        anchors.centerIn: parent
        // "Next" and "Prev": narrower than the capitals the lists name the
        // buttons by, so that they fit with room at a readable size.
        text: button.title.charAt(0) + button.title.slice(1).toLowerCase()
        color: Theme.textOnAccent
        font.family: Theme.condensedFont
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
}
