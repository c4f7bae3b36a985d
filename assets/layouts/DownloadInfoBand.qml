import QtQuick
import Norvi

// A dark band at the bottom of a download tile's artwork for the texts that
// say how long the movie can be watched; it shows only while one of them does.
Item {
    id: band
    default property alias texts: lines.data
    height: lines.height + 10
    visible: lines.height > 0
    Rectangle { anchors.fill: parent; color: Theme.scrim }
    Column {
        id: lines
        x: 5; y: 5
        spacing: 2
    }
}
