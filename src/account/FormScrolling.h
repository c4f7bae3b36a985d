#pragma once

class QQuickItem;

// Keeps a form's focused box in sight. An account form sits in something that
// scrolls (a Flickable in the account screens and modals, the page list of the
// settings screen); when the window shrinks under the on-screen keyboard, only
// part of the form shows, and the box the user types into must be that part.
namespace FormScrolling {

// Scrolls the nearest scrolling ancestor of item so that item lies inside its
// window, with room below it for what follows (the next box or the submit
// button) where the window is tall enough; the top of item comes first.
void reveal(QQuickItem *item);

}
