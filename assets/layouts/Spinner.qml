import QtQuick
import Norvi

// A small turning ring, shown in place of a button while its request runs.
Item {
    id: spinner
    width: 84
    height: 84
    Rectangle { anchors.fill: parent; radius: width / 2; color: "transparent"; border.width: 8; border.color: Theme.line }
    Rectangle { width: 18; height: 18; radius: 9; color: Theme.accent; x: parent.width / 2 - 9; y: -5 }
    RotationAnimation on rotation { running: spinner.visible; from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
}
