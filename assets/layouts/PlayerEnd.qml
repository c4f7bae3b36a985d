import QtQuick
import Norvi

// The end panel: watch again, or go back to where the video was opened.
Rectangle {
    width: 440
    height: 120
    radius: Theme.radius
    color: Theme.surface
    border.width: 2
    border.color: Theme.line

    ActionButton { objectName: "replayBtn"; x: 20; y: 18; width: 190; label: "Replay" }
    ActionButton { objectName: "backBtn"; x: 230; y: 18; width: 190; label: "Back"; primary: false }
}
