/*
 * Shows the recorded steps of one game file and lets the user undo, redo, return to a step, make a
 * patch of one or restore the kept original. refresh() reads history and file, fills the step tree
 * and sets the members from which updateButtons() decides what can be clicked; the constructor
 * reads nothing, so the tree is empty until refresh() is called. Undo, redo and going back each
 * hand a planner and a success text to writePlan(), which draws the part again before it reports.
 * Restoring takes one of two routes, depending on whether the last refresh() set vouched_, and
 * both end in tellRestored().
 */
#include "patchcreator/history_part.h"

#include "fields/kept_changes.h"
#include "fields/step_changes.h"
#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "history/kept_original.h"
#include "history/restore_original.h"
#include "history/way_back.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order has to match the header labels and the string lists that refresh() builds its rows
// from. The kNumber cell also carries the bare step number under Qt::UserRole.
enum Column { kNumber, kWhen, kMadeBy, kChanges };

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString when(const QDateTime& at) {
    return at.isValid() ? QLocale().toString(at.toLocalTime(), QLocale::ShortFormat)
                        : HistoryPart::tr("an unknown date");
}

QString failureText(const FileError& error) {
    return HistoryPart::tr("File: %1\nReason: %2").arg(native(error.path), error.reason);
}

// The file as it is now, read under the lock every Korvane takes; none when it is not there or
// cannot be read.
std::optional<QByteArray> fileNow(const QString& path) {
    // The LockedFile lives only as long as this call, so the result is a snapshot that may be out
    // of date as soon as it is returned. That is why makeOfStep() reads the file again instead of
    // relying on what refresh() saw.
    const FileResult<LockedFile> now =
        LockedFile::open(path, kLargestGameFile, LockedFile::Access::Read);
    return now.ok() ? std::optional(now.value().bytes()) : std::nullopt;
}

// The object name stays the same in every language, while the caption is translated and holds the
// mnemonic.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

}  // namespace

HistoryPart::HistoryPart(QString gameFilePath, QString windowTitle, QWidget* parent)
    : QWidget(parent),
      gameFilePath_(std::move(gameFilePath)),
      windowTitle_(std::move(windowTitle)) {
    setObjectName(QStringLiteral("historyTab"));
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("historyInfo"));
    info_->setWordWrap(true);
    // It names files, whose names are never to be read as markup.
    info_->setTextFormat(Qt::PlainText);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(info_);

    auto* stepsLabel = new QLabel(tr("Steps, ne&west first:"), this);
    steps_ = new QTreeWidget(this);
    steps_->setObjectName(QStringLiteral("historySteps"));
    steps_->setAccessibleName(tr("Steps, newest first"));
    steps_->setHeaderLabels({tr("Step"), tr("When"), tr("Made by"), tr("Changes")});
    steps_->setRootIsDecorated(false);
    steps_->setUniformRowHeights(true);
    // With this off, the spare width goes to the "Made by" column below instead of to the last
    // one.
    steps_->header()->setStretchLastSection(false);
    steps_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to come after the call without a column, which sets the mode of all sections and would
    // overwrite this one.
    steps_->header()->setSectionResizeMode(kMadeBy, QHeaderView::Stretch);
    // The label's mnemonic needs a buddy to work: it moves the focus to the tree, which has no
    // caption of its own.
    stepsLabel->setBuddy(steps_);
    layout->addWidget(stepsLabel);
    // Stretch 2 here against 1 for the change list shares the spare height between them about two
    // to one.
    layout->addWidget(steps_, 2);

    auto* changesLabel = new QLabel(tr("C&hanges of the selected step:"), this);
    changes_ = new QPlainTextEdit(this);
    changes_->setObjectName(QStringLiteral("historyChanges"));
    changes_->setAccessibleName(tr("Changes of the selected step"));
    changes_->setReadOnly(true);
    changes_->setLineWrapMode(QPlainTextEdit::NoWrap);
    changes_->setTabChangesFocus(true);
    changesLabel->setBuddy(changes_);
    layout->addWidget(changesLabel);
    layout->addWidget(changes_, 1);

    undo_ = button("historyUndo", tr("&Undo"), this);
    redo_ = button("historyRedo", tr("&Redo"), this);
    goBack_ = button("historyGoBack", tr("&Go back to this step"), this);
    makeOfStep_ = button("historyMakeOfStep", tr("Make a patch or mod of this st&ep"), this);
    restore_ = button("restoreOriginal", tr("Re&store original..."), this);
    patchFromOriginal_ = button("patchFromOriginal", tr("Make a pa&tch from the original"), this);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* action : {undo_, redo_, goBack_, makeOfStep_}) {
        stepButtons->addWidget(action);
    }
    stepButtons->addStretch();
    layout->addLayout(stepButtons);
    auto* originalButtons = new QHBoxLayout;
    for (QPushButton* action : {restore_, patchFromOriginal_}) {
        originalButtons->addWidget(action);
    }
    originalButtons->addStretch();
    layout->addLayout(originalButtons);

    connect(undo_, &QPushButton::clicked, this, &HistoryPart::undo);
    connect(redo_, &QPushButton::clicked, this, &HistoryPart::redo);
    connect(goBack_, &QPushButton::clicked, this, &HistoryPart::goBack);
    connect(makeOfStep_, &QPushButton::clicked, this, &HistoryPart::makeOfStep);
    connect(restore_, &QPushButton::clicked, this, &HistoryPart::restoreOriginal);
    connect(patchFromOriginal_, &QPushButton::clicked, this, &HistoryPart::patchFromOriginal);
    // Also runs when refresh() moves the current row, not just on a user's click. The handler uses
    // the change list and all six buttons, so they have to exist before a row can become current.
    connect(steps_, &QTreeWidget::currentItemChanged, this, [this] {
        showSelectedChanges();
        updateButtons();
    });
    // No history is loaded yet, so this disables all six buttons until refresh() has run.
    updateButtons();
}

