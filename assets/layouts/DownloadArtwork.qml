import QtQuick
import Norvi

// The artwork of a download tile, clipped by its Mask, with a spinner "ring"
// until the picture shows.
Item {
    id: frame
    property alias source: picture.source
    Item {
        objectName: "Mask"
        anchors.fill: parent
        clip: true
        Rectangle { anchors.fill: parent; color: Theme.surfaceRaised; radius: 8 }
        Image {
            id: picture
            objectName: "artwork"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }
    Rectangle {
        objectName: "ring"
        visible: picture.status !== Image.Ready
        width: 48; height: 48; radius: 24
        anchors.centerIn: parent
        color: "transparent"
        border.width: 6
        border.color: Theme.line
    }
}
