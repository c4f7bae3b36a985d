import QtQuick
import Norvi

// A form laid over whatever screen shows (the login and update-profile
// modals): a card with a close control, no taller than the display; a longer
// form scrolls inside the card, and the focused box keeps itself in sight.
Item {
    id: modal
    default property alias fields: form.data
    property alias spacing: form.spacing
    readonly property real formHeight: form.y + form.height + 56
    width: 768
    height: parent ? Math.min(formHeight, parent.height) : formHeight
    visible: false
    // Named by the form's heading (the first child of the form).
    Accessible.role: Accessible.Dialog
    Accessible.name: form.children.length > 0 && form.children[0].title !== undefined ? form.children[0].title : ""

    // The overlays centre the modal on the display when they show it. When
    // the display's height changes under it (the on-screen keyboard opens or
    // closes) while another box lies on top, it centres itself again.
    function keepOnDisplay() {
        if (visible && parent)
            y = Math.max(0, (parent.height - height) / 2)
    }
    onHeightChanged: keepOnDisplay()
    Connections {
        target: modal.parent
        function onHeightChanged() { modal.keepOnDisplay() }
    }

    // The card spans the phone's width less a margin each side, and no more
    // than a comfortable form's width on a wide window, centred.
    readonly property real maxCardWidth: 720
    Rectangle {
        id: card
        width: Math.min(parent.width - 80, maxCardWidth); height: parent.height
        x: (parent.width - width) / 2
        radius: Theme.radius; color: Theme.surface; border.color: Theme.line
    }
    FormScroller {
        objectName: "FormScroll"
        x: card.x; width: card.width; height: parent.height
        contentHeight: formHeight
        Column {
            id: form
            x: 44; y: 44; width: card.width - 88
            spacing: 24
        }
    }
    CloseButton { objectName: "closeFormBtn"; x: card.x + card.width - 96; y: 24 }
}
