import QtQuick
import Norvi

// The home screen's content on phones: title bar, the banner slides and the
// grid under them, the banner at its drawn 652 x 296. A window too short to
// stack the whole banner over a row of tiles and the page buttons (a phone
// held sideways) puts the title and the banner, drawn smaller but whole, in
// a column beside the grid, which then scrolls in the whole height there is.
Item {
    id: content
    width: parent ? parent.width : 658
    height: parent ? parent.height : 934
    readonly property real bannerTop: 80
    readonly property real bannerGap: 14
    // A banner, a row of tiles (270) and the page buttons under it (56 and
    // their gap) stacked.
    readonly property bool beside: height < bannerTop + 296 + bannerGap + 270 + 120
    readonly property real columnWidth: beside ? Math.floor(width / 2) - bannerGap : width
    readonly property real bannerWidth: Math.min(652, columnWidth - 6)
    // The banner's layout size is kept and drawn scaled, so its picture is
    // never cropped.
    readonly property real bannerScale: bannerWidth / 652
    Item {
        objectName: "TitleBar"
        width: content.columnWidth; height: 50
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            elide: Text.ElideRight; width: content.columnWidth - 10
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Caption"
        y: 44; width: content.columnWidth - 10
        elide: Text.ElideRight
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    BannerPlaceholder {
        y: content.bannerTop; width: 652; height: 296
        transformOrigin: Item.TopLeft; scale: content.bannerScale
    }
    AdvertRotator {
        objectName: "Slides"
        y: content.bannerTop; width: 652; height: 296
        transformOrigin: Item.TopLeft; scale: content.bannerScale
        clip: true
    }
    // Beside the column the grid also takes the band above the content, right
    // of the navigator's mark, so that its window holds a row and the page
    // buttons under it together.
    TileGrid {
        x: content.beside ? content.columnWidth + content.bannerGap : 5
        y: content.beside ? content.bannerGap - (content.parent ? content.parent.y : 0)
                          : content.bannerTop + 296 * content.bannerScale + content.bannerGap
    }
}
