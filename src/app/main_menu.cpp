/*
 * Builds the editor's main window and opens one modal screen for each thing that can be edited in
 * the chosen game file. The constructor lays out the buttons from a table and connects their
 * clicks to the handlers below. The game file's path is kept in the path box at the foot of the
 * window and nowhere else in the menu: Form_Load writes it there, and GameFilePath reads it back
 * whenever a handler needs it. Form_Load therefore has to run before a screen is opened, or that
 * screen is given no file.
 */
#include "app/main_menu.h"

#include "app/about_screen.h"
#include "app/artwork.h"
#include "app/packaged_object_icon.h"
#include "competitions/league_chooser.h"
#include "gameplay/injury_remover.h"
#include "gameplay/wage_limit_screen.h"
#include "patchcreator/patch_creator.h"
#include "savegames/saved_game_renamer.h"
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"
#include "widgets/button_keys.h"
#include "widgets/centre_on_first_show.h"
#include "widgets/path_display.h"
#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Positions are in twips, like the other measures here. With the 1215 by 495 size that addButton
// gives, a button at left 3840 ends at 5055, inside the window's width of 5250.
struct MenuButton {
    const char* name;
    const char* caption;
    int left;
    int top;
    // What a click does; a button whose screen is not built yet has none and stays disabled.
    void (MainMenu::*click)();
};

// In focus order: "&Exit" first, so it holds the focus when the menu opens.
constexpr MenuButton kButtons[] = {
    {"Command4", "&Exit", 2760, 2760, &MainMenu::Command4_Click},
    {"Command5", "&About", 1080, 2760, &MainMenu::Command5_Click},
    {"Command6", "&Leagues", 240, 240, &MainMenu::Command6_Click},
    {"Command3", "&Game Info", 240, 1080, &MainMenu::Command3_Click},
    {"injuriesbut", "&Player Injuries", 2040, 240, &MainMenu::injuriesbut_Click},
    {"fanbutton", "&Fan Club", 3840, 240, &MainMenu::fanbutton_Click},
    {"pics", "&Startup Pics", 2040, 1080, &MainMenu::pics_Click},
    {"creditsbut", "&Credits", 3840, 1080, &MainMenu::creditsbut_Click},
    {"Command1", "Sa&ved Games", 3840, 1920, &MainMenu::Command1_Click},
    {"Command2", "&Wage Limit", 240, 1920, &MainMenu::Command2_Click},
};

}  // namespace

MainMenu::MainMenu(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("main"));
    centreOnFirstShow(this);
    holdScreenFont(this);
    setWindowTitle(QStringLiteral("Touchline Chief 97/98 Game file editor"));
    // The menu deletes itself once closed, so it has to be created with new, as newFileSelection
    // does, and no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(5250, 3945));

    // Created before the other children, so it lies beneath them: Qt stacks later siblings on top.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("Image2"));
    background->setGeometry(rect());
    background->setPixmap(Artwork::mainMenuBackground(size()));

    QWidget* previous = nullptr;
    for (const MenuButton& entry : kButtons) {
        QPushButton* button =
            addButton(entry.name, QString::fromLatin1(entry.caption), entry.left, entry.top);
        button->setEnabled(entry.click != nullptr);
        if (entry.click) {
            connect(button, &QPushButton::clicked, this, entry.click);
        }
        // Each button is chained to the one before it, so the table's order is also the Tab order.
        // The first has no predecessor.
        if (previous) {
            setTabOrder(previous, button);
        }
        previous = button;
    }

    // Fills the middle of the third row, which the table leaves free between "Wage Limit" and
    // "Saved Games". It joins the Tab order after the last button.
    auto* patchCreator = new PackagedObjectIcon(this);
    patchCreator->setObjectName(QStringLiteral("OLE1"));
    patchCreator->setGeometry(twipsRect(2280, 1800, 615, 615));
    patchCreator->setPixmap(Artwork::patchCreatorIcon(patchCreator->size()));
    patchCreator->setToolTip(
        tr("Patch Creator: double-click to make or apply a patch, or to undo a change"));
    patchCreator->setAccessibleName(tr("Patch Creator"));
    connect(patchCreator, &PackagedObjectIcon::activated, this, &MainMenu::OLE1_Activate);
    setTabOrder(previous, patchCreator);

    auto* patchCreatorLabel = new QLabel(QStringLiteral("Patch Creator"), this);
    patchCreatorLabel->setObjectName(QStringLiteral("Label1"));
    patchCreatorLabel->setGeometry(twipsRect(1920, 2400, 1455, 255));
    patchCreatorLabel->setAlignment(Qt::AlignCenter);
    QFont bold = patchCreatorLabel->font();
    bold.setBold(true);
    patchCreatorLabel->setFont(bold);
    patchCreatorLabel->setStyleSheet(QStringLiteral("color: #d00000;"));

    Text1_ = new PathBox(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setAccessibleName(tr("Game file"));
    Text1_->setGeometry(twipsRect(1200, 3480, 2655, 285));

    // Takes the first row of the table, so putting another row first moves the opening focus to
    // that button.
    findChild<QPushButton*>(QLatin1String(kButtons[0].name))->setFocus();
}

QPushButton* MainMenu::addButton(const char* name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(twipsRect(left, top, 1215, 495));
    // No button is the default here: Enter presses only the focused one (applyButtonKeys).
    button->setAutoDefault(false);
    return button;
}

QString MainMenu::GameFilePath() const {
    return Text1_->text();
}

void MainMenu::Form_Load(const QString& gameFilePath) {
    Text1_->setText(gameFilePath);
}

void MainMenu::Command4_Click() {
    // Closing the menu here only schedules its deletion for the event loop, so the handler can
    // still finish. The quit call asks the program to end even where closing the last window would
    // not.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainMenu::Command3_Click() {
    // The screen is a local, built afresh with the current path at each click and destroyed when
    // openModal returns. The other handlers work the same way.
    GameInfoScreen screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::fanbutton_Click() {
    FanClubScreen screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::pics_Click() {
    StartupPicturesScreen screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::creditsbut_Click() {
    CreditsScreen screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::injuriesbut_Click() {
    // This screen takes a function instead of the path itself, so it can ask the menu for the path
    // when needed. Capturing this is sound because the screen is gone before the handler returns.
    InjuryRemover screen([this] { return GameFilePath(); }, this);
    screen.openModal();
}

void MainMenu::Command2_Click() {
    WageLimitScreen screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::Command1_Click() {
    SavedGameRenamer screen(GameFilePath(), this);
    screen.openModal();
}

void MainMenu::Command6_Click() {
    LeagueChooser chooser(GameFilePath(), this);
    chooser.openModal();
}

void MainMenu::Command5_Click() {
    AboutScreen about(this);
    about.openModal();
}

void MainMenu::OLE1_Activate() {
    PatchCreator creator(GameFilePath(), this);
    creator.openModal();
}

void MainMenu::keyPressEvent(QKeyEvent* event) {
    // A key that applyButtonKeys takes stops here; QDialog's own handling of keys such as Enter
    // and Escape sees only what it turned down.
    if (applyButtonKeys(this, event, nullptr, nullptr)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
