import QtQuick
import Norvi

// The home screen's content on phones: title bar, the banner slides and the
// grid under them.
Item {
    width: 658
    height: 934
    Item {
        objectName: "TitleBar"
        width: 658; height: 50
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight; width: 658
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Caption"
        y: 44; width: 658
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    BannerPlaceholder { y: 80; width: 652; height: 296 }
    AdvertRotator {
        objectName: "Slides"
        y: 80; width: 652; height: 296
        clip: true
    }
    TileGrid { x: 5; y: 390 }
}
