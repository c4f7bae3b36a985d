import QtQuick
import Norvi

// The gender selector: nothing chosen, male or female.
GenderSelect {
    id: select
    width: 360
    height: 84
    state: "none"
    states: [
        State { name: "none" },
        State { name: "male" },
        State { name: "female" }
    ]
    Row {
        spacing: 20
        Repeater {
            model: [{ name: "m", label: "Male", look: "male" }, { name: "f", label: "Female", look: "female" }]
            delegate: TapButton {
                objectName: modelData.name
                width: 170; height: 84
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: select.state === modelData.look
                RoundedFill {
                    anchors.fill: parent
                    radius: height / 2
                    color: select.state === modelData.look ? Theme.accent : Theme.surfaceRaised
                    border.color: Theme.line
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: modelData.label
                    color: select.state === modelData.look ? Theme.textOnAccent : Theme.text
                    font.family: Theme.font
                    font.pixelSize: Theme.bodySize
                }
            }
        }
    }
}
