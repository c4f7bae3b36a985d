import QtQuick
import Norvi

// The shared blocker under the boxes: it swallows every tap.
TapButton {
    visible: false
    Rectangle { anchors.fill: parent; color: Theme.scrim }
}
