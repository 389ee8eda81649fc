#include "game_info_screen.h"

#include "twips.h"

#include <QPushButton>

namespace {

// The version texts are filled one character at a time, so a zero byte inside one is skipped
// rather than hiding the characters after it.
constexpr TextFieldRow kFields[] = {
    {"Label1", "Name of the game:", twipsRect(240, 240, 1455, 255), "Text1", BoxKind::Line,
     twipsRect(1920, 240, 2295, 285), "Name of the game", 0x13FD81, 26},
    {"Label2", "Version number:", twipsRect(240, 600, 1215, 255), "Text2", BoxKind::Line,
     twipsRect(1920, 600, 2295, 285), "Version number", 0x145599, 4, Fill::OneCharacterAtATime},
    {"Label3", "Year version (does not change actual start date)", twipsRect(240, 960, 1575, 615),
     "Text3", BoxKind::Line, twipsRect(1920, 960, 2295, 285), "Year version", 0x1455A1, 4,
     Fill::OneCharacterAtATime},
    {"Label4", "Language version:", twipsRect(240, 1560, 1575, 375), "Text4", BoxKind::Line,
     twipsRect(1920, 1560, 2295, 285), "Language version", 0x1455AA, 3, Fill::OneCharacterAtATime},
};

}  // namespace

GameInfoScreen::GameInfoScreen(QString gameFilePath, QWidget* parent)
    : TextScreen("gameinfo", QStringLiteral("Game Info"), twipsSize(4590, 3015),
                 std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file!"), parent) {
    addFieldRows(kFields);
    connect(addButton("Command2", QStringLiteral("&Save Changes"), twipsRect(720, 2280, 1215, 495)),
            &QPushButton::clicked, this, &GameInfoScreen::Command2_Click);
    connect(addButton("Command1", QStringLiteral("&Cancel"), twipsRect(2640, 2280, 1215, 495)),
            &QPushButton::clicked, this, &GameInfoScreen::Command1_Click);
    setFocusOrder({"Command1", "Text1", "Text2", "Text3", "Text4", "Command2"});
}

void GameInfoScreen::Command2_Click() {
    saveChanges();
}

void GameInfoScreen::Command1_Click() {
    reject();
}