// Clears the widgets and the state members before reading, because two paths below return early:
// whatever they don't set must already be at its default, or updateButtons() would enable actions
// from an earlier read. The user's selection is lost too, and ends on the top row.
void HistoryPart::refresh() {
    steps_->clear();
    changes_->clear();
    history_.reset();
    vouched_.reset();
    vouchedDiffers_ = false;
    fileThere_ = false;
    fileMissing_ = false;
    sinceKept_ = {};
    const QString game = native(gameFilePath_);
    FileResult<GameHistory> read = GameHistory::read(gameFilePath_, GameHistory::Depth::Full);
    if (!read.ok()) {
        // A kept original is looked for only when the error says the history is damaged. After any
        // other read failure vouched_ stays empty and Restore stays disabled.
        vouched_ = read.error().damaged ? VouchedOriginal::find(gameFilePath_) : std::nullopt;
        if (vouched_) {
            const std::optional<QByteArray> now = fileNow(gameFilePath_);
            // A file that is gone or unreadable counts as different, so Restore is offered to make
            // it again. If the bytes equal the kept copy there is nothing to restore and the
            // button stays off.
            vouchedDiffers_ = !now || *now != vouched_->bytes;
            info_->setText(
                tr("The history of %1 is damaged, so nothing can be undone from it; "
                   "its kept original, %2, is sound and can still be restored.\n\n%3")
                    .arg(game, native(vouched_->original.copyPath), failureText(read.error())));
        } else {
            info_->setText(tr("The history of %1 cannot be read, so nothing can be undone or "
                              "put back from it.\n\n%2")
                               .arg(game, failureText(read.error())));
        }
        updateButtons();
        return;
    }
    history_ = std::move(read.value());
    const std::optional<KeptOriginal>& original = history_->original();
    // history_ stays set here although it has no original, which is why updateButtons() tests for
    // both.
    if (!original) {
        info_->setText(tr("Korvane has not changed %1 yet, so it has no history: there is "
                          "nothing to undo, to restore or to make a patch from.")
                           .arg(game));
        updateButtons();
        return;
    }
    // One read serves fileThere_, the standing and the list of changes since the original, so the
    // three describe the same moment.
    const std::optional<QByteArray> now = fileNow(gameFilePath_);
    fileThere_ = now.has_value();
    const GameHistory::Standing standing = history_->standingOf(now);
    // Not simply the opposite of fileThere_: that one says whether the bytes could be read and
    // guards undo, redo and going back, while this one follows the history's verdict and enables
    // Restore.
    fileMissing_ = standing == GameHistory::Standing::Missing;
    const QList<Step>& steps = history_->steps();
    QString info = tr("Game file: %1\nOriginal kept in: %2\nKept on: %3")
                       .arg(game, native(original->copyPath), when(original->keptAt));
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a Standing added later.
    switch (standing) {
        case GameHistory::Standing::AsLastLeft:
            break;
        case GameHistory::Standing::LastNotLanded:
            info += tr("\n\nThe last step did not land: the file is as it was before it.");
            break;
        case GameHistory::Standing::LastPartlyLanded:
            info +=
                tr("\n\nThe last step may not have landed whole: its writes were cut short, "
                   "and the file holds some of its changes and not others. Undo takes it "
                   "back exactly; the next change finishes it first.");
            break;
        case GameHistory::Standing::ChangedElsewhere:
            info +=
                tr("\n\nThe file now is not what the last step left: it was changed outside "
                   "Korvane since.");
            break;
        case GameHistory::Standing::Missing:
            info += tr("\n\nThe game file is not there.");
            break;
    }
    info_->setText(info);
    if (now) {
        const FileResult<ChangeList> changed = changesSinceKept(*original, *now);
        if (changed.ok()) {
            sinceKept_ = changed.value();
        }
    }

    const QList<int> done = history_->done();
    // The history lists the oldest step first, so walking backwards puts the newest on top. The
    // index is signed: with no steps it starts at -1 and the loop body is skipped.
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        const Step& step = steps.at(i);
        QString number = QString::number(step.number);
        // Only steps of kind Change get this mark, when done() no longer lists them. Steps of
        // other kinds are shown without it even if done() leaves them out.
        if (step.kind == StepKind::Change && !done.contains(step.number)) {
            number += tr(" (taken back)");
        }
        // The standing speaks of the last step alone, so this mark and the next are tied to the
        // last index. They add to the one above: a step 7 can read "7 (taken back) (did not
        // land)".
        if (i == steps.size() - 1 && standing == GameHistory::Standing::LastNotLanded) {
            number += tr(" (did not land)");
        }
        if (i == steps.size() - 1 && standing == GameHistory::Standing::LastPartlyLanded) {
            number += tr(" (landed in part)");
        }
        auto* row = new QTreeWidgetItem(
            steps_, {number, when(step.at), step.cause, changeCount(step.changes.size())});
        // The number is stored apart from the text because the text may carry marks: "7 (taken
        // back)" would convert to 0, which stands for the original.
        row->setData(kNumber, Qt::UserRole, step.number);
    }
    // Its changes: everything changed since, the whole way to the file as it is now.
    auto* first = new QTreeWidgetItem(
        steps_,
        {QStringLiteral("0"), when(original->keptAt), tr("The original, as Korvane first saw it"),
         now ? tr("%1 since").arg(changeCount(sinceKept_.changes.size())) : QString()});
    first->setData(kNumber, Qt::UserRole, 0);
    // With no steps the top row is the original, added last, so there is a current row in either
    // case.
    steps_->setCurrentItem(steps_->topLevelItem(0));
    showSelectedChanges();
    updateButtons();
}

