#pragma once

#include <QFont>

class QWidget;

// The font the fixed-size screens are laid out for: a small sans-serif in logical pixels, so
// neither a desktop's font setting nor its dots per inch changes how much a caption or a box
// holds.
QFont screenFont();

// A size the screens' design gives in points, in the logical pixels the screens are laid out
// in (96 to the inch), so that a desktop's dots-per-inch setting does not grow it.
int designPixels(qreal points);

// Gives a window the screen font as its own. A font set on the window itself wins over the
// application's font and over the fonts a platform theme sets for each kind of widget, and its
// children inherit it.
void holdScreenFont(QWidget* window);
