import QtQuick
import Norvi

// The list screen's content: title and caption, the search box, the grid and
// the music section's tab bar.
Item {
    id: content
    width: parent ? parent.width : 658
    height: parent ? parent.height : 934
    Item {
        objectName: "Header"
        width: content.width; height: 80
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            y: 0; width: search.visible ? search.x - 8 : content.width - 10
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Caption"
            y: 44; width: search.visible ? search.x - 8 : content.width - 10
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
        }
    }
    SearchField { id: search; y: 8 }
    TileGrid { x: 5; y: 84 }
    Text {
        objectName: "nothingFound"
        visible: text.length > 0
        x: 5; y: 124; width: content.width - 18
        wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
    }
    // The music tabs' band: it takes the taps that miss a tab button, so
    // they never reach the grid scrolled under it.
    TapButton { objectName: "overLayButton"; visible: false; y: 78; width: content.width; height: 100; activeFocusOnTab: false; Accessible.ignored: true }
    TamvorTabs { y: 78 }
}