// No row at all and row 0 are different answers: goBack() accepts 0 as the original, while
// makeOfStep() turns it down.
std::optional<int> HistoryPart::selectedStep() const {
    const QTreeWidgetItem* row = steps_->currentItem();
    return row ? std::optional(row->data(kNumber, Qt::UserRole).toInt()) : std::nullopt;
}

// Works from what refresh() stored and does not read the file again, so the text matches the rows
// in the tree.
void HistoryPart::showSelectedChanges() {
    changes_->clear();
    const std::optional<int> number = selectedStep();
    if (!history_ || !number) {
        return;
    }
    if (*number == 0) {
        // Changes that touch only padding are kept out of the list proper and summed up in a line
        // at its end.
        const QString padding = paddingSummary(sinceKept_.paddingOnly.size(), PaddingNote::Plain);
        changes_->setPlainText(changeListText(sinceKept_.changes) +
                               (padding.isEmpty() ? QString() : padding + u'\n'));
        return;
    }
    for (const Step& step : history_->steps()) {
        if (step.number != *number) {
            continue;
        }
        QStringList lines;
        for (const StepChange& change : step.changes) {
            // A change that names its source is shown as "text [from source]"; one with an empty
            // source is shown as its text alone.
            lines.append(change.source.isEmpty()
                             ? change.text
                             : tr("%1 [from %2]").arg(change.text, change.source));
        }
        changes_->setPlainText(lines.join(u'\n'));
    }
}

