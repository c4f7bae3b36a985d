import QtQuick
import Norvi

// The offer shown before a title the user stopped part-way plays again:
// go on from where it stopped, or from the start. Hidden and out of sight
// when created.
Rectangle {
    id: offer
    width: 560
    height: 200
    radius: Theme.radius
    color: Theme.surface
    border.width: 2
    border.color: Theme.line
    Accessible.role: Accessible.Dialog
    Accessible.name: "Continue watching"

    Text {
        objectName: "resumeTitle"
        textFormat: Text.PlainText
        x: 20; y: 18; width: 520
        horizontalAlignment: Text.AlignHCenter
        text: "Continue watching?"
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    ActionButton {
        id: resume
        objectName: "resumeBtn"
        x: 20; y: 84; width: 320
        label: "Resume"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: tapped()
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        KeyNavigation.tab: startOver
    }
    ActionButton {
        id: startOver
        objectName: "startOverBtn"
        x: 356; y: 84; width: 184
        label: "Start over"
        primary: false
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: tapped()
        Keys.onReturnPressed: tapped()
        Keys.onSpacePressed: tapped()
        KeyNavigation.tab: resume
    }
}
