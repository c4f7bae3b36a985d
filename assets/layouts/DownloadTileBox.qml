import QtQuick
import Norvi

// A movie of the downloads box: artwork with the download's progress and
// badges, title, expiry and views, and the renew and delete buttons.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 340

    DownloadArtwork { width: 160; height: 240 }
    TapButton { objectName: "movieActionButton"; width: 160; height: 240 }
    DownloadProgress { objectName: "Progress"; x: 5; y: 176 }
    DownloadBadge { objectName: "Complete"; x: 6; y: 6 }
    DownloadBadge { objectName: "Type"; x: 58; y: 6; label: "STREAM"; tint: "#8a4bd6" }
    Text {
        objectName: "Title"
        y: 246; width: 160
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: 18
        font.bold: true
    }
    Text { objectName: "Expiry"; y: 270; width: 160; elide: Text.ElideRight; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: 13 }
    Text { objectName: "Views"; y: 288; width: 160; color: Theme.textMuted; font.family: Theme.font; font.pixelSize: 13 }
    DownloadTileButton { objectName: "renewButton"; x: 0; y: 308; label: "Renew"; activeLook: "look 3"; state: "look 1" }
    DownloadTileButton { objectName: "DeleteMovieBtn"; x: 84; y: 308; label: "Delete"; activeLook: "look 1"; state: "look 3" }
}
