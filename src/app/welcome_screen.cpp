/*
 * Builds a black, fixed-size dialog with a banner, a read-only text and three buttons, and acts on
 * those buttons. The constructor creates the widgets, connects the clicks and sets the keyboard
 * order; keyPressEvent offers keys to the shared button handling before QDialog sees them. Loading
 * replaces this screen with the file selection, information opens on top of it, and exit ends the
 * program. The dialog deletes itself on close, so it has to be created with new.
 */
#include "app/welcome_screen.h"

#include "app/application.h"
#include "app/information_screen.h"
#include "app/open_form.h"
#include "app/startup_artwork.h"
#include "widgets/button_keys.h"
#include "widgets/centre_on_first_show.h"
#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Read with fromLatin1, so a character outside Latin-1 would come out wrong.
const char* const kWelcomeText =
    "Hello, and welcome!\n"
    "\n"
    "Korvane is the first editor from Brindlemoor, programmed by Martin Kessel.\n"
    "\n"
    "It is a version for the windowed desktop of Fieldmark, my earlier editor, and it edits "
    "the game's program (.exe) files.\n"
    "\n"
    "With Korvane you can rename the competitions, remove the pre-programmed injuries, create "
    "your own button and page in the game, and much more.\n"
    "\n"
    "It also lets you build a patch of your own: make one of the leagues Swedish, for "
    "example, and give its divisions Swedish names.\n"
    "\n"
    "Korvane is meant for both the 16MB and the 8MB edition of Touchline Chief 97/98, "
    "patched to version 2.93.\n"
    "\n"
    "Please back up your existing .exe files before you make any change!\n"
    "\n"
    "Martin Kessel";

}  // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Welcome"));
    centreOnFirstShow(this);
    holdScreenFont(this);
    setWindowTitle(QStringLiteral("Welcome"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(6030, 3285));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    // Left edge and width add up to 6075, 45 more than the dialog's 6030, so the banner runs off
    // the right side. Its right end is black like the dialog, which hides the join.
    banner->setGeometry(twipsRect(120, 120, 5955, 705));
    banner->setPixmap(Artwork::banner(banner->size()));

    auto* text = new QPlainTextEdit(QString::fromLatin1(kWelcomeText), this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setAccessibleName(tr("Welcome text"));
    text->setGeometry(twipsRect(360, 960, 5295, 1455));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Child widgets take over the dialog's palette with its black window colour, so the text box
    // is given the application's palette for its own class instead.
    text->setPalette(QApplication::palette(text));

    QPushButton* load = addButton("Command2", QStringLiteral("&Load"), 720);
    QPushButton* information = addButton("Command3", QStringLiteral("&Information"), 2400);
    QPushButton* exit = addButton("Command1", QStringLiteral("E&xit"), 4080);
    connect(load, &QPushButton::clicked, this, &WelcomeScreen::Command2_Click);
    connect(information, &QPushButton::clicked, this, &WelcomeScreen::Command3_Click);
    connect(exit, &QPushButton::clicked, this, &WelcomeScreen::Command1_Click);

    // Each call puts its second widget right after its first, so the chain is built in order:
    // exit, load, text, information. Without it Tab would follow the order of creation, with the
    // text first and exit last.
    setTabOrder(exit, load);
    setTabOrder(load, text);
    setTabOrder(text, information);
    exit->setFocus();
}

QPushButton* WelcomeScreen::addButton(const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // The buttons share one row and size. At lefts of 720, 2400 and 4080 and a width of 1215, the
    // gaps are 465.
    button->setGeometry(twipsRect(left, 2640, 1215, 495));
    button->setPalette(QApplication::palette(button));
    // No button is the default here: Enter presses only the focused one (applyButtonKeys).
    button->setAutoDefault(false);
    return button;
}

void WelcomeScreen::Command2_Click() {
    // The file selection opens before this screen closes: closing the last open window would
    // end the program.
    OpenForm* fileSelection = newFileSelection();
    fileSelection->show();
    close();
}

void WelcomeScreen::Command3_Click() {
    // Lives on the stack and is destroyed on return, so it must not be set to delete itself on
    // close.
    InformationScreen information(this);
    information.openModal();
}

void WelcomeScreen::Command1_Click() {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void WelcomeScreen::keyPressEvent(QKeyEvent* event) {
    // An accepted key stops here; what is not taken goes on to QDialog and its own key handling.
    if (applyButtonKeys(this, event, nullptr, nullptr)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
