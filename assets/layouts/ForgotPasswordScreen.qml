import QtQuick
import Norvi

// "Fgp": the recovery form (number and new password), or the reset-code form.
AccountScreen {
    Column {
        width: 688
        spacing: 28
        FormCard {
            objectName: "FormFieldForgotPwd"
            FormHeading { title: "Forgot your password?"; hint: "Choose a new password. We will send a reset code to your phone to activate it." }
            TextBox { objectName: "mobile"; width: parent.width; type: "mobile"; maxLength: 11; label: "Your Mobile No" }
            TextBox { objectName: "NewPassword"; width: parent.width; label: "New Password"; displayAsPassword: true }
            TextBox { objectName: "ConfirmPassword"; width: parent.width; label: "Confirm Password"; displayAsPassword: true }
            FormButton { objectName: "forgotSubmitBtn"; label: "Send reset code" }
        }
        FormCard {
            objectName: "PasswordActivation"
            visible: false
            FormHeading { title: "Enter your reset code"; hint: "We sent it to your phone by SMS. It activates your new password." }
            TextBox { objectName: "activationCode"; width: parent.width; label: "Enter Your Reset Code" }
            FormButton { objectName: "verifyCodeBtn"; label: "Activate password" }
        }
        Column {
            width: 688
            spacing: 8
            TextLink { objectName: "passwordActivationBtn"; label: "I have a reset code"; anchors.horizontalCenter: parent.horizontalCenter }
            TextLink { objectName: "reg"; label: "Create an account"; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
}
