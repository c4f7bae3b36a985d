import QtQuick
import Norvi

// One home banner: the picture fills it, a tap opens what it shows. Until
// the picture is there, the area's face shows through.
HomeBanner {
    width: 652
    height: 296
    Image {
        objectName: "picture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    // Named by the list with the banner's title (accessibleName).
    property string accessibleName: "Banner"
    TapButton { objectName: "tap"; anchors.fill: parent; Accessible.name: parent.accessibleName }
}
