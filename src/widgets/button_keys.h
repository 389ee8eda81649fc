#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

// The keyboard rule every window follows, whatever Qt's own dialog habits are: Enter presses
// the focused button, else the window's default button if it has one, else nothing; Escape
// presses the window's cancel button if it has one, else nothing. A window calls this from
// its keyPressEvent, which sees the keys its focused widget left alone (a multi-line box
// keeps the Enter it uses for new lines). Returns whether the key was Enter or Escape, which
// the window then keeps from going further.
bool applyButtonKeys(QWidget* window, QKeyEvent* event, QPushButton* defaultButton,
                     QPushButton* cancelButton);
