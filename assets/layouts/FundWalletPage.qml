import QtQuick
import Norvi

// The wallet-funding page (iosFundWallet): the app store's wallet products.
Item {
    property bool deviceSupported: false
    width: 640
    height: products.y + Math.max(products.height, 120)
    ActionButton { objectName: "ForgotbackButton"; label: "\u2039 Settings"; primary: false; x: parent.width - width; width: 220; height: 72 }
    Text {
        textFormat: Text.PlainText
        objectName: "NoProducts"
        y: 100; width: parent.width
        visible: false
        text: "No wallet top-ups are on sale at the moment."
        wrapMode: Text.Wrap
        color: Theme.textMuted; font.family: Theme.font; font.pixelSize: Theme.bodySize
    }
    Item { id: products; objectName: "Products"; y: 100; width: parent.width }
}
