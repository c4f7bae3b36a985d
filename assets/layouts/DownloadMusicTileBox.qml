import QtQuick
import Norvi

// A music video of the downloads box.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 210
    height: 230

    DownloadArtwork { width: 210; height: 140 }
    TapButton { objectName: "playMusicVideo"; width: 210; height: 140 }
    DownloadProgress { objectName: "Progress"; x: 30; y: 78 }
    DownloadBadge { objectName: "Complete"; x: 6; y: 6 }
    DownloadBadge { objectName: "Type"; x: 58; y: 6; visible: false }
    Text {
        objectName: "Title"
        y: 146; width: 170
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 18
        font.bold: true
    }
    Text { objectName: "music_artist"; y: 170; width: 170; elide: Text.ElideRight; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: 14 }
    DownloadTileButton { objectName: "DeleteMusicVideo"; x: 174; y: 146; width: 36; label: "✕"; lit: true; activeLook: "" }
}
