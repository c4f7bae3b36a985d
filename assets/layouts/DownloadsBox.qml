import QtQuick
import Norvi

// The downloads box: three lists (movies, trailers, music videos) under a tab
// bar, one showing at a time. C++ fills the lists and lays the box out. On a
// window wider than tall and too short for a whole tile under the header (a
// phone held sideways, a short desktop window) the header stands in a column
// at the left, the tabs one under another, and the list beside it takes the
// window's whole height.
Item {
    id: box
    width: 768
    height: 1024
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: "My Box"
    // Set by the box's layout code.
    property bool beside: false
    readonly property real columnWidth: 300
    readonly property real margin: 10

    Rectangle { objectName: "BG"; width: parent.width; height: parent.height; color: Theme.background }
    Rectangle {
        objectName: "topBar"
        x: box.margin; y: box.beside ? 56 : 10
        width: box.beside ? box.columnWidth : box.width - 2 * box.margin; height: box.beside ? 80 : 90
        radius: Theme.radius; color: Theme.surface
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        x: box.beside ? box.margin : (box.width - width) / 2; y: box.beside ? 8 : 30
        width: box.beside ? box.columnWidth : 360
        horizontalAlignment: Text.AlignHCenter
        text: "My Box"
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.titleSize
        font.weight: Theme.titleWeight
    }
    ActionButton { objectName: "Clear"; x: 24; y: box.beside ? 64 : 22; width: 180; height: 64; label: "Refresh"; primary: false }
    ActionButton {
        objectName: "Hide"
        x: box.beside ? box.margin + box.columnWidth - 90 : box.width - 90; y: box.beside ? 64 : 22
        width: 80; height: 64; label: "✕"; Accessible.name: "Close"; primary: false
    }
    RoundedFill {
        objectName: "ButtonUnderLay"
        x: tabs.x; y: tabs.y; width: tabs.width; height: tabs.height
        radius: 30; color: Theme.surface
    }
    Item {
        id: tabs
        objectName: "DownloadTabs"
        // Side by side under the title, or one under another in the column.
        readonly property real tabWidth: box.beside ? box.columnWidth : 220
        readonly property real tabHeight: box.beside ? 64 : 72
        function place(position) { return box.beside ? Qt.point(0, position * tabHeight) : Qt.point(position * tabWidth, 0) }
        x: box.beside ? box.margin : (box.width - width) / 2; y: box.beside ? 146 : 116
        width: box.beside ? tabWidth : 3 * tabWidth; height: box.beside ? 3 * tabHeight : tabHeight
        RoundedFill {
            id: indicator
            objectName: "positionBar"
            width: tabs.tabWidth; height: tabs.tabHeight; radius: 30
            color: Theme.accent
            states: [
                State { name: "look 1"; PropertyChanges { target: indicator; x: tabs.place(0).x; y: tabs.place(0).y } },
                State { name: "look 2"; PropertyChanges { target: indicator; x: tabs.place(1).x; y: tabs.place(1).y } },
                State { name: "look 3"; PropertyChanges { target: indicator; x: tabs.place(2).x; y: tabs.place(2).y } }
            ]
        }
        DownloadTab { objectName: "my_movies"; x: tabs.place(0).x; y: tabs.place(0).y; width: tabs.tabWidth; height: tabs.tabHeight; label: "Movies" }
        DownloadTab { objectName: "my_trailers"; x: tabs.place(1).x; y: tabs.place(1).y; width: tabs.tabWidth; height: tabs.tabHeight; label: "Trailers" }
        DownloadTab { objectName: "my_music"; x: tabs.place(2).x; y: tabs.place(2).y; width: tabs.tabWidth; height: tabs.tabHeight; label: "Music Videos" }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "storageLine"
        x: box.beside ? box.margin : (box.width - width) / 2; y: box.beside ? tabs.y + tabs.height + 8 : 189
        width: box.beside ? box.columnWidth : 660
        // In the column it wraps into the room left under the tabs.
        height: box.beside ? Math.max(0, box.height - box.margin - y) : implicitHeight
        wrapMode: box.beside ? Text.Wrap : Text.NoWrap
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Blank"
        width: box.beside ? 420 : 500; height: 200
        visible: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: "Your box is empty.\nMovies you rent, buy or stream appear here."
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
    // Under the header the list begins below the storage line's text box
    // (189 + about 31), so that no tile drawn at its top covers the letters.
    ScrollUI {
        objectName: "ScrollUI"
        x: 54; y: 226; width: 660; height: 800
        Item { objectName: "Container"; width: 660 }
    }
}
