import QtQuick
import Norvi

// The display: every screen and box, shown or hidden. C++ scales it from 768
// layout units to the window. Only what the first frame shows (the Start
// screen), the downloads box and the overlay are built with it; each Deferred
// screen or box is built from its layout file, where it stands here, when it
// is first needed (see Deferred.h).
Item {
    id: root
    objectName: "AppRoot"
    width: 768
    height: 1024
    clip: true

    StartScreen { objectName: "Start" }
    Deferred { name: "Rg"; source: "RegistrationScreen.qml" }
    Deferred { name: "AcM"; source: "ActivationScreen.qml" }
    Deferred { name: "Fgp"; source: "ForgotPasswordScreen.qml" }
    Deferred { name: "View"; source: "ViewScreen.qml" }
    Deferred { name: "Thumbs"; source: "ThumbsScreen.qml" }
    Deferred { name: "Info"; source: "InfoScreen.qml" }
    Deferred { name: "Offline"; source: "OfflineScreen.qml" }
    Deferred { name: "CountryList"; source: "CountryPicker.qml" }

    DownloadsBox { objectName: "DownloadBox"; y: -1324 }
    Overlay { objectName: "Overlay" }
    Deferred { name: "ShareAlert"; source: "ShareBox.qml"; y: -1000 }
    Deferred { name: "loginModal"; source: "LoginModal.qml"; y: -1200 }
    Deferred { name: "UpdateProfileModal"; source: "UpdateProfileModal.qml"; y: -1200 }
    Deferred { name: "PushNotificationAlert"; source: "NotificationAlert.qml"; y: -300 }
    Deferred { name: "TamvorNotification"; source: "NotificationTamvor.qml"; y: -300 }
    Deferred { name: "OmbrelNotification"; source: "NotificationOmbrel.qml"; y: -300 }
    Deferred { name: "PromptBoxNew"; source: "PurchasePrompt.qml"; y: -300 }
    Deferred { name: "AdvertFullscreen"; source: "AdvertFullscreen.qml"; y: -300 }
    Deferred { name: "PromptBox"; source: "PromptBox.qml"; y: -300 }
    Deferred { name: "promptBoxUpdate"; source: "UpdatePrompt.qml"; y: -300 }
    Deferred { name: "AlertBox"; source: "AlertBox.qml"; y: -400 }
    Deferred { name: "Busy"; source: "Busy.qml"; y: -400 }
    Deferred { name: "MovieStatus"; source: "MovieStatus.qml"; y: 1024 }
    // Holds the video player while a video plays full screen.
    Item { objectName: "Player" }
    // What the app tells a screen reader without moving the focus (a
    // download that finished): a text that draws nothing, whose name C++
    // sets (Accessibility::announce).
    Item {
        objectName: "announcement"
        width: 1; height: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: ""
    }
}
