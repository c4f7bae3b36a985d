import QtQuick
import Norvi

// A trailer of the downloads box.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 300

    DownloadArtwork { width: 160; height: 240 }

    WatchedBar { objectName: "watched"; y: 235; width: 160 }
    TapButton { objectName: "StartPlayer"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 160; height: 240 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 5; y: 70 }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 6; lookTwoLabel: "SAVED" }
    DownloadBadge { objectName: "Type"; x: 118; y: 6; width: 36; visible: false }
    DownloadTileText { id: title; objectName: "Title"; y: 244; width: 120; bold: true; maximumLineCount: 2 }
    DownloadTileButton { objectName: "DeleteTrailer"; x: 124; y: 244; width: 36; height: 36; label: "✕"; Accessible.name: "Delete " + title.text; lit: true; activeLook: "" }
}
