import QtQuick
import Norvi

// The error panel: the video could not be found or played.
Rectangle {
    width: 480
    height: 120
    radius: Theme.radius
    color: Theme.surface
    border.width: 2
    border.color: Theme.accent
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "This video can't be played."

    Text {
        textFormat: Text.PlainText
        x: 20; y: 18; width: 440
        horizontalAlignment: Text.AlignHCenter
        text: "This video can't be played."
        color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
    }
    Text {
        textFormat: Text.PlainText
        x: 20; y: 66; width: 440
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Close the player with \u2715 and try again later."
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
}