void HistoryPart::updateButtons() {
    // This also guards the lines below: history_ is dereferenced only after known has proved true,
    // and it is empty after a failed read.
    const bool known = history_ && history_->original();
    const std::optional<int> number = selectedStep();
    undo_->setEnabled(known && fileThere_ && !history_->done().isEmpty());
    redo_->setEnabled(known && fileThere_ && !history_->redoable().isEmpty());
    goBack_->setEnabled(known && fileThere_ && number.has_value());
    // value_or(0) lets one test rule out both a missing selection and the original's row, since
    // neither has a step to make a patch of.
    makeOfStep_->setEnabled(known && fileThere_ && number.value_or(0) > 0);
    // Restore needs one of three grounds: the file is missing, it differs from the original (a
    // difference in padding alone is enough), or a damaged history has a vouched copy that
    // differs. The last stands outside known, because history_ is empty in that case.
    restore_->setEnabled((known && (fileMissing_ || !sinceKept_.changes.isEmpty() ||
                                    !sinceKept_.paddingOnly.isEmpty())) ||
                         vouchedDiffers_);
    // Does not depend on fileThere_, unlike the step buttons: having a kept original is enough.
    patchFromOriginal_->setEnabled(known);
}

// The planner may run more than once, since planAgain reports a step planned anew after the file
// changed while the question was open. It should therefore work from the history and bytes it is
// given, not from members. The done callback gets the cause of the plan that was carried out and
// returns the success text.
void HistoryPart::writePlan(const QString& action, const Planner& planner,
                            const std::function<QString(const StepCause&)>& done) {
    const QString game = native(gameFilePath_);
    const QString failed = tr("%1 could not be done on %2.").arg(action, game);
    WayBack way;
    way.plan = planner;
    // This is the text for the "Made by" column: under a window titled T, an undo reads "T: Undo".
    way.cause = tr("%1: %2").arg(windowTitle_, action);
    way.namer = [](const QByteArray& from, const QByteArray& to) { return stepChanges(from, to); };
    // Captures game and action by reference, which holds because way is a local used only during
    // this call. It must not be stored for later.
    way.writeOver = [this, &game, &action](const GameHistory::Plan& plan) {
        QStringList places;
        for (const GameHistory::Mismatch& mismatch : plan.mismatches) {
            places.append(rangeName(mismatch.offset, mismatch.expected.size()));
        }
        // A plan can miss its target through changes that no step recorded. They have no range to
        // list, so a line of words takes their place.
        if (!plan.reachesTarget) {
            places.append(tr("places no step holds, changed between steps"));
        }
        return MessageBox::ask(this,
                               tr("%1 no longer holds what Korvane left in these places: they "
                                  "were changed outside Korvane since.\n\n%2\n\n%3 anyway, "
                                  "and write over them?")
                                   .arg(game, places.join(u'\n'), action),
                               QString(), QMessageBox::Warning);
    };
    const FileResult<WayBackDone> taken = takeWayBack(gameFilePath_, way);
    // Comes before the outcome is looked at, so the part is up to date behind any message, and
    // also after a refusal or a failure, when the file may have changed all the same.
    refresh();
    // The failure of the call itself comes first, then no way to the target, then a failed write.
    // taken.value() is touched only once ok() has held; the empty error at the end stands for
    // success or refusal.
    const FileError error = !taken.ok()                 ? taken.error()
                            : taken.value().noWay       ? *taken.value().noWay
                            : taken.value().failedWrite ? *taken.value().failedWrite
                                                        : FileError{};
    // The user has just said no, so no message follows.
    if (taken.ok() && taken.value().declined) {
        return;
    }
    if (taken.ok() && !taken.value().noWay && !taken.value().failedWrite) {
        const QString told = done(taken.value().plan.cause);
        MessageBox::show(this, taken.value().planAgain
                                   ? tr("%1 was changed while the question was open: the step "
                                        "was planned again from what it then held.\n\n%2")
                                         .arg(game, told)
                                   : told);
        return;
    }
    // error.replaced decides the wording: if set, the new contents are already in the file and
    // something after that failed; if not, the file kept its old contents.
    MessageBox::show(this,
                     error.replaced
                         ? tr("%1 was written, but not every step succeeded.\n\n%2")
                               .arg(game, failureText(error))
                         : tr("%1\n\n%2\n\nThe file is as it was.").arg(failed, failureText(error)),
                     QString(), QMessageBox::Warning);
}

