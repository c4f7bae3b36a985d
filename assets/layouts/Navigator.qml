import QtQuick
import Norvi

// The navigator: the name of the section being shown.
Item {
    width: 620
    height: 70
    Item {
        objectName: "navTextMobileHover"
        anchors.fill: parent
        Repeater {
            model: [["navTextMobileDefault", "norvi"], ["navTextMobileZarnelHover", "Zarnel · Movies"],
                    ["navTextMobileOmbrelHover", "Ombrel · Clips"], ["navTextMobileTamvorHover", "Tamvor · Music"],
                    ["navTextMobileSettingsHover", "Settings"], ["navTextMobileTrailerHover", "Kelvat · Trailers"],
                    ["navTextMobileDateTimeHover", "Date & Time"]]
            delegate: Text {
                objectName: modelData[0]
                visible: index === 0
                y: 10
                text: modelData[1]
                color: Theme.text
                font.family: Theme.font
                font.pixelSize: Theme.titleSize
                font.bold: true
            }
        }
    }
    Text {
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
    }
}
