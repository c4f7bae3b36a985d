import QtQuick
import Norvi

// A trailer of the downloads box.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 300

    DownloadArtwork { width: 160; height: 240 }
    TapButton { objectName: "StartPlayer"; width: 160; height: 240 }
    DownloadProgress { objectName: "Progress"; x: 5; y: 176 }
    DownloadBadge { objectName: "Complete"; x: 6; y: 6 }
    DownloadBadge { objectName: "Type"; x: 58; y: 6; visible: false }
    Text {
        objectName: "Title"
        y: 246; width: 120
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 18
        font.bold: true
    }
    DownloadTileButton { objectName: "DeleteTrailer"; x: 124; y: 244; width: 36; label: "✕"; lit: true; activeLook: "" }
}
