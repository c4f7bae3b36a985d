import QtQuick
import Norvi

// The downloads box: three lists (movies, trailers, music videos) under a tab
// bar, one showing at a time. C++ fills the lists and lays the box out.
Item {
    width: 768
    height: 1024
    visible: false
    Accessible.role: Accessible.Dialog
    Accessible.name: "My Box"

    Rectangle { objectName: "BG"; width: parent.width; height: parent.height; color: Theme.background }
    Rectangle { objectName: "topBar"; x: 10; y: 10; width: 748; height: 90; radius: Theme.radius; color: Theme.surface }
    Text {
        textFormat: Text.PlainText
        objectName: "Title"
        width: 360; y: 30
        horizontalAlignment: Text.AlignHCenter
        text: "My Box"
        color: Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.titleSize
        font.weight: Theme.titleWeight
    }
    ActionButton { objectName: "Clear"; x: 24; y: 22; width: 180; height: 64; label: "Refresh"; primary: false }
    ActionButton { objectName: "Hide"; x: 678; y: 22; width: 80; height: 64; label: "✕"; Accessible.name: "Close"; primary: false }
    RoundedFill { objectName: "ButtonUnderLay"; width: 660; height: 72; y: 116; radius: 30; color: Theme.surface }
    Item {
        objectName: "DownloadTabs"
        width: 660; height: 72; y: 116
        RoundedFill {
            id: indicator
            objectName: "positionBar"
            width: 220; height: 72; radius: 30
            color: Theme.accent
            states: [
                State { name: "look 1"; PropertyChanges { target: indicator; x: 0 } },
                State { name: "look 2"; PropertyChanges { target: indicator; x: 220 } },
                State { name: "look 3"; PropertyChanges { target: indicator; x: 440 } }
            ]
        }
        DownloadTab { objectName: "my_movies"; x: 0; label: "Movies" }
        DownloadTab { objectName: "my_trailers"; x: 220; label: "Trailers" }
        DownloadTab { objectName: "my_music"; x: 440; label: "Music Videos" }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "storageLine"
        width: 660; y: 189
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.smallSize
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        textFormat: Text.PlainText
        objectName: "Blank"
        width: 500; height: 200
        visible: false
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: "Your box is empty.\nMovies you rent, buy or stream appear here."
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
    ScrollUI {
        objectName: "ScrollUI"
        x: 54; y: 210; width: 660; height: 800
        Item { objectName: "Container"; width: 660 }
    }
}
