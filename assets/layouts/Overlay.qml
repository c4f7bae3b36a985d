import QtQuick
import Norvi

// The shared blocker under the boxes: it swallows every tap.
TapButton {
    visible: false
    // A blocker, not a control.
    activeFocusOnTab: false
    Accessible.ignored: true
    Rectangle { anchors.fill: parent; color: Theme.scrim }
}