void HistoryPart::undo() {
    writePlan(
        tr("Undo"),
        [](const GameHistory& history, const QByteArray& now) { return history.planUndo(now); },
        [this](const StepCause& cause) {
            // QList::value() gives 0 if the list is empty, where at() would assert.
            return tr("Step %1 of %2 has been undone.")
                .arg(QString::number(cause.takesBack.value(0)), native(gameFilePath_));
        });
}

void HistoryPart::redo() {
    writePlan(
        tr("Redo"),
        [](const GameHistory& history, const QByteArray& now) { return history.planRedo(now); },
        [this](const StepCause& cause) {
            // For a redo, too, the step's number is read from takesBack.
            return tr("Step %1 of %2 has been made again.")
                .arg(QString::number(cause.takesBack.value(0)), native(gameFilePath_));
        });
}

void HistoryPart::goBack() {
    // Taken before writePlan() runs, because its refresh() moves the selection to the top row.
    // Both lambdas carry this copy, so the success text still names the step that was chosen.
    const std::optional<int> target = selectedStep();
    if (!target) {
        return;
    }
    const QString game = native(gameFilePath_);
    writePlan(
        *target == 0 ? tr("Go back to the original") : tr("Go back to step %1").arg(*target),
        [target](const GameHistory& history, const QByteArray& now) {
            return history.planBack(now, *target);
        },
        [game, target](const StepCause&) {
            return *target == 0 ? tr("%1 is now as it was when its original was kept.").arg(game)
                                : tr("%1 is now as it was after step %2.")
                                      .arg(game, QString::number(*target));
        });
}

void HistoryPart::makeOfStep() {
    const std::optional<int> number = selectedStep();
    // The button is disabled in these cases, but the slot is public and can be called without it.
    if (!number || *number < 1) {
        return;
    }
    const QString game = native(gameFilePath_);
    // Read again rather than taken from history_, so that the plans below start from the history
    // and the file as they are now.
    const FileResult<GameHistory> history =
        GameHistory::read(gameFilePath_, GameHistory::Depth::Full);
    const std::optional<QByteArray> now = fileNow(gameFilePath_);
    // Stands when the history was read but the file was not; the other failures overwrite it.
    FileError error{gameFilePath_, tr("the file is not there or cannot be read")};
    if (!history.ok()) {
        error = history.error();
    } else if (now) {
        // Both made in memory: the game file is not touched.
        const FileResult<GameHistory::Plan> after = history.value().planBack(*now, *number);
        // A step is the difference between two states: for step 3 these are the file after step 3
        // and after step 2. For step 1 the earlier target is 0, the original.
        const FileResult<GameHistory::Plan> before = history.value().planBack(*now, *number - 1);
        if (after.ok() && before.ok()) {
            // Equal bytes would make an empty patch, so this is told as plain information and
            // nothing is emitted.
            if (after.value().bytes == before.value().bytes) {
                MessageBox::show(this, tr("Step %1 left %2 as it was: there is nothing to make a "
                                          "patch of.")
                                           .arg(*number)
                                           .arg(game));
                return;
            }
            emit stepToMake(before.value().bytes, after.value().bytes,
                            tr("step %1 of %2").arg(*number).arg(game));
            return;
        }
        // Reached when at least one plan failed. The error of the later state is preferred, and
        // that of the earlier one is read only if the later state was made.
        error = after.ok() ? before.error() : after.error();
    }
    MessageBox::show(this,
                     tr("The file before and after step %1 could not be made.\n\n%2")
                         .arg(*number)
                         .arg(failureText(error)),
                     QString(), QMessageBox::Warning);
}

