import QtQuick
import Norvi

// The completion badge of a download tile: look 1 bought, 2 rented (or, on a
// trailer or music video, saved), 3 streamed.
Item {
    id: badge
    width: Math.max(60, caption.implicitWidth + Theme.buttonPadding)
    height: caption.implicitHeight + 8
    visible: false
    property string label: "OWNED"
    property color tint: Theme.ownedFill
    // What look 2 says. Trailers and music videos are free and kept for good,
    // so theirs says the file is saved on the device.
    property string lookTwoLabel: "RENTED"
    // A rental or stream whose right to watch has ended, whatever its look.
    property bool expired: false
    // What the badge says, as a screen reader reads it: "Expired", "Rented".
    readonly property string spoken: {
        const said = badge.expired ? "EXPIRED" : badge.label;
        return visible ? said.charAt(0) + said.slice(1).toLowerCase() : "";
    }

    RoundedFill { anchors.fill: parent; radius: height / 2; color: badge.expired ? Theme.expiredFill : badge.tint }
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        text: badge.expired ? "EXPIRED" : badge.label
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        font.weight: Theme.labelWeight
    }
    states: [
        State { name: "look 1"; PropertyChanges { target: badge; label: "OWNED"; tint: Theme.ownedFill } },
        State { name: "look 2"; PropertyChanges { target: badge; label: badge.lookTwoLabel; tint: Theme.rentedFill } },
        State { name: "look 3"; PropertyChanges { target: badge; label: "STREAM"; tint: Theme.streamFill } }
    ]
}
