import QtQuick
import Norvi

// The frame of the account screens (registration, mobile activation,
// forgotten password); their forms are laid out inside.
Item {
    default property alias content: form.data
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    visible: false
    Rectangle { anchors.fill: parent; color: Theme.background }
    TapButton {
        objectName: "norviLogo"
        x: 40; y: 30; width: 200; height: 70
        Text { text: "norvi"; color: Theme.text; font.family: Theme.font; font.pixelSize: 48; font.bold: true }
    }
    ActionButton { objectName: "goToLoginBtn"; label: "Log In"; primary: false; x: 508; y: 30; width: 220; height: 70 }
    Item { id: form; objectName: "Form"; x: 40; y: 140; width: 688; height: 860 }
}
