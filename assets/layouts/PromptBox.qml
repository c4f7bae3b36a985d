import QtQuick
import Norvi

MessageBox {
    ActionButton { objectName: "cancel"; label: "Cancel"; primary: false; width: 200 }
    ActionButton { objectName: "confirm"; label: "Yes"; width: 200 }
}
