import QtQuick
import Norvi

// The navigator: the name of the section being shown.
Item {
    width: parent ? Math.min(620, parent.width - x - 20) : 620
    height: 70
    Item {
        objectName: "navTextMobileHover"
        anchors.fill: parent
        // A slim bar over the page: the brand and the section, so that it
        // does not repeat the list's own title under it.
        Repeater {
            model: [["navTextMobileDefault", ""], ["navTextMobileZarnelHover", "Movies"],
                    ["navTextMobileOmbrelHover", "Clips"], ["navTextMobileTamvorHover", "Music"],
                    ["navTextMobileSettingsHover", "Settings"], ["navTextMobileTrailerHover", "Trailers"],
                    ["navTextMobileDateTimeHover", "Date & Time"]]
            delegate: Text {
                objectName: modelData[0]
                visible: index === 0
                y: 14
                textFormat: Text.StyledText
                text: "<b>norvi</b>" + (modelData[1] ? "  ›  " + modelData[1] : "")
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: Theme.bodySize
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "ozkLogo"
        visible: false
        anchors.right: parent.right; y: 18
        text: "ozk"
        color: Theme.textMuted
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
    }
    TapButton {
        objectName: "CloseBtn"
        visible: false
        width: 60; height: 60
        Accessible.name: "Close"
    }
}
