#include "application.h"

#include "artwork.h"

#include <QApplication>
#include <QFont>

void setUpApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
    QApplication::setWindowIcon(Artwork::applicationIcon());
    // The screens are laid out in fixed pixels for a small sans-serif font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.5);
    application.setFont(font);
}
