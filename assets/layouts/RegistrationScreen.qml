import QtQuick
import Norvi

// "Rg": the mobile-number form, or the bio-data form once the number is
// known; the country picker lies over both.
AccountScreen {
    Column {
        width: 688
        spacing: 28
        FormCard {
            objectName: "FormFieldMobileNo"
            FormHeading { title: "Create your account"; hint: "Enter your mobile number. We will send you a code to confirm it." }
            CountryBox { objectName: "myCountry"; width: parent.width }
            TextBox { objectName: "mobile"; width: parent.width; type: "mobile"; label: "Mobile No" }
            FormButton { objectName: "submitMobileBtn"; label: "Continue" }
        }
        FormCard {
            objectName: "FormField"
            visible: false
            FormHeading { title: "About you"; hint: "Your number is confirmed. Tell us who you are and choose a password." }
            Row {
                spacing: 20
                TextBox { objectName: "firstName"; width: 290; label: "First Name" }
                TextBox { objectName: "lastName"; width: 290; label: "Last Name" }
            }
            Select { objectName: "gender" }
            Row {
                spacing: 20
                TextBox { objectName: "password"; width: 290; label: "Password"; displayAsPassword: true }
                TextBox { objectName: "confirmpassword"; width: 290; label: "Confirm Password"; displayAsPassword: true }
            }
            FormButton { objectName: "registerSubmitBtn"; label: "Join norvi" }
        }
        Column {
            width: 688
            spacing: 8
            TextLink { objectName: "verifymobile"; label: "I already have a code"; anchors.horizontalCenter: parent.horizontalCenter }
            ActionButton { objectName: "FacebookSignup"; label: "Sign up with Facebook"; primary: false; width: 420; anchors.horizontalCenter: parent.horizontalCenter }
        }
    }
}
