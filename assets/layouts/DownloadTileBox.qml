import QtQuick
import Norvi

// A movie of the downloads box: the artwork with the download's progress, the
// badges and the expiry over it, the title under it (two lines), and the
// renew and delete buttons.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 340

    DownloadArtwork { width: 160; height: 240 }

    WatchedBar { objectName: "watched"; y: 235; width: 160 }
    TapButton { objectName: "movieActionButton"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 160; height: 240 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 5; y: 56 }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 6 }
    DownloadBadge { objectName: "Type"; x: 118; y: 6; width: 36; label: "▶"; tint: "#8a4bd6" }
    DownloadInfoBand {
        width: 160
        y: 240 - height
        DownloadTileText { objectName: "Expiry"; width: 150; maximumLineCount: 3 }
        DownloadTileText { objectName: "Views"; width: 150 }
    }
    DownloadTileText { id: title; objectName: "Title"; y: 244; width: 160; bold: true; maximumLineCount: 2 }
    DownloadTileButton { objectName: "renewButton"; x: 0; y: 302; label: "Renew"; Accessible.name: "Renew " + title.text; activeLook: "look 3"; state: "look 1" }
    DownloadTileButton { objectName: "DeleteMovieBtn"; x: 82; y: 302; label: "Delete"; Accessible.name: "Delete " + title.text; activeLook: "look 1"; state: "look 3" }
}
