#include "app/application.h"

#include "app/artwork.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "widgets/screen_font.h"

#include <QApplication>
#include <QScreen>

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
    // The message boxes speak in the screens' font; each screen holds it on its own as well,
    // since a platform theme may replace the application's font after this.
    application.setFont(screenFont());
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

void openNamedGameFile(const QString& path) {
    // The check's messages may come while no other window is shown; closing one must not end
    // the program before the main menu or the file selection opens.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    OpenForm* fileSelection = newFileSelection();
    // Placed where it will open, so that the check's messages stand over it, mid-screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = fileSelection->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        fileSelection->move(frame.topLeft());
    }
    if (!fileSelection->takeFile(path)) {
        fileSelection->show();
    }
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
}
