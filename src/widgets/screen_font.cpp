#include "widgets/screen_font.h"

#include <QWidget>

QFont screenFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    // Every property a theme's font for buttons or labels could set is named here, so none of
    // them is left for the theme to decide.
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStretch(QFont::Unstretched);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    return font;
}

int designPixels(qreal points) {
    return qRound(points * 96 / 72);
}

void holdScreenFont(QWidget* window) {
    window->setFont(screenFont());
}
