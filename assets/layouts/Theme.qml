pragma Singleton
import QtQuick
import Norvi

// Colours and type of the whole app.
QtObject {
    readonly property color background: "#0f1216"
    readonly property color surface: "#1a1f26"
    readonly property color surfaceRaised: "#232a33"
    readonly property color line: "#2e3642"
    readonly property color accent: "#ff5a36"
    readonly property color accentPressed: "#d9442a"
    readonly property color text: "#f4f6f8"
    readonly property color textMuted: "#9aa5b1"
    readonly property color danger: "#d83a3a"
    readonly property color scrim: "#b3000000"
    readonly property string font: "DejaVu Sans"
    readonly property int titleSize: 34
    readonly property int bodySize: 26
    readonly property int smallSize: 20
    // A tile's title; its other texts go down to 4 less, about 9 pixels on a
    // 432-pixel-wide phone window.
    readonly property int tileTextSize: 20
    readonly property int radius: 18
}
