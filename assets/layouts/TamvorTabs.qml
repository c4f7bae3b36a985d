import QtQuick
import Norvi

// The music section's tab bar: Trending, Fresh and For You, the shown tab's
// caption and a marker under its button.
TamvorTabBar {
    objectName: "TamvorTab"
    width: 658
    height: 96
    visible: false

    component TabButton: TapButton {
        property string label
        width: 200; height: 52
        // The shown tab is the disabled one.
        Accessible.role: Accessible.PageTab
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: !enabled
        Accessible.selected: !enabled
        Rectangle {
            anchors.fill: parent; radius: 10
            color: !parent.enabled ? Theme.surfaceRaised : parent.pressed ? Theme.accentPressed : Theme.surface
            border.color: Theme.line
        }
        Text {
            anchors.centerIn: parent
            text: parent.label; textFormat: Text.PlainText
            color: parent.enabled ? Theme.textMuted : Theme.text
            font.family: Theme.font; font.pixelSize: Theme.bodySize; font.weight: Theme.labelWeight
        }
    }

    TabButton { objectName: "hotbox"; x: 5; label: "Trending" }
    TabButton { objectName: "inbox"; x: 225; label: "Fresh" }
    TabButton { objectName: "playlist"; x: 445; label: "For You" }
    Rectangle {
        objectName: "positionBar"
        y: 54; width: 200; height: 6; radius: 3
        color: Theme.accent
        states: [
            State { name: "1"; PropertyChanges { target: positionBar; x: 5 } },
            State { name: "2"; PropertyChanges { target: positionBar; x: 225 } },
            State { name: "3"; PropertyChanges { target: positionBar; x: 445 } }
        ]
        id: positionBar
    }
    Text {
        objectName: "tabCaption"
        x: 5; y: 66; width: 640
        textFormat: Text.PlainText
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        elide: Text.ElideRight
    }
}
