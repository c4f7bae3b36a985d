import QtQuick
import Norvi

// The list screen's content: title and caption, the search box, the grid and
// the music section's tab bar.
Item {
    width: 658
    height: 934
    Item {
        objectName: "Header"
        width: 658; height: 80
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            y: 0; width: search.visible ? 300 : 648
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Caption"
            y: 44; width: search.visible ? 300 : 648
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
        }
    }
    SearchField { id: search; y: 8 }
    TileGrid { x: 5; y: 84 }
    Text {
        objectName: "nothingFound"
        visible: text.length > 0
        x: 5; y: 124; width: 640
        wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
    }
    // The music tabs' band: it takes the taps that miss a tab button, so
    // they never reach the grid scrolled under it.
    TapButton { objectName: "overLayButton"; visible: false; y: 78; width: 658; height: 100 }
    TamvorTabs { y: 78 }
}
