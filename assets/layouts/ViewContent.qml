import QtQuick
import Norvi

// The home screen's content on phones: title bar, the banner slides and the
// grid under them. The banner keeps its drawn 652 x 296 where the window is
// tall enough; on a short window (a phone held sideways) it gives up height
// so that the grid under it keeps a share of the window to scroll in.
Item {
    id: content
    width: parent ? parent.width : 658
    height: parent ? parent.height : 934
    readonly property real bannerTop: 80
    readonly property real bannerGap: 14
    readonly property real gridShare: 0.4
    readonly property real bannerHeight: Math.max(0, Math.min(296, height * (1 - gridShare) - bannerTop - bannerGap))
    readonly property real bannerWidth: Math.min(652, width - 6)
    Item {
        objectName: "TitleBar"
        width: content.width; height: 50
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight; width: content.width - 10
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Caption"
        y: 44; width: content.width - 10
        elide: Text.ElideRight
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    BannerPlaceholder { y: content.bannerTop; width: content.bannerWidth; height: content.bannerHeight; visible: height > 0 }
    AdvertRotator {
        objectName: "Slides"
        y: content.bannerTop; width: content.bannerWidth; height: content.bannerHeight
        visible: height > 0
        clip: true
    }
    TileGrid { x: 5; y: content.bannerTop + content.bannerHeight + content.bannerGap }
}
