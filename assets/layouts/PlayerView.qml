import QtQuick
import Norvi

// The full-screen video player, drawn for a landscape display 768 units wide:
// the picture with its control bar, the end panel and the error panel. Both
// panels start hidden and out of sight.
Item {
    id: view
    property bool live: false
    objectName: "VideoPlayer"
    width: 768
    height: 432

    Rectangle { objectName: "BG"; width: 768; height: 432; color: "black" }
    PressPad {
        objectName: "screen"
        width: 768; height: 432
        Rectangle { objectName: "screenShade"; anchors.fill: parent; color: "black" }
        VideoPicture { objectName: "video"; width: 768; height: 432 }
    }
    PlayerBar { objectName: "PlayBack"; y: 382; live: view.live }
    PlayerEnd { objectName: "VideoComplete"; x: 164; y: -1000; visible: false }
    PlayerError { objectName: "ERROR"; x: 144; y: -1000; visible: false }
    PlayerResume { objectName: "ResumeOffer"; x: 144; y: -1000; visible: false }
}
