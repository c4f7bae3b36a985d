import QtQuick
import Norvi

// The password change of the settings screen (Changeform).
Item {
    width: 640
    height: card.height + 100
    ActionButton { objectName: "ForgotbackButton"; label: "\u2039 Settings"; primary: false; x: parent.width - width; width: 220; height: 72 }
    FormCard {
        id: card
        y: 100; width: parent.width
        TextBox { objectName: "currentPassword"; width: parent.width; label: "Current Password"; displayAsPassword: true }
        TextBox { objectName: "newPassword"; width: parent.width; label: "New Password"; displayAsPassword: true }
        TextBox { objectName: "confirmPassword"; width: parent.width; label: "Confirm Password"; displayAsPassword: true }
        FormButton { objectName: "submitButton"; label: "Change password" }
    }
}
