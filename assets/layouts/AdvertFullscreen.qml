import QtQuick
import Norvi

// The advert shown after a video: the advert slide with its banners in turn,
// and the close control. Without active adverts it shows its empty frame.
Item {
    id: box
    width: 660
    height: 1060
    visible: false

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        textFormat: Text.PlainText
        objectName: "title"
        x: 24; y: 30
        text: "Advert"
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        font.weight: Theme.labelWeight
    }
    Item {
        objectName: "advertSlide"
        x: 10; y: 90
        width: 640; height: 960
        clip: true
        Text {
            textFormat: Text.PlainText
            objectName: "adsLabel"
            anchors.centerIn: parent
            text: "No advert right now"
            color: Theme.textMuted
            font.family: Theme.font
            font.pixelSize: Theme.bodySize
        }
        AdvertRotator { objectName: "adsContainer"; anchors.fill: parent }
    }
    CloseButton { objectName: "advertCloseButton"; x: box.width - width - 16; y: 16; z: 2 }
}
