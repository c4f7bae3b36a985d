import QtQuick
import Norvi

// The update-profile modal (UpdateProfileContainer_78): names, gender and a
// password for an account that was made without a profile.
FormModal {
    spacing: 22
    FormHeading { width: parent.width - 80; title: "Complete your profile"; hint: "Tell us who you are and choose a password to keep using norvi." }
    TextBox { objectName: "firstName"; width: parent.width; label: "First Name" }
    TextBox { objectName: "lastName"; width: parent.width; label: "Last Name" }
    Select { objectName: "gender" }
    TextBox { objectName: "password"; width: parent.width; label: "Password"; displayAsPassword: true }
    TextBox { objectName: "confirmpassword"; width: parent.width; label: "Confirm Password"; displayAsPassword: true }
    FormButton { objectName: "updateSubmitBtn"; label: "Save profile" }
}