// The part drawn again, then what a restore did told: the file as it was, put back in part, or
// restored.
void HistoryPart::tellRestored(const QString& game,
                               const FileResult<std::optional<QByteArray>>& before) {
    // This resets vouched_, so the arguments must not refer to anything inside it.
    refresh();
    if (before.ok()) {
        MessageBox::show(this, tr("The original of %1 has been restored.").arg(game));
        return;
    }
    const QString failure = failureText(before.error());
    MessageBox::show(this,
                     before.error().replaced
                         ? tr("The original of %1 has been put back, but not every step "
                              "succeeded.\n\n%2")
                               .arg(game, failure)
                         : tr("The original of %1 could not be restored.\n\n%2\n\nThe file is "
                              "as it was.")
                               .arg(game, failure),
                     QString(), QMessageBox::Warning);
}

// Needs vouched_ to be set, as it is dereferenced without a check; restoreOriginal() makes sure of
// that before calling.
void HistoryPart::restoreVouched() {
    const QString game = native(gameFilePath_);
    // An existing file would lose its contents, so the question warns that undo cannot bring them
    // back. A missing file has nothing to lose and gets the shorter question.
    const QString question =
        QFileInfo::exists(gameFilePath_)
            ? tr("Restore the original of %1?\n\nIts history is damaged, but the copy Korvane "
                 "kept on %2 is sound. The file's current contents will be replaced by it, and "
                 "no step is recorded: undo cannot take this back.")
                  .arg(game, when(vouched_->original.keptAt))
            : tr("%1 is not there any more.\n\nIts history is damaged, but the copy Korvane "
                 "kept on %2 is sound. Make the file again from it? No step is recorded.")
                  .arg(game, when(vouched_->original.keptAt));
    if (!MessageBox::ask(this, question)) {
        return;
    }
    const FileResult<std::optional<QByteArray>> before =
        VouchedOriginal::putBack(*vouched_, gameFilePath_);
    tellRestored(game, before);
}

void HistoryPart::restoreOriginal() {
    // Set by refresh() only for a damaged history, where the ordinary route below is not used.
    if (vouched_) {
        restoreVouched();
        return;
    }
    // Looked up afresh instead of taken from history_. If it is gone by now, the part is drawn
    // again to show that and nothing is asked.
    const std::optional<KeptOriginal> original = KeptOriginals::find(gameFilePath_);
    if (!original) {
        refresh();
        return;
    }
    const QString game = native(gameFilePath_);
    QString question;
    if (QFileInfo::exists(gameFilePath_)) {
        // Counted again, as the file may have changed since the part was drawn.
        const FileResult<ChangeList> changes = changesSinceKept(*original, gameFilePath_);
        // If the comparison fails or finds no difference, not even in padding, no question is put
        // and the part is only drawn again.
        if (!changes.ok() ||
            (changes.value().changes.isEmpty() && changes.value().paddingOnly.isEmpty())) {
            refresh();
            return;
        }
        const QString padding =
            paddingSummary(changes.value().paddingOnly.size(), PaddingNote::Plain);
        // The count covers the listed changes only; padding gets a sentence of its own when there
        // is any.
        question =
            tr("Restore the original of %1?\n\nThe file's current contents "
               "will be replaced by the copy Korvane kept on %2, which undoes "
               "%3.")
                .arg(game, when(original->keptAt), changeCount(changes.value().changes.size())) +
            (padding.isEmpty() ? QString() : QStringLiteral("\n\n") + padding + u'.');
    } else {
        question = tr("%1 is not there any more.\n\nMake it again from the copy Korvane kept on "
                      "%2?")
                       .arg(game, when(original->keptAt));
    }
    if (!MessageBox::ask(this, question)) {
        return;
    }
    // Unlike the route for a damaged history, this one passes a cause, in the same form as
    // writePlan() builds it, and a function that names the changes between two contents.
    const FileResult<std::optional<QByteArray>> before = restoreKeptOriginal(
        gameFilePath_, tr("%1: %2").arg(windowTitle_, tr("Restore original")),
        [](const QByteArray& from, const QByteArray& to) { return stepChanges(from, to); });
    tellRestored(game, before);
}
