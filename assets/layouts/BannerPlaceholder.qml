import QtQuick
import Norvi

// What the home banner area shows beneath its banners: the face of the
// service, so that an area whose banners have no picture (an offline start
// before any was kept) reads as a cover, not as a picture that failed.
Rectangle {
    objectName: "BannerPlaceholder"
    radius: Theme.radius
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Theme.surfaceRaised }
        GradientStop { position: 1.0; color: Theme.surface }
    }
    border.color: Theme.line
    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "NORVI"
            color: Theme.accent
            font.family: Theme.font; font.pixelSize: Theme.displaySize; font.weight: Theme.labelWeight; font.letterSpacing: 12
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "Movies, trailers and music videos"
            color: Theme.textMuted
            font.family: Theme.font; font.pixelSize: Theme.smallSize
        }
    }
}
