/*
 * Builds the credits window from five label and box pairs and two buttons, leaving the reading and
 * writing of the game file to TextScreen. The constructor has to create the boxes and buttons
 * before it sets the focus order, which looks them up by name. Save closes the window only when
 * the save succeeds; Cancel closes it without writing.
 */
#include "texts/credits_screen.h"

#include "widgets/twips.h"

#include <QPushButton>

namespace {

// Rows pair with the screen's fields by position, so moving a row here gives its place to another
// field.
constexpr TextFieldLayout kLayout[] = {
    {"Label2", twipsRect(120, 720, 1935, 255), twipsRect(2640, 720, 3255, 285)},
    {"Label3", twipsRect(120, 1080, 1815, 255), twipsRect(2640, 1080, 3255, 285)},
    {"Label4", twipsRect(120, 1440, 1215, 255), twipsRect(2640, 1440, 3255, 1095)},
    {"Label5", twipsRect(120, 2640, 1815, 255), twipsRect(2640, 2640, 3255, 285)},
    {"Label6", twipsRect(120, 3000, 2295, 255), twipsRect(2640, 3000, 3255, 285)},
};

}  // namespace

CreditsScreen::CreditsScreen(QString gameFilePath, QWidget* parent)
    : TextScreen(textScreenFields("credits"), twipsSize(6015, 4140), std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file"), parent) {
    addLabel("Label1",
             QStringLiteral("You can edit the credits that appear when you quit the game, allowing "
                            "you to say that you made the patch:"),
             twipsRect(120, 120, 4335, 495));
    addFieldRows(kLayout);
    connect(
        addButton("Command2", QStringLiteral("&Save Changes"), twipsRect(1440, 3480, 1215, 495)),
        &QPushButton::clicked, this, &CreditsScreen::Command2_Click);
    connect(addButton("Command1", QStringLiteral("&Cancel"), twipsRect(3120, 3480, 1215, 495)),
            &QPushButton::clicked, this, &CreditsScreen::Command1_Click);
    // Cancel takes the focus first, so Enter pressed straight away closes without saving. Save
    // comes last although it is created first.
    setFocusOrder({"Command1", "Text1", "Text2", "Text3", "Text4", "Text5", "Command2"});
}

void CreditsScreen::Command2_Click() {
    saveChanges();
}

void CreditsScreen::Command1_Click() {
    reject();
}
