import QtQuick
import Norvi

SectionScreen {
    hasBackButton: true
    // A window shorter than the page (a phone held sideways) scrolls the
    // page as a whole; where it fits, nothing moves. A content area narrower
    // than the page's drawn 658 units (a narrow desktop window) draws it
    // smaller, whole.
    FormScroller {
        id: scroller
        objectName: "DetailsScroller"
        width: parent ? parent.width : 658; height: parent ? parent.height : 934
        contentWidth: width
        contentHeight: page.height * page.scale
        DetailsPage {
            id: page
            transformOrigin: Item.TopLeft
            scale: Math.min(1, scroller.width / width)
        }
    }
}
