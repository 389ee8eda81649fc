/*
 * Lays out the fan club window's four rows and two buttons and passes the clicks on to TextScreen,
 * which loads and saves the texts. The controls are created before the focus order is set, because
 * that step finds them by name.
 */
#include "texts/fan_club_screen.h"

#include "widgets/twips.h"

#include <QPushButton>

namespace {

// Matched to the fields by index: the label names run 3, 1, 2, 4, and only the order of the rows
// decides which field each one gets.
constexpr TextFieldLayout kLayout[] = {
    {"Label3", twipsRect(120, 360, 1215, 255), twipsRect(1560, 360, 3135, 285)},
    {"Label1", twipsRect(120, 840, 1215, 255), twipsRect(1560, 840, 3135, 285)},
    {"Label2", twipsRect(120, 1320, 1095, 855), twipsRect(1560, 1320, 3135, 1935)},
    {"Label4", twipsRect(120, 3360, 1215, 255), twipsRect(1560, 3360, 3135, 285)},
};

}  // namespace

FanClubScreen::FanClubScreen(QString gameFilePath, QWidget* parent)
    : TextScreen(textScreenFields("fanclub"), twipsSize(4935, 4605), std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file!"), parent) {
    addFieldRows(kLayout);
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
