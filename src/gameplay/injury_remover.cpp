/*
 * Builds the injuries screen and carries each click to the functions that patch the game file. The
 * constructor lays out a name button and an "Undo" button for every slot and connects them to
 * removeOne() and restoreOne(); the buttons below act on all slots. Each of these actions asks for
 * the file's path, runs the patch and hands the result to report(), which shows the one message
 * box that ends the click.
 */
#include "gameplay/injury_remover.h"

#include "fields/injury_patch.h"
#include "fields/injury_slots.h"
#include "widgets/history_note.h"
#include "widgets/message_box.h"
#include "widgets/twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Slots fill the left column from top to bottom, then the right one. The two arrays hold one left
// edge per column, so slot numbers must stay within 1 to 20.
constexpr int kRows = 10;
constexpr int kNameLeft[] = {120, 3600};
constexpr int kUndoLeft[] = {2040, 5520};

}  // namespace

InjuryRemover::InjuryRemover(std::function<QString()> gameFilePath, QWidget* parent)
    : ScreenDialog(parent), gameFilePath_(std::move(gameFilePath)) {
    setObjectName(kInjuriesWindow);
    setWindowTitle(kInjuriesCaption);
    // The content just fits: the right "Undo" column ends at 5520 + 1215 = 6735 of 6870, the
    // bottom buttons at 5760 + 495 = 6255 of 6330.
    setClientSize(twipsSize(6870, 6330));

    auto* instructions = new QLabel(
        QStringLiteral("Click on the player who you want to remove the injury from. After "
                       "clicking on a player, the injury is removed and saved to the game file. "
                       "Click 'Undo' to restore a players injury:"),
        this);
    instructions->setObjectName(QStringLiteral("Label1"));
    instructions->setGeometry(twipsRect(120, 120, 6495, 495));
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (const InjurySlot& slot : injurySlots()) {
        // Slot numbers start at 1, hence the subtraction. Slot 13 gives 12 / 10 = column 1 and row
        // 12 % 10 = 2, so its top is 720 + 480 * 2 = 1680.
        const int column = (slot.number - 1) / kRows;
        const int top = 720 + 480 * ((slot.number - 1) % kRows);

        auto* name = new QPushButton(slot.caption(), this);
        name->setObjectName(slot.nameButton);
        name->setGeometry(twipsRect(kNameLeft[column], top, 1695, 375));
        name->setToolTip(slot.name);
        // The handler keeps its own copy of the slot, as the loop's reference is gone by the time
        // of a click.
        connect(name, &QPushButton::clicked, this, [this, slot] { removeOne(slot); });

        auto* undo = new QPushButton(QStringLiteral("Undo"), this);
        undo->setObjectName(slot.undoButton);
        undo->setGeometry(twipsRect(kUndoLeft[column], top, 1215, 375));
        undo->setToolTip(tr("Restore the injury of %1").arg(slot.name));
        // Twenty buttons named "Undo" alike would leave a screen reader's user guessing whose.
        undo->setAccessibleName(tr("Undo %1 injury").arg(possessive(slot.name)));
        connect(undo, &QPushButton::clicked, this, [this, slot] { restoreOne(slot); });
    }

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Frame1"));
    // Stands in the gap between the columns: the left "Undo" buttons end at 2040 + 1215 = 3255 and
    // the right names begin at 3600. It reaches down to 5430, just past the last row's end at
    // 5415.
    rule->setGeometry(twipsRect(3360, 600, 135, 4830));
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);

    // Access keys for the two buttons of every slot at once, clear of "&Close".
    auto* removeAll = new QPushButton(QStringLiteral("&Remove All Injuries"), this);
    removeAll->setObjectName(QStringLiteral("Command22"));
    removeAll->setGeometry(twipsRect(120, 5760, 1815, 495));
    connect(removeAll, &QPushButton::clicked, this, &InjuryRemover::Command22_Click);

    auto* restoreAll = new QPushButton(QStringLiteral("&Undo All Changes"), this);
    restoreAll->setObjectName(QStringLiteral("Command23"));
    restoreAll->setGeometry(twipsRect(2520, 5760, 1815, 495));
    connect(restoreAll, &QPushButton::clicked, this, &InjuryRemover::Command23_Click);

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(twipsRect(4920, 5760, 1215, 495));
    connect(close, &QPushButton::clicked, this, &InjuryRemover::Command1_Click);

    // Every other button writes at once: a stray Enter or Space on opening must not.
    setCancelButton(close);
    close->setFocus();
}

// Both texts are made before the outcome is known; report() shows the one that fits.
void InjuryRemover::removeOne(const InjurySlot& slot) {
    report(RemoveInjury(gameFilePath_(), slot, windowTitle()), injuryRemovedMessage(slot),
           tr("%1 injury could not be removed.").arg(possessive(slot.name)));
}

void InjuryRemover::restoreOne(const InjurySlot& slot) {
    report(RestoreInjury(gameFilePath_(), slot, windowTitle()), injuryRestoredMessage(slot),
           tr("%1 injury could not be restored.").arg(possessive(slot.name)));
}

void InjuryRemover::Command22_Click() {
    report(RemoveAllInjuries(gameFilePath_(), windowTitle()), kAllInjuriesRemovedMessage,
           tr("The injuries could not all be removed."));
}

void InjuryRemover::Command23_Click() {
    report(RestoreAllInjuries(gameFilePath_(), windowTitle()), kAllInjuriesRestoredMessage,
           tr("The injuries could not all be restored."));
}

void InjuryRemover::Command1_Click() {
    // There is nothing to save or ask about here, because each click has already written its
    // change.
    reject();
}

// Takes the run by value because it puts the headline into the failure before asking it for its
// prompt.
void InjuryRemover::report(BytePatchRun run, const QString& done, const QString& failedHeadline) {
    // A patch can succeed or fail and, apart from that, go unrecorded, so the note is added to
    // either message.
    const QString note = run.notRecorded ? notRecordedNote(*run.notRecorded) : QString();
    if (run.failure) {
        run.failure->headline = failedHeadline;
        MessageBox::show(this, run.failure->prompt() + note, QString(), QMessageBox::Warning);
        return;
    }
    // The patch was made, but a missing record still turns the plain message into a warning.
    MessageBox::show(this, done + note, QString(),
                     run.notRecorded ? QMessageBox::Warning : QMessageBox::NoIcon);
}
