import QtQuick
import Norvi

// The display: every screen and box, drawn once and shown or hidden. C++
// scales it from 768 layout units to the window.
Item {
    id: root
    objectName: "AppRoot"
    width: 768
    height: 1024
    clip: true

    StartScreen { objectName: "Start" }
    RegistrationScreen { objectName: "Rg" }
    ActivationScreen { objectName: "AcM" }
    ForgotPasswordScreen { objectName: "Fgp" }
    SectionScreen { objectName: "View"; ViewContent { } }
    SectionScreen { objectName: "Thumbs"; ThumbsContent { } }
    SectionScreen {
        objectName: "Info"
        hasBackButton: true
        DetailsPage { }
    }
    OfflineScreen { objectName: "Offline" }
    CountryPicker { objectName: "CountryList" }

    DownloadsBox { objectName: "DownloadBox"; y: -1324 }
    Overlay { objectName: "Overlay" }
    ShareBox { objectName: "ShareAlert"; y: -1000 }
    LoginModal { objectName: "loginModal"; y: -1200 }
    UpdateProfileModal { objectName: "UpdateProfileModal"; y: -1200 }
    NotificationAlert { objectName: "PushNotificationAlert"; y: -300 }
    NotificationTamvor { objectName: "TamvorNotification"; y: -300 }
    NotificationOmbrel { objectName: "OmbrelNotification"; y: -300 }
    PurchasePrompt { objectName: "PromptBoxNew"; y: -300 }
    AdvertFullscreen { objectName: "AdvertFullscreen"; y: -300 }
    PromptBox { objectName: "PromptBox"; y: -300 }
    UpdatePrompt { objectName: "promptBoxUpdate"; y: -300 }
    AlertBox { objectName: "AlertBox"; y: -400 }
    Busy { objectName: "Busy"; y: -400 }
    // Holds the video player while a video plays full screen.
    MovieStatus { objectName: "MovieStatus"; y: 1024 }
    Item { objectName: "Player" }
}
