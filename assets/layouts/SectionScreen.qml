import QtQuick
import Norvi

// The frame of the list and details screens: background, navigator, section
// buttons, the side panel and the content area that the grid fills.
Item {
    id: screen
    default property alias content: container.data
    property bool hasBackButton: false
    width: parent ? parent.width : 768
    height: parent ? parent.height : 1024
    visible: false

    Rectangle { anchors.fill: parent; color: Theme.background }
    Rectangle { objectName: "BGShadow"; x: 110; width: 658; height: 1024; color: "#08000000" }
    Rectangle { objectName: "BG"; x: 110; width: 658; height: 1024; color: Theme.background }
    Item {
        objectName: "NavPane"
        visible: false
        width: 100; height: 1024
        Rectangle { objectName: "NavPaneBG"; anchors.fill: parent; color: Theme.surface }
    }
    Item {
        id: container
        objectName: "Container"
        x: 110; y: 90
        width: 658; height: screen.height - 90
    }
    Item {
        objectName: "navText"
        visible: false
        x: 0; y: 0; width: 100; height: 60
    }
    Navigator { objectName: "Navigator"; x: 20 + 110; y: 10 }
    NavButtons { objectName: "NavButtons"; x: 0; y: 90 }
    // Resize puts the back button's anchor at the right edge; the button
    // hangs to the left of it.
    Item {
        objectName: "BackBtn"
        visible: screen.hasBackButton
        x: 768; y: 12
        TapButton {
            x: -156; width: 140; height: 64
            Accessible.name: "Back"
            Rectangle { anchors.fill: parent; radius: 32; color: parent.pressed ? Theme.line : Theme.surfaceRaised }
            Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "‹ Back"; color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize }
        }
    }
}
