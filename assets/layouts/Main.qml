import QtQuick
import Norvi

// The display: every screen and box, shown or hidden. C++ scales it from 768
// layout units to the window. Only what the first frame shows (the Start
// screen) and the downloads box are built with it; each Deferred screen or
// box is built where it stands here when it is first needed.
Item {
    id: root
    objectName: "AppRoot"
    width: 768
    height: 1024
    clip: true

    StartScreen { objectName: "Start" }
    Deferred { name: "Rg"; RegistrationScreen { } }
    Deferred { name: "AcM"; ActivationScreen { } }
    Deferred { name: "Fgp"; ForgotPasswordScreen { } }
    Deferred { name: "View"; SectionScreen { ViewContent { } } }
    Deferred { name: "Thumbs"; SectionScreen { ThumbsContent { } } }
    Deferred {
        name: "Info"
        SectionScreen {
            hasBackButton: true
            DetailsPage { }
        }
    }
    Deferred { name: "Offline"; OfflineScreen { } }
    Deferred { name: "CountryList"; CountryPicker { } }

    DownloadsBox { objectName: "DownloadBox"; y: -1324 }
    Overlay { objectName: "Overlay" }
    Deferred { name: "ShareAlert"; ShareBox { y: -1000 } }
    Deferred { name: "loginModal"; LoginModal { y: -1200 } }
    Deferred { name: "UpdateProfileModal"; UpdateProfileModal { y: -1200 } }
    Deferred { name: "PushNotificationAlert"; NotificationAlert { y: -300 } }
    Deferred { name: "TamvorNotification"; NotificationTamvor { y: -300 } }
    Deferred { name: "OmbrelNotification"; NotificationOmbrel { y: -300 } }
    Deferred { name: "PromptBoxNew"; PurchasePrompt { y: -300 } }
    Deferred { name: "AdvertFullscreen"; AdvertFullscreen { y: -300 } }
    Deferred { name: "PromptBox"; PromptBox { y: -300 } }
    Deferred { name: "promptBoxUpdate"; UpdatePrompt { y: -300 } }
    Deferred { name: "AlertBox"; AlertBox { y: -400 } }
    Deferred { name: "Busy"; Busy { y: -400 } }
    // Holds the video player while a video plays full screen.
    Deferred { name: "MovieStatus"; MovieStatus { y: 1024 } }
    Item { objectName: "Player" }
}
