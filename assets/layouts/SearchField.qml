import QtQuick
import Norvi

// The search box of the list screen: a text field and a search button.
SearchBox {
    objectName: "norviSearch"
    width: 320
    height: 56
    visible: false

    Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.surface; border.color: Theme.line }
    TextInput {
        objectName: "searchText"
        x: 22; y: 0; width: parent.width - 90; height: parent.height
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.text
        selectionColor: Theme.accent
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        clip: true
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: "Search"
        Accessible.searchEdit: true
    }
    TapButton {
        objectName: "searchButton"
        x: parent.width - 60; y: 4; width: 56; height: 48
        Accessible.name: "Search"
        id: searchButton
        // Until there is a word to search for, it reads as resting, not
        // as a faded button.
        RoundedFill {
            anchors.fill: parent; radius: height / 2
            color: !searchButton.enabled ? Theme.surfaceRaised : searchButton.pressed ? Theme.accentPressed : Theme.accent
        }
        Text {
            textFormat: Text.PlainText; anchors.centerIn: parent; text: "⌕"
            color: searchButton.enabled ? Theme.textOnAccent : Theme.textMuted; font.pixelSize: Theme.markSize
        }
    }
}
