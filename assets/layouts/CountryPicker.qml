import QtQuick
import Norvi

// The country picker of the registration screens (countryList_89): one row
// per country of the latest pre-registration. A dialog named by its title:
// Tab stays inside it while it is open.
Item {
    width: 768
    height: 1024
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: "Choose your country"
    Rectangle { anchors.fill: parent; color: Theme.background }
    Text {
        textFormat: Text.PlainText
        x: 40; y: 40
        text: "Choose your country"
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
    }
    CloseButton { objectName: "closePicker"; x: parent.width - 112; y: 24 }
    Rectangle { x: 40; y: 120; width: 688; height: parent.height - 144; radius: Theme.radius; color: Theme.surface }
    ScrollUI {
        objectName: "ScrollUI"
        x: 40; y: 130; width: 688; height: parent.height - 164
        clip: true
        Item {
            objectName: "Container"
            width: 688
            height: childrenRect.y + childrenRect.height
        }
    }
}
