import QtQuick
import Norvi

// How the new code reaches the phone (confirmationMethod_177): nothing
// chosen, a call, or an SMS.
Item {
    id: select
    width: 600
    height: 140
    state: "none"
    states: [ State { name: "none" }, State { name: "call" }, State { name: "sms" } ]
    Text {
        textFormat: Text.PlainText
        objectName: "confirmationField_176"
        text: "Send my new code by"
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
    Row {
        y: 44
        spacing: 20
        Repeater {
            model: [{ name: "callBtn", label: "Phone call", look: "call" }, { name: "smsBtn", label: "SMS", look: "sms" }]
            delegate: TapButton {
                objectName: modelData.name
                width: 220; height: 84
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
                    color: select.state === modelData.look ? Theme.textOnAccent : Theme.text; font.family: Theme.font; font.pixelSize: Theme.bodySize
                }
            }
        }
    }
}
