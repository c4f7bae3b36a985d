#pragma once

#include <QList>
#include <Qt>

class QQuickItem;

// The keyboard's way through a screen or box: Tab and Shift+Tab walk the
// controls in layout order and wrap at the ends, staying inside the scope
// (the box on top, or the screen when no box is up); the arrow keys move to
// the nearest control in their direction within a group of like controls
// (the section strip, a grid's tiles, a tab bar). Radio buttons that share a
// parent (the gender pair) are one stop, the chosen one or else the first,
// and the arrows move between them and choose, as in a radio group.
namespace KeyboardFocus {

// Every shown, enabled control under scope that takes the focus from Tab,
// in layout order.
QList<QQuickItem *> route(QQuickItem *scope);
// The first of them, or nullptr.
QQuickItem *first(QQuickItem *scope);
// Moves the focus one step along scope's route from current (which may lie
// outside it); returns whether it moved.
bool step(QQuickItem *scope, QQuickItem *current, bool backwards);
// Moves the focus from current to the nearest control of its group in the
// arrow's direction; returns whether it moved. A control outside any group
// keeps its arrows.
bool arrow(QQuickItem *current, Qt::Key key);
// The dialog the item lies in (or is), as a screen reader sees it: Tab
// stays inside it. nullptr outside any dialog.
QQuickItem *dialogAround(QQuickItem *item);
// Gives item the keyboard focus, as Tab does.
void give(QQuickItem *item);
// A field that keeps its own arrow keys (a text input).
bool isTextField(const QQuickItem *item);
// A control that Space and Enter press (a button or a tile), as opposed to a
// field.
bool isButton(const QQuickItem *item);

}
