import QtQuick
import Norvi

// The strip of section buttons down the left edge; on a short display (a
// landscape desktop) the buttons shrink so that all ten fit.
Column {
    id: strip
    width: 110
    spacing: 4
    readonly property real buttonHeight: {
        const room = parent ? parent.height - y - 10 : 1000;
        return Math.max(48, Math.min(96, room / 10 - spacing));
    }
    NavIcon { objectName: "logo"; height: strip.buttonHeight; glyph: "⌂"; label: "Home" }
    NavIcon { objectName: "boxBtn"; height: strip.buttonHeight; glyph: "▶"; label: "Movies" }
    NavIcon { objectName: "trailerBtn"; height: strip.buttonHeight; glyph: "★"; label: "Trailers" }
    NavIcon { objectName: "ombrelBtn"; height: strip.buttonHeight; glyph: "◆"; label: "Clips" }
    NavIcon { objectName: "musicBtn"; height: strip.buttonHeight; glyph: "♪"; label: "Music" }
    NavIcon { objectName: "liveBtn"; height: strip.buttonHeight; glyph: "●"; label: "Live" }
    NavIcon { objectName: "datetimeBtn"; height: strip.buttonHeight; glyph: "◷"; label: "Date & Time" }
    NavIcon { objectName: "myBtn"; height: strip.buttonHeight; glyph: "⇩"; label: "My Box" }
    NavIcon { objectName: "settingsBtn"; height: strip.buttonHeight; glyph: "⚙"; label: "Settings" }
    NavIcon { objectName: "exitBtn"; height: strip.buttonHeight; glyph: "✕"; label: "Exit" }
}
