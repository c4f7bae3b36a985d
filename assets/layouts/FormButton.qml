import QtQuick
import Norvi

// A form's main button, centred under its boxes.
ActionButton {
    width: 360
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
}
