import QtQuick
import Norvi

// The scrolling grid of a list screen; the tiles go into "Container", which
// the grid's builder sizes once it has placed them (a binding to the
// children's extent would be worked out again for every tile placed).
ScrollUI {
    objectName: "ScrollUI"
    width: parent ? parent.width - x : 658
    height: 900
    Item { objectName: "Container" }
}
