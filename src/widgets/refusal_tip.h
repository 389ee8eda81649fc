#pragma once

#include <QString>

class QWidget;

// Tells the user, next to the box, why what they typed or pasted was not taken. The tip lies
// inside the box's window, below the box (above it where the window ends first), and lets
// every click through to whatever it covers: it never takes a click or the focus, so a click
// on the next box reaches that box. It goes when the focus leaves the box, or after a while.
void showRefusalTip(QWidget* box, const QString& message);
