import QtQuick
import Norvi

// One home banner: the picture fills it, a tap opens what it shows.
HomeBanner {
    width: 652
    height: 296
    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface }
    Image {
        objectName: "picture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    TapButton { objectName: "tap"; anchors.fill: parent }
}
