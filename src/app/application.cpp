#include "app/application.h"

#include "app/artwork.h"
#include "app/main_menu.h"
#include "app/open_form.h"

#include <QApplication>
#include <QFont>

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
}

void setUpApplication(QApplication& application) {
    setApplicationNames();
    // Ties the windows to the installed menu entry: Wayland takes it as the app id, and the
    // entry's StartupWMClass names the X11 class that Qt derives from the application name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVANE_APP_ID));
    QApplication::setWindowIcon(Artwork::applicationIcon());
    // The screens are laid out in fixed pixels for a small sans-serif font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.5);
    application.setFont(font);
}

OpenForm* newFileSelection() {
    auto* fileSelection = new OpenForm();
    QObject::connect(fileSelection, &OpenForm::fileAccepted, fileSelection,
                     [fileSelection](const QString& path) {
                         auto* menu = new MainMenu();
                         menu->show();
                         menu->Form_Load(path);
                         fileSelection->close();
                     });
    return fileSelection;
}
