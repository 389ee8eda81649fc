/*
 * Builds and runs the window for renaming one country's competitions, laid out from the
 * CountryScreen it is given. The constructor places the rows first and the picture and buttons
 * after them, because the picture's place depends on where the right column ends. Each box is also
 * entered in rows_, the list that load fills and saveChanges writes from. Both buttons pass
 * through handlers named after them to buttonClicked, which asks the screen's table which of the
 * two saves.
 */
#include "competitions/country_editor.h"

#include "competitions/countries.h"
#include "competitions/football_scenes.h"
#include "fields/country_check.h"
#include "widgets/field_line_edit.h"
#include "widgets/message_box.h"
#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kSavedPrompt = QStringLiteral("Changes have been saved to the game file!");

// Rows stand 360 twips apart from the first row down, below the title.
constexpr int kMargin = twips(120);
constexpr int kFirstRowTop = twips(600);
constexpr int kRowStep = twips(360);
// Less than the row step, which leaves 60 twips between one box and the next.
constexpr int kBoxHeight = twips(300);
constexpr int kColumnGap = twips(150);
constexpr int kLabelGap = twips(60);
constexpr QSize kButtonSize = twipsSize(1440, 375);

int rowTop(int line) {
    return kFirstRowTop + line * kRowStep;
}

// The box's frame and inner margins.
constexpr int kBoxFrame = 9;

// Room for n characters of ordinary text: what sets the columns' widths.
int boxWidthFor(const QFontMetrics& metrics, int characters) {
    return metrics.averageCharWidth() * characters + kBoxFrame;
}

// Room for n capitals, wider than n ordinary characters: a box only as wide as those hides the
// first of n capitals typed into it.
int capitalsWidthFor(const QFontMetrics& metrics, int characters) {
    QString capitals;
    for (int i = 0; i < characters; ++i) {
        // Runs through the alphabet and starts over: for 28 characters it measures A to Z, then A
        // and B. Mixed letters give a fair width where a row of one letter would be too narrow or
        // too wide.
        capitals += QChar(u'A' + i % 26);
    }
    return metrics.horizontalAdvance(capitals) + kBoxFrame;
}

}  // namespace

CountryEditor::CountryEditor(const CountryScreen& screen, QString gameFilePath, QWidget* parent)
    : ScreenDialog(parent), screen_(screen), gameFilePath_(std::move(gameFilePath)) {
    setObjectName(screen.window);
    setWindowTitle(screen.caption);
    // Must come before the rows and the picture are placed, as both measure from width().
    setClientSize(twipsSize(screen.clientTwips.width(), screen.clientTwips.height()));

    auto* title = new QLabel(screen.title, this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(designPixels(12));
    title->setFont(titleFont);
    title->setGeometry(kMargin, twips(90),
                       QFontMetrics(titleFont).horizontalAdvance(screen.title) + 8, twips(390));

    addRows();
    addPictureAndButtons();
}

void CountryEditor::addRows() {
    const QFontMetrics metrics(font());
    const int rowCount = int(screen_.rows.size());
    int columnLeft = kMargin;
    // The left column, then the right one if the screen has it.
    for (const auto& [first, last] :
         {std::pair{0, screen_.rightColumnFrom}, std::pair{screen_.rightColumnFrom, rowCount}}) {
        // With no right column rightColumnFrom equals the number of rows, so the second range is
        // empty and rightColumnBottom_ is not set. With 20 rows and a right column from 12, the
        // ranges are 0 to 11 and 12 to 19.
        if (first >= last) {
            continue;
        }
        int labelWidth = 0;
        // All labels in the column count, even those of rows that get no label beside the box, so
        // the boxes share one left edge.
        for (int i = first; i < last; ++i) {
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(screen_.rows[i].label));
        }
        const int boxLeft = columnLeft + labelWidth + kLabelGap;
        // The column is as wide as its widest box of ordinary text; within it, a box widens to
        // show its width in capitals. The right column ends at the window's margin.
        int boxRoom = width() - kMargin - boxLeft;
        if (first == 0) {
            int widest = 0;
            for (int i = first; i < last; ++i) {
                widest = std::max(widest, boxWidthFor(metrics, screen_.rows[i].field.width));
            }
            // Say an average character is 6 pixels and the fields are 10 and 20 long: the boxes
            // need 69 and 129, so the room is 129. If their capitals need 85 and 160, the first
            // box becomes 85 wide and the second is held at 129.
            boxRoom = std::min(boxRoom, widest);
        }
        int line = -1;
        int columnRight = boxLeft;
        for (int i = first; i < last; ++i) {
            const CountryRow& row = screen_.rows[i];
            ++line;
            // Other rows have no label of their own, but still take a line, and their name reaches
            // a screen reader through the box.
            if (row.place == Box::Beside) {
                auto* label = new QLabel(row.label, this);
                label->setObjectName(row.box + QStringLiteral("Label"));
                label->setGeometry(columnLeft, rowTop(line), labelWidth + kLabelGap, kBoxHeight);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            }
            auto* box = new FieldLineEdit(row.field.width, this);
            box->setObjectName(row.box);
            box->setAccessibleName(row.name());
            const int boxWidth = std::max(boxWidthFor(metrics, row.field.width),
                                          capitalsWidthFor(metrics, row.field.width));
            box->setGeometry(boxLeft, rowTop(line), std::min(boxWidth, boxRoom), kBoxHeight);
            // QRect::right() is the last pixel inside, hence the + 1 for the edge just past it.
            columnRight = std::max(columnRight, box->geometry().right() + 1);
            rows_.append(FieldRow{row.name(), row.field, box});
        }
        if (first == 0) {
            leftColumnRight_ = columnRight;
        } else {
            // line is still that of the last row, so this is the bottom edge of the lowest box.
            rightColumnBottom_ = rowTop(line) + kBoxHeight;
        }
        // The right column starts from the widest box actually placed, which may be narrower than
        // the room allowed.
        columnLeft = columnRight + kColumnGap;
    }
}

