import QtQuick
import Norvi

// The frame of the alert and the prompts: a title and a rich-text message
// above a row of buttons that each box supplies.
//
// Title and message stack, however many lines each wraps onto, and the box
// grows with them. It never grows past the display: beyond that the title
// and message scroll inside the box, while the buttons stay put at its
// bottom, always in reach.
Item {
    id: box
    default property alias buttons: buttonRow.data
    readonly property int margin: 40
    readonly property int textTop: 36
    // The buttons' band: the row, its bottom margin and the gap above it.
    readonly property int buttonBand: 150
    // The share of the display the box may take; it is centred in the rest.
    readonly property real displayShare: 0.94
    readonly property real room: parent && parent.height > 0 ? parent.height * displayShare : 1000
    readonly property bool scrolls: texts.height > scroller.height + 0.5

    width: parent && parent.width > 0 ? Math.min(620, parent.width * displayShare) : 620
    height: Math.min(Math.max(300, textTop + texts.height + buttonBand), room)
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text
    Accessible.description: message.plainText

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Flickable {
        id: scroller
        objectName: "messageScroller"
        x: box.margin; y: box.textTop
        width: box.width - 2 * box.margin
        height: Math.max(0, box.height - box.textTop - box.buttonBand + 20)
        contentWidth: width
        contentHeight: texts.height
        interactive: box.scrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Laid out by bindings rather than a Column, so that the box knows its
        // height as soon as its words are set, before it is centred.
        Item {
            id: texts
            width: scroller.width
            height: message.y + message.height
            Text {
                id: title
                objectName: "title"
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: Theme.titleSize
                font.weight: Theme.titleWeight
            }
            Text {
                id: message
                objectName: "message"
                // The words of the message without their markup, for a screen reader.
                readonly property string plainText: text.replace(/<[^>]*>/g, " ").replace(/&nbsp;/g, " ").replace(/&amp;/g, "&").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/\s+/g, " ").trim()
                Accessible.role: Accessible.StaticText
                Accessible.name: plainText
                y: title.height + 24
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: Theme.textMuted
                font.family: Theme.font
                font.pixelSize: Theme.bodySize
                lineHeight: 1.2
                // A box opened again with new words starts at their top.
                onTextChanged: scroller.contentY = 0
            }
        }
    }
    // The words fade out where more follows below.
    Rectangle {
        visible: box.scrolls && !scroller.atYEnd
        x: scroller.x; width: scroller.width; height: 28
        y: scroller.y + scroller.height - height
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Theme.surface }
        }
    }
    // Shows that there is more to read, and how far down the reader is.
    Rectangle {
        objectName: "scrollMark"
        visible: box.scrolls
        x: box.width - box.margin / 2 - width / 2
        y: scroller.y + scroller.visibleArea.yPosition * scroller.height
        width: 6; radius: 3
        height: Math.max(24, scroller.visibleArea.heightRatio * scroller.height)
        color: Theme.line
    }
    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 20
    }
}
