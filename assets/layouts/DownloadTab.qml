import QtQuick
import Norvi

// One button of the downloads box's tab bar; the selected one is disabled.
TapButton {
    property alias label: caption.text
    width: 220
    height: 72
    // The shown tab is the disabled one.
    Accessible.role: Accessible.PageTab
    Accessible.name: caption.text
    Accessible.checkable: true
    Accessible.checked: !enabled
    Accessible.selected: !enabled
    Text {
        textFormat: Text.PlainText
        id: caption
        anchors.centerIn: parent
        // The selected tab lies on the accent.
        color: parent.enabled === false ? Theme.textOnAccent : Theme.text
        font.family: Theme.font
        font.pixelSize: Theme.bodySize
        font.weight: parent.enabled === false ? Theme.labelWeight : Theme.bodyWeight
    }
}