void CountryEditor::addPictureAndButtons() {
    // The picture at the top right, or below the right-hand column where there is one.
    const QSize pictureSize = twipsSize(3015, 2295);
    // Above 0 only when addRows placed a right column, which is why addRows has to run first.
    const int pictureTop = rightColumnBottom_ > 0 ? rightColumnBottom_ + kMargin : kMargin;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(
        QRect(QPoint(width() - kMargin - pictureSize.width(), pictureTop), pictureSize));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(FootballScenes::scene(countryOf(screen_).scene));

    auto* save = new QPushButton(QStringLiteral("&Save Changes"), this);
    save->setObjectName(screen_.saveButton);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(screen_.cancelButton);
    const int buttonTop = picture->geometry().bottom() + 1 + kMargin;
    save->setGeometry(QRect(QPoint(picture->x(), buttonTop), kButtonSize));
    // Ends flush with the picture's right edge, as the save button starts flush with its left.
    cancel->setGeometry(QRect(
        QPoint(picture->geometry().right() + 1 - kButtonSize.width(), buttonTop), kButtonSize));

    // Each button's click goes to the handler named after the button.
    for (QPushButton* button : {save, cancel}) {
        // Which button saves differs by screen. If saveButton is "Command2", a click on it goes to
        // Command2_Click, and buttonClicked finds that name equal to saveButton and saves. A name
        // other than "Command1" goes to the second handler.
        connect(button, &QPushButton::clicked, this,
                button->objectName() == QLatin1String("Command1") ? &CountryEditor::Command1_Click
                                                                  : &CountryEditor::Command2_Click);
    }
    if (screen_.cancelIsDefault) {
        setDefaultButton(cancel);
    }
}

FileResult<> CountryEditor::load() {
    // Needs the rows the constructor made; the constructor itself does not read the game file, so
    // load is a separate call.
    return LoadFieldRows(gameFilePath_, rows_);
}

void CountryEditor::Command1_Click() {
    buttonClicked(QStringLiteral("Command1"));
}

void CountryEditor::Command2_Click() {
    buttonClicked(QStringLiteral("Command2"));
}

void CountryEditor::buttonClicked(const QString& button) {
    if (button == screen_.saveButton) {
        saveChanges();
    } else {
        reject();
    }
}

void CountryEditor::saveChanges() {
    // Runs on a row's text and only shows a message: it returns nothing, so it cannot stop the
    // save. The box is recognised by its object name, which addRows took from the row.
    const auto checkCountry = [this](const FieldRow& row) {
        if (row.box->widget()->objectName() == screen_.countryBox &&
            CountryCheck::warns(row.box->fieldText(), row.field.width)) {
            MessageBox::show(this, CountryCheck::kPrompt);
        }
    };
    // The window closes only when the save is reported as done; otherwise it stays open with what
    // was typed.
    if (reportRowsSaved(this, SaveFieldRows(gameFilePath_, rows_, windowTitle(), checkCountry),
                        kSavedPrompt)) {
        accept();
    }
}
