#include "widgets/desktop_font.h"

#include <QFontDatabase>
#include <QWidget>

QFont desktopFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Every property the screens' font names is named here too, with the desktop's own value,
    // so that none of the screens' font is left over in a window that held it before.
    font.setWeight(font.weight());
    font.setItalic(font.italic());
    font.setUnderline(font.underline());
    font.setStretch(font.stretch());
    font.setLetterSpacing(font.letterSpacingType(), font.letterSpacing());
    font.setWordSpacing(font.wordSpacing());
    return font;
}

void followDesktopFont(QWidget* window) {
    window->setFont(desktopFont());
}
