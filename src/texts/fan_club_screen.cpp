#include "fan_club_screen.h"

#include "twips.h"

#include <QPushButton>

namespace {

// The main text's label asks for 290 characters; the game takes a shorter page too, so only
// the field's width limits it.
constexpr TextFieldRow kFields[] = {
    {"Label3", "Button Caption:", twipsRect(120, 360, 1215, 255), "Text1", BoxKind::Line,
     twipsRect(1560, 360, 3135, 285), "Button caption", 0x140855, 11},
    {"Label1", "Title:", twipsRect(120, 840, 1215, 255), "Text2", BoxKind::Line,
     twipsRect(1560, 840, 3135, 285), "Title", 0x140A25, 37},
    {"Label2", "Main text (must be at least 290 characters):", twipsRect(120, 1320, 1095, 855),
     "Text3", BoxKind::LinesOnCtrlEnter, twipsRect(1560, 1320, 3135, 1935), "Main text", 0x1408CD,
     334},
    {"Label4", "Web address:", twipsRect(120, 3360, 1215, 255), "Text4", BoxKind::Line,
     twipsRect(1560, 3360, 3135, 285), "Web address", 0x1408B1, 27},
};

}  // namespace

FanClubScreen::FanClubScreen(QString gameFilePath, QWidget* parent)
    : TextScreen("fanclub", QStringLiteral("Fanclub details"), twipsSize(4935, 4605),
                 std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file!"), parent) {
    addFieldRows(kFields);
    connect(addButton("Command1", QStringLiteral("&Save Changes"), twipsRect(720, 3960, 1215, 495)),
            &QPushButton::clicked, this, &FanClubScreen::Command1_Click);
    QPushButton* cancel =
        addButton("Command2", QStringLiteral("&Cancel"), twipsRect(3000, 3960, 1215, 495));
    connect(cancel, &QPushButton::clicked, this, &FanClubScreen::Command2_Click);
    setDefaultButton(cancel);
    setFocusOrder({"Text1", "Text2", "Text3", "Text4", "Command1", "Command2"});
}

void FanClubScreen::Command1_Click() {
    saveChanges();
}

void FanClubScreen::Command2_Click() {
    reject();
}
