import QtQuick
import Norvi

// The details page of a movie or trailer.
Info_131 {
    objectName: "Info_131"
    width: 658
    height: 934

    Rectangle { objectName: "thumbFrame"; width: 200; height: 300; radius: 8; color: Theme.surface }
    Item { objectName: "thumb"; width: 200; height: 300 }
    WatchedBar { objectName: "watched"; y: 295; width: 200 }

    Column {
        x: 220; width: 414; spacing: 6
        Text {
            textFormat: Text.PlainText
            objectName: "Title"; width: parent.width
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
            wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
        }
        Row {
            spacing: 14
            Item {
                objectName: "Rating"
                width: 110; height: 24
                Text { textFormat: Text.PlainText; id: stars; color: Theme.accent; font.pixelSize: Theme.bodySize; text: "" }
                states: [
                    State { name: "1"; PropertyChanges { target: stars; text: "★☆☆☆☆" } },
                    State { name: "2"; PropertyChanges { target: stars; text: "★★☆☆☆" } },
                    State { name: "3"; PropertyChanges { target: stars; text: "★★★☆☆" } },
                    State { name: "4"; PropertyChanges { target: stars; text: "★★★★☆" } },
                    State { name: "5"; PropertyChanges { target: stars; text: "★★★★★" } }
                ]
            }
            Text { textFormat: Text.PlainText; objectName: "duration"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize }
            Text { textFormat: Text.PlainText; objectName: "category"; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize }
        }
        Text { textFormat: Text.PlainText; objectName: "Meta"; width: parent.width; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize; elide: Text.ElideRight }
        Text { textFormat: Text.PlainText; objectName: "Cast"; width: parent.width; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
        // As many lines as the room above the buttons' row holds (a long
        // title or cast leaves it less), the last one elided.
        Text {
            id: synopsis
            textFormat: Text.PlainText
            objectName: "Synopsis"; width: parent.width
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
            readonly property int linesWithRoom: Math.floor((buttonRow.y - Theme.tileGap - y) / synopsisLines.lineSpacing)
            visible: linesWithRoom > 0
            wrapMode: Text.Wrap; maximumLineCount: Math.max(1, Math.min(6, linesWithRoom)); elide: Text.ElideRight
            FontMetrics { id: synopsisLines; font: synopsis.font }
        }
        Text { textFormat: Text.PlainText; objectName: "Multipart"; visible: false; color: Theme.textMuted }
    }

    // Where the buttons' row stands; the texts above end before it.
    Item { id: buttonRow; y: 320 }
    TapButton {
        objectName: "trailer"
        Accessible.name: "Play trailer"
        x: 0; y: 320; width: 116; height: 84
        Rectangle { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.surfaceRaised : Theme.surface; border.color: Theme.line }
        // The mark over the word, so that both fit the narrow button.
        Column {
            anchors.centerIn: parent
            Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: "▶"; color: Theme.text; font.pixelSize: Theme.smallSize }
            Text { textFormat: Text.PlainText; text: "Trailer"; color: Theme.text; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight }
        }
    }
    TapButton {
        objectName: "share"
        Accessible.name: "Share"
        x: 124; y: 320; width: 116; height: 84
        Rectangle { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.surfaceRaised : Theme.surface; border.color: Theme.line }
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "Share"; color: Theme.text; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight }
    }
    OfferButton { objectName: "watchNow"; label: "Stream"; x: 250; y: 320 }
    OfferButton { objectName: "rent"; label: "Rent"; x: 407; y: 320 }
    OfferButton { id: buyOffer; objectName: "buy"; label: "Buy"; x: 517; y: 320 }
    TapButton {
        objectName: "downloadTrailer"
        Accessible.name: "Download trailer"
        x: 250; y: 320; width: Math.max(200, downloadCaption.implicitWidth + 2 * Theme.buttonPadding); height: 84
        RoundedFill { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.accentPressed : Theme.accent }
        Text { id: downloadCaption; textFormat: Text.PlainText; anchors.centerIn: parent; text: "⇩ Download trailer"; color: Theme.textOnAccent; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight }
    }
    // A movie already in the downloads box: the way to the user's copy, in
    // place of the offers.
    TapButton {
        objectName: "inMyBox"
        Accessible.name: "In My Box"
        visible: false
        x: 250; y: 320; width: Math.max(200, boxCaption.implicitWidth + 2 * Theme.buttonPadding); height: 84
        RoundedFill { anchors.fill: parent; radius: 14; color: parent.pressed ? Theme.accentPressed : Theme.accent }
        Text { id: boxCaption; textFormat: Text.PlainText; anchors.centerIn: parent; text: "✓ In My Box"; color: Theme.textOnAccent; font.family: Theme.condensedFont; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight }
    }
    TapButton {
        objectName: "free"
        Accessible.name: "Download free"
        visible: false
        x: 0; y: 412; width: 240; height: 48
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "Download free"; color: Theme.accent; font.family: Theme.font; font.pixelSize: Theme.bodySize }
    }

    // Adverts of the details page go here, under the offers and no wider
    // than they reach (the Buy button's right edge).
    Item {
        objectName: "advertSlide"
        x: 250; y: 412; width: (buyOffer.x >= 0 ? buyOffer.x + buyOffer.width : 517 + 104) - x; height: 102
        visible: false
        clip: true
        AdvertRotator { objectName: "adsContainer"; anchors.fill: parent }
    }

    Text {
        textFormat: Text.PlainText
        y: 526
        text: "More like this"
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    ScrollUI {
        objectName: "ScrollUI"
        y: 566; width: 658; height: 368
        Item {
            objectName: "Container"
            width: childrenRect.x + childrenRect.width
            height: childrenRect.y + childrenRect.height
        }
    }
}
