import QtQuick
import Norvi

SectionScreen {
    hasBackButton: true
    // A window shorter than the page (a phone held sideways) scrolls the
    // page as a whole; where it fits, nothing moves.
    FormScroller {
        objectName: "DetailsScroller"
        width: 658; height: parent ? parent.height : 934
        contentWidth: width
        contentHeight: page.height
        DetailsPage { id: page }
    }
}
