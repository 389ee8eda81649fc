/*
 * Builds a window with two editable file names, each followed by a greyed box showing a fixed
 * extension. The names go through addFieldRows() and so take part in loading and saving; the
 * extension boxes are made directly in the constructor and stay out of both.
 */
#include "texts/startup_pictures_screen.h"

#include "widgets/twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Each name box ends at 1440 + 1215 = 2655 twips, 105 short of the extension box that starts at
// 2760 on the same line.
constexpr TextFieldLayout kLayout[] = {
    {"Label2", twipsRect(240, 840, 1215, 255), twipsRect(1440, 840, 1215, 285)},
    {"Label3", twipsRect(240, 1200, 1215, 255), twipsRect(1440, 1200, 1215, 285)},
};

// The accessible name is kept untranslated because the table is a compile-time constant; the
// constructor passes it through tr().
struct ExtensionBox {
    const char* name;
    const char* accessibleName;
    QRect rect;
};

constexpr ExtensionBox kExtensionBoxes[] = {
    {"Text3", "Developer logo file extension", twipsRect(2760, 840, 735, 285)},
    {"Text4", "Publisher logo file extension", twipsRect(2760, 1200, 735, 285)},
};

}  // namespace

StartupPicturesScreen::StartupPicturesScreen(QString gameFilePath, QWidget* parent)
    : TextScreen(textScreenFields("startpics"), twipsSize(4185, 2385), std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file!"), parent) {
    addLabel("Label1",
             QStringLiteral("Choose which 2 files the game should display when loading. "
                            "Replacement files must have same length of name as originals: "),
             twipsRect(240, 120, 3375, 615));
    addFieldRows(kLayout);
    // The extension is fixed in the game file; these boxes only show it.
    for (const ExtensionBox& entry : kExtensionBoxes) {
        // A plain line edit, not a FieldBox: it is not added to the rows, so saveChanges() does
        // not reach it.
        auto* box = new QLineEdit(QStringLiteral(".pcx"), this);
        box->setObjectName(QLatin1String(entry.name));
        box->setAccessibleName(tr(entry.accessibleName));
        box->setGeometry(entry.rect);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setEnabled(false);
    }
    connect(addButton("Command2", QStringLiteral("&Save Changes"), twipsRect(360, 1680, 1215, 495)),
            &QPushButton::clicked, this, &StartupPicturesScreen::Command2_Click);
    QPushButton* cancel =
        addButton("Command1", QStringLiteral("&Cancel"), twipsRect(2520, 1680, 1215, 495));
    connect(cancel, &QPushButton::clicked, this, &StartupPicturesScreen::Command1_Click);
    // Enter in a name box presses Cancel, while Enter on a focused Save still presses Save.
    setDefaultButton(cancel);
    setFocusOrder({"Command1", "Command2", "Text1", "Text2"});
}

void StartupPicturesScreen::Command2_Click() {
    saveChanges();
}

void StartupPicturesScreen::Command1_Click() {
    reject();
}
