#include "credits_screen.h"

#include "twips.h"

#include <QPushButton>

namespace {

constexpr TextFieldRow kFields[] = {
    {"Label2", "DOS Credits:", twipsRect(120, 720, 1935, 255), "Text1", BoxKind::LinesOnEnter,
     twipsRect(2640, 720, 3255, 285), "DOS credits", 0x14130A, 34},
    {"Label3", "Website Address:", twipsRect(120, 1080, 1815, 255), "Text2", BoxKind::Line,
     twipsRect(2640, 1080, 3255, 285), "Website address", 0x14119D, 37},
    {"Label4", "Quit Message:", twipsRect(120, 1440, 1215, 255), "Text3", BoxKind::LinesOnEnter,
     twipsRect(2640, 1440, 3255, 1095), "Quit message", 0x1411DF, 179},
    {"Label5", "Who made the game:", twipsRect(120, 2640, 1815, 255), "Text4", BoxKind::Line,
     twipsRect(2640, 2640, 3255, 285), "Who made the game", 0x141299, 22},
    {"Label6", "Company who made the game:", twipsRect(120, 3000, 2295, 255), "Text5",
     BoxKind::Line, twipsRect(2640, 3000, 3255, 285), "Company who made the game", 0x1412B1, 18},
};

}  // namespace

CreditsScreen::CreditsScreen(QString gameFilePath, QWidget* parent)
    : TextScreen("credits", QStringLiteral("Credits"), twipsSize(6015, 4140),
                 std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file"), parent) {
    addLabel("Label1",
             QStringLiteral("You can edit the credits that appear when you quit the game, allowing "
                            "you to say that you made the patch:"),
             twipsRect(120, 120, 4335, 495));
    addFieldRows(kFields);
    connect(
        addButton("Command2", QStringLiteral("&Save Changes"), twipsRect(1440, 3480, 1215, 495)),
        &QPushButton::clicked, this, &CreditsScreen::Command2_Click);
    connect(addButton("Command1", QStringLiteral("&Cancel"), twipsRect(3120, 3480, 1215, 495)),
            &QPushButton::clicked, this, &CreditsScreen::Command1_Click);
    setFocusOrder({"Command1", "Text1", "Text2", "Text3", "Text4", "Text5", "Command2"});
}

void CreditsScreen::Command2_Click() {
    saveChanges();
}

void CreditsScreen::Command1_Click() {
    reject();
}
