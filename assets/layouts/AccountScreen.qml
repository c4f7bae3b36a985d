import QtQuick
import Norvi

// The frame of the account screens (registration, mobile activation,
// forgotten password); their forms are laid out inside. The forms scroll
// under the header when the window is shorter than they are (the on-screen
// keyboard shrinks it), and the focused box keeps itself in sight.
Item {
    default property alias content: form.data
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    visible: false
    Rectangle { anchors.fill: parent; color: Theme.background }
    TapButton {
        objectName: "norviLogo"
        x: 40; y: 30; width: 200; height: 70
        Text { textFormat: Text.PlainText; text: "norvi"; color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.displaySize; font.weight: Theme.labelWeight }
    }
    ActionButton { objectName: "goToLoginBtn"; label: "Log In"; primary: false; x: 508; y: 30; width: 220; height: 70 }
    FormScroller {
        objectName: "FormScroll"
        x: 40; y: 140; width: 688; height: Math.max(0, parent.height - y)
        contentHeight: form.childrenRect.height + 40
        Item { id: form; objectName: "Form"; width: 688; height: childrenRect.height }
    }
}
