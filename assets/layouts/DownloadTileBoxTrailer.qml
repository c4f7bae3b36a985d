import QtQuick
import Norvi

// A trailer of the downloads box: the artwork with the progress, the badge
// and the delete mark over it, the title under it. The badge stands at the
// artwork's foot, the delete mark in its top corner: a tile is too narrow for
// the badge's word and the mark side by side at a size a phone user reads.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 320

    DownloadArtwork { width: 160; height: 240 }

    WatchedBar { objectName: "watched"; y: 235; width: 160 }
    TapButton { objectName: "StartPlayer"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 160; height: 240 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 2; y: Math.max(4, (240 - height) / 2) }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 240 - height - 12; lookTwoLabel: "SAVED" }
    DownloadBadge { objectName: "Type"; x: 6; y: 240 - height - 12; visible: false }
    DownloadTileButton { objectName: "DeleteTrailer"; x: 160 - width - 6; y: 6; width: height; label: "✕"; Accessible.name: "Delete " + title.text; activeLook: "" }
    DownloadTileText { id: title; objectName: "Title"; y: 240 + Theme.tileGap; width: 160; bold: true; maximumLineCount: 2 }
}
