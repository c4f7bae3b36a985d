import QtQuick
import Norvi

// The frame of the list and details screens: background, navigator, section
// buttons, the side panel and the content area that the grid fills.
Item {
    id: screen
    default property alias content: container.data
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
}
