import QtQuick
import Norvi

// The labelled text box of the account forms: the label shows in the caption
// while the box is empty and unfocused.
LabelledTextBox {
    id: box
    property alias prefix: prefixText.text
    width: 600
    height: 88

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: caption.readOnly ? Theme.surface : Theme.surfaceRaised
        border.width: 2
        border.color: caption.activeFocus ? Theme.accent : Theme.line
    }
    Text {
        textFormat: Text.PlainText
        id: prefixText
        objectName: "callingCode"
        x: 28
        visible: text !== ""
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
    }
    TextInput {
        id: caption
        objectName: "caption"
        x: prefixText.visible ? prefixText.x + prefixText.width + 16 : 28
        width: parent.width - x - 28
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        selectByMouse: true
        color: box.showingLabel ? Theme.textMuted : Theme.text
        selectionColor: Theme.accent
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        passwordCharacter: "\u2022"
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: box.label
        Accessible.description: box.error
        Accessible.editable: !readOnly
    }
}
