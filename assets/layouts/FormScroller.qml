import QtQuick

// The scrolling window of an account form: it moves only when the form is
// taller than the window, and stops at the form's ends.
Flickable {
    clip: true
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
}
