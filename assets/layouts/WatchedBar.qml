import QtQuick
import Norvi

// How far a started title was watched: a thin bar along the artwork's
// bottom edge, hidden until the title is started.
Item {
    id: bar
    property real fraction: 0
    height: 5
    visible: fraction > 0
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Watched " + Math.round(fraction * 100) + "%"

    Rectangle { anchors.fill: parent; color: "#80000000" }
    Rectangle {
        objectName: "watchedFill"
        width: parent.width * Math.min(1, Math.max(0, bar.fraction))
        height: parent.height
        color: Theme.accent
    }
}
