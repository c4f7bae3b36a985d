import QtQuick
import Norvi

// "AcM": the activation form, or the change-number form; the country picker
// opens over both.
AccountScreen {
    Column {
        width: 688
        spacing: 28
        FormCard {
            objectName: "mobileActivation"
            FormHeading { title: "Verify your number"; hint: "Enter the code we sent to your phone by SMS." }
            TextBox { objectName: "activationCode"; width: parent.width; label: "Enter Activation Code" }
            FormButton { objectName: "verifyCodeBtn"; label: "Verify" }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                TextLink { objectName: "resendButton"; label: "Send the code again" }
                TextLink { objectName: "changeNumberBtn"; label: "Change number" }
            }
        }
        FormCard {
            objectName: "changeMobile"
            visible: false
            FormHeading { title: "Change your number"; hint: "We will send a new code to the number you enter." }
            CountryBox { objectName: "myCountry"; width: parent.width }
            TextBox { objectName: "mobile"; width: parent.width; type: "mobile"; label: "Mobile No" }
            MethodSelect { objectName: "method"; visible: false }
            FormButton { objectName: "updateMobileBtn"; label: "Update number" }
        }
        Column {
            width: 688
            spacing: 8
            TextLink { objectName: "activatmobileBtn"; label: "\u2039 Back to code entry"; visible: false; anchors.horizontalCenter: parent.horizontalCenter }
            TextLink { objectName: "reg"; label: "Start a new registration"; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
}
