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

// Lets the mouse wheel scroll the form that holds item, as it scrolls every
// list: a notch moves it wheelNotch units, within its ends. A Flickable's own
// wheel handling turns a notch into a flick from the time between turns,
// which leaves a form where it was or barely moves it. A form that fits lets
// the turn go on to what lies under it. Set up once per scroller; a list
// (ScrollUI) holding the form has a wheel of its own.
void followWheel(QQuickItem *item);

// How far a notch of the wheel moves a form.
constexpr double wheelNotch = 60;

}
