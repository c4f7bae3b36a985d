import QtQuick
import Norvi

MessageBox {
    Accessible.role: Accessible.AlertMessage
    ActionButton { objectName: "ok"; label: "OK"; width: 180 }
}
