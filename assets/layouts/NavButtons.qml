import QtQuick
import Norvi

// The strip of section buttons down the left edge.
Column {
    width: 110
    spacing: 4
    NavIcon { objectName: "logo"; glyph: "⌂"; label: "Home" }
    NavIcon { objectName: "boxBtn"; glyph: "▶"; label: "Movies" }
    NavIcon { objectName: "trailerBtn"; glyph: "★"; label: "Trailers" }
    NavIcon { objectName: "ombrelBtn"; glyph: "◆"; label: "Clips" }
    NavIcon { objectName: "musicBtn"; glyph: "♪"; label: "Music" }
    NavIcon { objectName: "liveBtn"; glyph: "●"; label: "Live" }
    NavIcon { objectName: "datetimeBtn"; glyph: "◷"; label: "Date & Time" }
    NavIcon { objectName: "myBtn"; glyph: "⇩"; label: "My Box" }
    NavIcon { objectName: "settingsBtn"; glyph: "⚙"; label: "Settings" }
    NavIcon { objectName: "exitBtn"; glyph: "✕"; label: "Exit" }
}
