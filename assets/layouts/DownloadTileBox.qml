import QtQuick
import Norvi

// A movie of the downloads box: the artwork with the download's progress and
// the badges over it; under it the title (two lines), the expiry and views,
// and the renew (only once the right to watch has ended) and delete buttons.
Item {
    // Read by the image cache, which dims the artwork while downloading.
    property bool isDownloading: false
    width: 160
    height: 550

    DownloadArtwork { width: 160; height: 240 }

    WatchedBar { objectName: "watched"; y: 235; width: 160 }
    TapButton { objectName: "movieActionButton"; Accessible.name: [title.text, progress.spoken, complete.spoken].filter(function (part) { return part.length > 0 }).join(", "); width: 160; height: 240 }
    DownloadProgress { id: progress; objectName: "Progress"; x: 2; y: Math.max(4, (240 - height) / 2) }
    DownloadBadge { id: complete; objectName: "Complete"; x: 6; y: 6 }
    DownloadBadge { objectName: "Type"; x: 160 - width - 6; y: 6; label: "▶"; tint: Theme.streamFill }
    Column {
        y: 240 + Theme.tileGap
        width: 160
        spacing: Theme.tileGap / 2
        DownloadTileText { id: title; objectName: "Title"; width: 160; bold: true; maximumLineCount: 2 }
        DownloadTileText { objectName: "Expiry"; width: 160; maximumLineCount: 3; wrapMode: Text.Wrap }
        DownloadTileText { objectName: "Views"; width: 160 }
        Item { width: 1; height: Theme.tileGap / 2 }
        DownloadTileButton { objectName: "renewButton"; label: "Renew"; Accessible.name: "Renew " + title.text; activeLook: "look 3"; state: "look 1" }
        DownloadTileButton { objectName: "DeleteMovieBtn"; label: "Delete"; Accessible.name: "Delete " + title.text; quiet: true; activeLook: "look 1"; state: "look 1" }
    }
}
