import QtQuick
import Norvi

// The strip of section buttons down the left edge. The button of the section
// on screen is marked. On a short display (landscape) the buttons shrink so
// that all ten fit, and show their glyphs alone once a label would not.
Column {
    id: strip
    spacing: 4
    // Set by the navigation: the objectName of the marked button.
    property string currentButton: "logo"
    readonly property real buttonHeight: {
        const room = parent ? parent.height - y - 6 : 1000;
        return Math.max(28, Math.min(96, room / 10 - spacing));
    }
    NavIcon { objectName: "logo"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "⌂"; label: "Home" }
    NavIcon { objectName: "boxBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "▶"; label: "Movies" }
    NavIcon { objectName: "trailerBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "★"; label: "Trailers" }
    NavIcon { objectName: "ombrelBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "◆"; label: "Clips" }
    NavIcon { objectName: "musicBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "♪"; label: "Music" }
    NavIcon { objectName: "liveBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "●"; label: "Live" }
    NavIcon { objectName: "datetimeBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "◷"; label: "Date & Time" }
    NavIcon { objectName: "myBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "⇩"; label: "My Box" }
    NavIcon { objectName: "settingsBtn"; height: strip.buttonHeight; current: strip.currentButton === objectName; glyph: "⚙"; label: "Settings" }
    NavIcon { objectName: "exitBtn"; height: strip.buttonHeight; current: false; markable: false; glyph: "✕"; label: "Exit" }
}
