pragma Singleton
import QtQuick
import Norvi

// Colours, type and spacing of the whole app: every layout takes its sizes
// and weights from here, never a number of its own.
//
// Sizes are layout units. A phone draws the 768-unit-wide layout at its
// window's width, so on the narrowest phone (360 px) a unit is 0.47 px: the
// smallest sizes below are chosen to read at least 12 (secondary) and 13
// (body) pixels there, and titles at least 15.
QtObject {
    readonly property color background: "#0f1216"
    readonly property color surface: "#1a1f26"
    readonly property color surfaceRaised: "#232a33"
    readonly property color line: "#2e3642"
    // The accent, as text or a mark on the dark surfaces (at least 4.7:1 on
    // every one of them up to surfaceRaised).
    readonly property color accent: "#ff5a36"
    readonly property color accentPressed: "#d9442a"
    readonly property color text: "#f4f6f8"
    // Secondary text: at least 4.8:1 on every surface up to `line`.
    readonly property color textMuted: "#9aa5b1"
    // Text on an accent or a badge fill: the light text reads only 2.9:1 on
    // the accent, this one 6:1.
    readonly property color textOnAccent: "#101318"
    readonly property color danger: "#d83a3a"
    readonly property color scrim: "#b3000000"
    // Badge fills, each at least 4.5:1 under the light text.
    readonly property color ownedFill: "#1f7a45"
    readonly property color rentedFill: "#2a62b8"
    readonly property color streamFill: "#7440c0"
    readonly property color expiredFill: "#9a3b3b"
    readonly property string font: "DejaVu Sans"
    // The same letters narrower, for labels in narrow places (the section
    // strip, page buttons, offers, music titles).
    readonly property string condensedFont: "DejaVu Sans Condensed"

    // The type scale, largest first.
    // A brand mark or a screen's big picture word.
    readonly property int displaySize: 64
    // The start and offline screens' big picture words.
    readonly property int heroSize: 110
    // A screen's, page's or box's heading: 16 px on a 360-px phone.
    readonly property int titleSize: 36
    // What the user reads and taps: tile titles, buttons, rows, messages
    // (13.1 px on a 360-px phone).
    readonly property int bodySize: 28
    // What goes with it: captions, counts, dates, hints (12.2 px).
    readonly property int smallSize: 26
    // Glyph marks inside small buttons (▶, ⇩, ✕).
    readonly property int markSize: 30
    // Weights: headings and the names of things are bold, the rest regular.
    readonly property int titleWeight: Font.Bold
    readonly property int labelWeight: Font.Bold
    readonly property int bodyWeight: Font.Normal

    // Spacing: room around a button's caption, between a tile's parts, and
    // between tiles.
    readonly property int buttonPadding: 20
    readonly property int tileGap: 8
    readonly property int radius: 18
}
