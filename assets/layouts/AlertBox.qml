import QtQuick
import Norvi

MessageBox {
    ActionButton { objectName: "ok"; label: "OK"; width: 180 }
}
