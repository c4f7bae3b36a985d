import QtQuick
import Norvi

// The completion badge of a download tile: look 1 bought, 2 rented (or, on a
// trailer or music video, saved), 3 streamed.
Item {
    id: badge
    width: 100
    height: 32
    visible: false
    property string label: "OWNED"
    property color tint: "#2f9e5b"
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

    Rectangle { anchors.fill: parent; radius: height / 2; color: badge.expired ? "#9a3b3b" : badge.tint }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: badge.expired ? "EXPIRED" : badge.label
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.tileTextSize - 4
        font.bold: true
    }
    states: [
        State { name: "look 1"; PropertyChanges { target: badge; label: "OWNED"; tint: "#2f9e5b" } },
        State { name: "look 2"; PropertyChanges { target: badge; label: badge.lookTwoLabel; tint: "#2d6fd1" } },
        State { name: "look 3"; PropertyChanges { target: badge; label: "STREAM"; tint: "#8a4bd6" } }
    ]
}
