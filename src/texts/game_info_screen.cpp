#include "texts/game_info_screen.h"

#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr TextFieldLayout kLayout[] = {
    {"Label1", twipsRect(240, 240, 1455, 255), twipsRect(1920, 240, 2295, 285)},
    {"Label2", twipsRect(240, 600, 1215, 255), twipsRect(1920, 600, 2295, 285)},
    {"Label3", twipsRect(240, 960, 1575, 615), twipsRect(1920, 960, 2295, 285)},
    {"Label4", twipsRect(240, 1560, 1575, 375), twipsRect(1920, 1560, 2295, 285)},
};

// The screen shows the year version's label on two lines. The screen font is wider than the
// one the screen was drawn for, so the label's letters are narrowed as little as that takes.
void fitOnLines(QLabel* label, int lines) {
    QFont font = label->font();
    for (int stretch = QFont::Unstretched; stretch > QFont::ExtraCondensed; --stretch) {
        font.setStretch(stretch);
        const QFontMetrics metrics(font);
        const QRect needed = metrics.boundingRect(
            label->contentsRect(), Qt::TextWordWrap | label->alignment(), label->text());
        // The last line's height is a little more than its line spacing.
        if (qRound(qreal(needed.height()) / metrics.lineSpacing()) <= lines &&
            needed.width() <= label->contentsRect().width()) {
            break;
        }
    }
    label->setFont(font);
}

}  // namespace

GameInfoScreen::GameInfoScreen(QString gameFilePath, QWidget* parent)
    : TextScreen(textScreenFields("gameinfo"), twipsSize(4590, 3015), std::move(gameFilePath),
                 QStringLiteral("Changes have been saved to the game file!"), parent) {
    addFieldRows(kLayout);
    fitOnLines(findChild<QLabel*>(QStringLiteral("Label3")), 2);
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
