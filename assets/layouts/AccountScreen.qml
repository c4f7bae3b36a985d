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
        Accessible.name: "norvi home"
        Text { textFormat: Text.PlainText; text: "norvi"; color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.displaySize; font.weight: Theme.labelWeight }
    }
    ActionButton { objectName: "goToLoginBtn"; label: "Log In"; primary: false; x: parent.width - 260; y: 30; width: 220; height: 70 }
    // The forms are laid out 688 wide: centred on a wider window, drawn
    // smaller on a narrower one (the phone's 768 units hold them as drawn).
    FormScroller {
        objectName: "FormScroll"
        readonly property real fit: Math.min(1, (parent.width - 80) / 688)
        transformOrigin: Item.TopLeft
        scale: fit
        x: (parent.width - 688 * fit) / 2; y: 140; width: 688; height: Math.max(0, (parent.height - y) / fit)
        contentHeight: form.childrenRect.height + 40
        Item { id: form; objectName: "Form"; width: 688; height: childrenRect.height }
    }
}
