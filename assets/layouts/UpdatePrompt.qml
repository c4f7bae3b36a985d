import QtQuick
import Norvi

// The update prompt has one way out: its confirm button.
MessageBox {
    ActionButton { objectName: "confirm"; label: "Update"; width: 220 }
}
