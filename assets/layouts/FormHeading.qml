import QtQuick
import Norvi

// The title and the short explanation at the top of an account form.
Column {
    property alias title: titleText.text
    property alias hint: hintText.text
    width: parent ? parent.width : 600
    spacing: 10
    Text {
        textFormat: Text.PlainText
        id: titleText
        objectName: "title"
        Accessible.role: Accessible.Heading
        Accessible.name: text
        width: parent.width
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
        wrapMode: Text.Wrap
    }
    Text {
        textFormat: Text.PlainText
        id: hintText
        width: parent.width
        visible: text !== ""
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }
}
