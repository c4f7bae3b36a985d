import QtQuick
import Norvi

// A music video of the downloads box.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 210
    height: 230

    DownloadArtwork { width: 210; height: 140 }

    WatchedBar { objectName: "watched"; y: 135; width: 210 }
    TapButton { objectName: "playMusicVideo"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 210; height: 140 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 30; y: 16 }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 6; lookTwoLabel: "SAVED" }
    DownloadBadge { objectName: "Type"; x: 168; y: 6; width: 36; visible: false }
    DownloadTileText { id: title; objectName: "Title"; y: 144; width: 170; bold: true; maximumLineCount: 2 }
    DownloadTileText { objectName: "music_artist"; y: 196; width: 170 }
    DownloadTileButton { objectName: "DeleteMusicVideo"; x: 174; y: 144; width: 36; height: 36; label: "✕"; Accessible.name: "Delete " + title.text; lit: true; activeLook: "" }
}
