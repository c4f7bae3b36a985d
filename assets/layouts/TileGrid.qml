import QtQuick
import Norvi

// The scrolling grid of a list screen; the tiles go into "Container".
ScrollUI {
    objectName: "ScrollUI"
    width: 658
    height: 900
    Item {
        objectName: "Container"
        width: childrenRect.x + childrenRect.width
        height: childrenRect.y + childrenRect.height
    }
}
