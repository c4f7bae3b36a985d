import QtQuick
import Norvi

// The settings page: the account, the wallet, and the account's actions.
Column {
    width: 640
    spacing: 20
    Item {
        // The account's store line takes no room while the account has none.
        width: parent.width; height: storeLine.text.length > 0 ? 250 : 190
        Rectangle { anchors.fill: parent; radius: Theme.radius; color: Theme.surface; border.color: Theme.line }
        Text {
            textFormat: Text.PlainText
            objectName: "aName"
            x: 32; y: 28; width: parent.width - 64
            elide: Text.ElideRight
            color: Theme.text; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.titleWeight
        }
        Text {
            id: storeLine
            textFormat: Text.PlainText
            objectName: "Store"
            x: 32; y: 80; width: parent.width - 64
            visible: text.length > 0
            elide: Text.ElideRight
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        }
        Text {
            textFormat: Text.PlainText
            x: 32; y: walletFigure.y - 32; text: "Wallet balance"
            color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
        }
        Text {
            id: walletFigure
            objectName: "wBalance"
            x: 32; y: parent.height - 78; textFormat: Text.PlainText
            color: Theme.accent; font.family: Theme.font; font.pixelSize: Theme.titleSize; font.weight: Theme.labelWeight
        }
    }
    SettingsRow { objectName: "completeProfileBtn"; title: "Complete your profile"; detail: "Add your name, gender and a password"; visible: false }
    SettingsRow { objectName: "changePasswordBtn_259"; title: "Change password"; detail: "Choose a new password for this account" }
    SettingsSwitch { objectName: "wifiOnlyRow"; title: "Download on Wi-Fi only"; detail: "Downloads wait on mobile data" }
    SettingsRow { objectName: "fundWalletButton_262"; title: "Fund wallet"; detail: "Add money to your wallet"; visible: false }
    SettingsRow { objectName: "Settings_257"; title: "Log out"; detail: "Leave this account on this phone" }
    Text {
        textFormat: Text.PlainText
        objectName: "version"
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.smallSize
    }
}
