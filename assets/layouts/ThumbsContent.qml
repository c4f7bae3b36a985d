import QtQuick
import Norvi

// The list screen's content: title and caption, the search box, the grid and
// the music section's tab bar. A window too short to stack the header over a
// row of tiles and the page buttons (a phone held sideways) puts the header,
// the search box under it, in a column beside the grid, which then scrolls in
// the whole height there is.
Item {
    id: content
    width: parent ? parent.width : 658
    height: parent ? parent.height : 934
    readonly property real gridTop: 84
    readonly property real columnGap: 14
    // The header over a row of tiles (270) and the page buttons under it (56
    // and their gap).
    readonly property bool beside: height < gridTop + 270 + 120
    readonly property real columnWidth: beside ? Math.floor(width / 2) - columnGap : width
    // Where a section's grid stands: under the header, or beside its column,
    // taking also the band above the content right of the navigator's mark.
    readonly property point gridPlace: beside ? Qt.point(columnWidth + columnGap, columnGap - (parent ? parent.y : 0))
                                              : Qt.point(5, gridTop)
    // Where the music tabs' bar stands: under the header, or in its column
    // under the search box.
    readonly property real tabBarTop: beside ? gridTop + 64 : 78
    Item {
        objectName: "Header"
        width: content.columnWidth; height: 80
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            y: 0; width: search.visible && !content.beside ? search.x - 8 : content.columnWidth - 10
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Caption"
            y: 44; width: search.visible && !content.beside ? search.x - 8 : content.columnWidth - 10
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
        }
    }
    SearchField { id: search; y: content.beside ? content.gridTop : 8 }
    TileGrid { x: 5; y: 84 }
    Text {
        objectName: "nothingFound"
        visible: text.length > 0
        x: 5; y: content.beside ? content.gridTop + 66 : 124; width: content.columnWidth - 18
        wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
    }
    // The music tabs' band: it takes the taps that miss a tab button, so
    // they never reach the grid scrolled under it.
    TapButton {
        objectName: "overLayButton"; visible: false
        y: content.tabBarTop; width: content.beside ? content.columnWidth : content.width; height: content.beside ? tabBar.height : 100
        activeFocusOnTab: false; Accessible.ignored: true
    }
    TamvorTabs { id: tabBar; y: 78; stacked: content.beside; width: content.beside ? content.columnWidth : 658 }
}
