import QtQuick
import Norvi

// A music video of the downloads box: the still with the progress and the
// badge over it, title and artist under it beside the delete mark.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 210
    height: 250

    DownloadArtwork { width: 210; height: 140 }

    WatchedBar { objectName: "watched"; y: 135; width: 210 }
    TapButton { objectName: "playMusicVideo"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 210; height: 140 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 27; y: Math.max(4, (140 - height) / 2) }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 6; lookTwoLabel: "SAVED" }
    DownloadBadge { objectName: "Type"; x: 6; y: 6; visible: false }
    DownloadTileButton { objectName: "DeleteMusicVideo"; x: 210 - width; y: 140 + Theme.tileGap; width: height; label: "✕"; Accessible.name: "Delete " + title.text; quiet: true; activeLook: "" }
    Column {
        y: 140 + Theme.tileGap
        width: 210 - 60
        spacing: 2
        DownloadTileText { id: title; objectName: "Title"; width: parent.width; bold: true; maximumLineCount: 2 }
        DownloadTileText { objectName: "music_artist"; width: parent.width }
    }
}
