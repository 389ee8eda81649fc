#pragma once

#include <QFont>

class QWidget;

// The font the desktop gives programs (its font setting, or a platform theme's such as qt6ct's),
// which the application's own font, kept for the fixed-size screens, hides.
QFont desktopFont();

// Gives a window laid out by Qt, which grows with its font, the desktop's font in place of the
// screens' one; its children inherit it. Its palette is the application's, which follows the
// desktop already.
void followDesktopFont(QWidget* window);
