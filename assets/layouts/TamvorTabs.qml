import QtQuick
import Norvi

// The music section's tab bar: Trending, Fresh and For You, the shown tab's
// caption and a marker under its button; stacked (in the header's column of
// a phone held sideways), the buttons stand one under another, the marker
// beside the shown one.
TamvorTabBar {
    id: bar
    objectName: "TamvorTab"
    property bool stacked: false
    readonly property real buttonHeight: stacked ? 48 : 52
    readonly property real buttonWidth: stacked ? width - 12 : 200
    function place(position) { return stacked ? Qt.point(12, position * (buttonHeight + 6)) : Qt.point(5 + position * 220, 0) }
    function markAt(position) { return stacked ? Qt.point(0, place(position).y) : Qt.point(place(position).x, 54) }
    width: 658
    height: stacked ? 3 * (buttonHeight + 6) + 30 : 96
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

    TabButton { objectName: "hotbox"; x: bar.place(0).x; y: bar.place(0).y; width: bar.buttonWidth; height: bar.buttonHeight; label: "Trending" }
    TabButton { objectName: "inbox"; x: bar.place(1).x; y: bar.place(1).y; width: bar.buttonWidth; height: bar.buttonHeight; label: "Fresh" }
    TabButton { objectName: "playlist"; x: bar.place(2).x; y: bar.place(2).y; width: bar.buttonWidth; height: bar.buttonHeight; label: "For You" }
    Rectangle {
        objectName: "positionBar"
        width: bar.stacked ? 6 : 200; height: bar.stacked ? bar.buttonHeight : 6; radius: 3
        color: Theme.accent
        states: [
            State { name: "1"; PropertyChanges { target: positionBar; x: bar.markAt(0).x; y: bar.markAt(0).y } },
            State { name: "2"; PropertyChanges { target: positionBar; x: bar.markAt(1).x; y: bar.markAt(1).y } },
            State { name: "3"; PropertyChanges { target: positionBar; x: bar.markAt(2).x; y: bar.markAt(2).y } }
        ]
        id: positionBar
    }
    Text {
        objectName: "tabCaption"
        x: 5; y: bar.stacked ? 3 * (bar.buttonHeight + 6) : 66; width: bar.width - 18
        textFormat: Text.PlainText
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        elide: Text.ElideRight
    }
}
