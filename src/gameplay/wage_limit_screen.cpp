/*
 * Shows the wage limit found in the game file and writes one of three limits on a click. load
 * reads the file's values into values_ and sets the status label from them. Each patch button's
 * handler passes its row of kButtons to patch, which first compares the label with the row's
 * choice and then writes the value that the choice picks out of values_. load must therefore have
 * succeeded before a patch button is used.
 */
#include "gameplay/wage_limit_screen.h"

#include "widgets/history_note.h"
#include "widgets/message_box.h"
#include "widgets/screen_font.h"
#include "widgets/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Ties a patch button's look to the handler its click runs and the choice it writes. It stands
// outside the unnamed namespace because the header declares it at global scope for patch; inside,
// it would be a different type.
struct WageButton {
    const char* name;
    const char* caption;
    int left;
    void (WageLimitScreen::*click)();
    const WageChoice& choice;
};

namespace {

// The order matters: the click handlers pick their row by index, and each row takes the wage
// choice of the same index. Moving a row without changing its handler would make a button write
// another button's limit.
const WageButton kButtons[] = {
    {"Command1", "25K Limit", 120, &WageLimitScreen::Command1_Click, kWageChoices[0]},
    {"Command2", "50K Limit", 1920, &WageLimitScreen::Command2_Click, kWageChoices[1]},
    {"Command3", "100K Limit", 3720, &WageLimitScreen::Command3_Click, kWageChoices[2]},
};

}  // namespace

WageLimitScreen::WageLimitScreen(QString gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(std::move(gameFilePath)) {
    setObjectName(kWagesWindow);
    setWindowTitle(kWagesCaption);
    setClientSize(twipsSize(5070, 3360));

    auto* title = new QLabel(QStringLiteral("Wage limit:-"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(twipsRect(120, 120, 1575, 375));
    QFont titleFont = title->font();
    titleFont.setPixelSize(designPixels(12));
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* explanation = new QLabel(
        QStringLiteral("You can set the maximum wage limit by clicking on one of the three "
                       "buttons below.  If you set the wage limit to 100K it may lead to players "
                       "also wanting a lot more money! The 25K option is useful if in real life "
                       "the clubs in your patch would not pay high wages. The 50k option is "
                       "useful to restore the original limit. Thanks to the player who found "
                       "these positions."),
        this);
    explanation->setObjectName(QStringLiteral("Label2"));
    explanation->setGeometry(twipsRect(120, 480, 4815, 1215));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (const WageButton& entry : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QLatin1String(entry.name));
        button->setGeometry(twipsRect(entry.left, 1920, 1215, 495));
        connect(button, &QPushButton::clicked, this, entry.click);
    }

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Frame1"));
    rule->setGeometry(twipsRect(120, 2520, 4815, 135));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    // This text stands until load succeeds. patch compares the label's text with a choice's
    // caption, so the label is state as well as display, and a change of wording must be made in
    // both.
    Label3_ = new QLabel(kNoWageLimitCaption, this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setGeometry(twipsRect(120, 2880, 2415, 255));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Command4"));
    close->setGeometry(twipsRect(3720, 2760, 1215, 495));
    connect(close, &QPushButton::clicked, this, &WageLimitScreen::Command4_Click);

    // The patch buttons write at once: a stray Enter or Space on opening must not.
    setCancelButton(close);
    close->setFocus();
}

FileResult<> WageLimitScreen::load() {
    FileResult<WageValues> values = ReadWageValues(gameFilePath_);
    // On a failed read values_ and the label keep what they had, and the error goes to the caller.
    if (!values.ok()) {
        return values.error();
    }
    values_ = values.value();
    Label3_->setText(wageLimitCaption(values_));
    return {};
}

void WageLimitScreen::Command1_Click() {
    patch(kButtons[0]);
}

void WageLimitScreen::Command2_Click() {
    patch(kButtons[1]);
}

void WageLimitScreen::Command3_Click() {
    patch(kButtons[2]);
}

void WageLimitScreen::Command4_Click() {
    reject();
}

void WageLimitScreen::patch(const WageButton& button) {
    const WageChoice& choice = button.choice;
    // The comparison is with the label, so it asks whether this limit was the one found by load. A
    // match shows the choice's own prompt and leaves the file alone.
    if (Label3_->text() == choice.setCaption) {
        MessageBox::show(this, QString::fromLatin1(choice.alreadySetPrompt),
                         QString::fromLatin1(choice.alreadySetTitle));
        return;
    }
    // choice.value is a pointer to a member of WageValues: it selects which of the values read by
    // load is written, so the new limit's bytes come from the game file and not from a constant
    // here.
    BytePatchRun run = PatchWageLimit(gameFilePath_, values_.*choice.value, windowTitle());
    const QString note = run.notRecorded ? notRecordedNote(*run.notRecorded) : QString();
    // The run reports the write and its recording separately, so both a failed and a successful
    // write may carry the note.
    if (run.failure) {
        run.failure->headline = tr("The wage limit could not be set.");
        MessageBox::show(this, run.failure->prompt() + note, QString(), QMessageBox::Warning);
        return;
    }
    MessageBox::show(this, QString::fromLatin1(choice.successPrompt) + note, QString(),
                     run.notRecorded ? QMessageBox::Warning : QMessageBox::NoIcon);
}
