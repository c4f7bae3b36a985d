import QtQuick
import Norvi

// The frame of a notification box: the section's title, a picture holder,
// the box's own texts beside it, an optional advert area, and the buttons.
Item {
    id: box
    default property alias details: detailsColumn.data
    property alias thumbWidth: thumb.width
    property alias thumbHeight: thumb.height
    property string confirmLabel: "Open"
    // Shown until a notification gives the box its section's title.
    property string caption
    property bool hasAdverts: false
    // A notification without an advert leaves no empty advert area.
    property bool advertShown: hasAdverts
    // A notification without a picture shows no empty frame: its texts take
    // the whole width.
    property bool hasThumb: true
    readonly property real contentBottom: Math.max(hasThumb ? thumb.y + thumb.height : 0, detailsColumn.y + detailsColumn.height)
    width: 640
    height: (advertShown ? adverts.y + adverts.height : contentBottom) + 150
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
    Text {
        textFormat: Text.PlainText
        id: title
        objectName: "title"
        text: box.caption
        x: 40; y: 32; width: box.width - 80
        elide: Text.ElideRight
        color: Theme.accent
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: Theme.labelWeight
        font.letterSpacing: 3
    }
    Rectangle { visible: box.hasThumb; x: thumb.x; y: thumb.y; width: thumb.width; height: thumb.height; radius: 8; color: Theme.surfaceRaised }
    Item { id: thumb; objectName: "thumbImage"; visible: box.hasThumb; x: 40; y: 90; width: 160; height: 240; clip: true }
    Column {
        id: detailsColumn
        x: box.hasThumb ? thumb.x + thumb.width + 28 : thumb.x; y: thumb.y
        width: box.width - x - 40
        spacing: 12
    }
    Item {
        id: adverts
        objectName: "advertSlides"
        visible: box.advertShown
        // Tall enough for a portrait advert to be seen and tapped.
        x: 40; y: box.contentBottom + 24
        width: box.width - 80; height: box.advertShown ? 160 : 0
        clip: true
        AdvertRotator { objectName: "adsContainer"; anchors.fill: parent }
    }
    Row {
        anchors.right: parent.right; anchors.rightMargin: 32
        anchors.bottom: parent.bottom; anchors.bottomMargin: 32
        spacing: 20
        ActionButton { objectName: "cancel"; label: "Close"; primary: false; width: 180 }
        ActionButton { objectName: "confirm"; label: box.confirmLabel; width: 180 }
    }
}
