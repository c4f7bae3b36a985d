import QtQuick
import Norvi

// The login form, laid over whatever screen shows (loginModalForm_47).
FormModal {
    FormHeading { width: parent.width - 80; title: "Log In"; hint: "Welcome back. Log in with your e-mail address or mobile number." }
    TextBox { objectName: "Email"; width: parent.width; type: "email"; label: "Email or Mobile No" }
    TextBox { objectName: "Password"; width: parent.width; type: "default"; label: "Your Password"; displayAsPassword: true }
    Item {
        width: parent.width; height: 84
        FormButton { objectName: "joinBtn"; label: "Log In" }
        Spinner { objectName: "joinBusy"; visible: false; anchors.horizontalCenter: parent.horizontalCenter }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24
        TextLink { objectName: "forgotpwrdBtn"; label: "Forgot password?" }
        TextLink { objectName: "verifyMobileBtn"; label: "I have a code" }
    }
    Rectangle { width: parent.width; height: 2; color: Theme.line }
    Row {
        id: otherWays
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        readonly property real buttonWidth: Math.min(290, (parent.width - spacing) / 2)
        ActionButton { objectName: "reg"; label: "Create account"; primary: false; width: otherWays.buttonWidth }
        ActionButton { objectName: "FacebookLogin"; label: "Facebook"; primary: false; width: otherWays.buttonWidth }
    }
}
