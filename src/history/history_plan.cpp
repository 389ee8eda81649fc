#include "history/game_history.h"

#include "history/kept_copy.h"
#include "history/partly_landed.h"
#include "history/step_check.h"

#include <QCoreApplication>

#include <algorithm>

// What undo, redo and going back would write, worked out from the steps alone.

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameHistory", text);
}

}  // namespace

QList<Step> GameHistory::landedSteps(bool lastLanded) const {
    QList<Step> landed;
    for (qsizetype i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_.at(i);
        const bool isLast = i + 1 == steps_.size();
        // A step the next one found undone never reached the file: its write stopped after the
        // step was recorded.
        const bool reached =
            isLast ? lastLanded
                   : !(steps_.at(i + 1).before == step.before && step.before != step.after);
        if (reached) {
            landed.append(step);
        }
    }
    return landed;
}

bool GameHistory::lastLanded(const QByteArray& now) const {
    if (steps_.isEmpty()) {
        return true;
    }
    const FileMark mark = fileMarkOf(now);
    const Step& last = steps_.last();
    return !(mark == last.before && mark != last.after);
}

namespace {

// The undo stack and the redo stack after the steps, in order.
struct Stacks {
    QList<int> done;
    QList<int> redoable;  // the next to redo last
};

Stacks stacksOf(const QList<Step>& steps) {
    Stacks stacks;
    for (const Step& step : steps) {
        switch (step.kind) {
            case StepKind::Change:
            case StepKind::Back:
            case StepKind::Restore:
                stacks.done.append(step.number);
                stacks.redoable.clear();
                break;
            case StepKind::Undo:
                for (int taken : step.takesBack) {
                    stacks.done.removeOne(taken);
                    stacks.redoable.append(taken);
                }
                break;
            case StepKind::Redo:
                for (int made : step.takesBack) {
                    stacks.redoable.removeOne(made);
                    stacks.done.append(made);
                }
                break;
        }
    }
    return stacks;
}

const Step* stepNumbered(const QList<Step>& steps, int number) {
    for (const Step& step : steps) {
        if (step.number == number) {
            return &step;
        }
    }
    return nullptr;
}

// The runs of bytes where found differs from expected, each a mismatch of its own: one range of a
// step may join several fields, and only those whose bytes changed are named.
void appendDiffering(QList<GameHistory::Mismatch>& mismatches, qint64 offset,
                     const QByteArray& expected, const QByteArray& found) {
    qsizetype at = 0;
    while (at < expected.size()) {
        if (expected.at(at) == found.at(at)) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < expected.size() && expected.at(end) != found.at(end)) {
            ++end;
        }
        mismatches.append({offset + at, expected.mid(at, end - at), found.mid(at, end - at)});
        at = end;
    }
}

// Sets what (before or after) over each range of step in bytes, checking that each holds the
// other first; a range that does not is a mismatch.
void applyRanges(QByteArray& bytes, const Step& step, bool undo,
                 QList<GameHistory::Mismatch>& mismatches) {
    QList<StepRange> ranges = step.ranges;
    if (undo) {
        std::reverse(ranges.begin(), ranges.end());
    }
    for (const StepRange& range : ranges) {
        const QByteArray& expected = undo ? range.after : range.before;
        const QByteArray& wanted = undo ? range.before : range.after;
        const QByteArray found = bytes.mid(range.offset, expected.size());
        if (found.size() != expected.size() ||
            (range.offset + expected.size() < bytes.size() && expected.size() != wanted.size())) {
            mismatches.append({range.offset, expected, found});
        } else {
            appendDiffering(mismatches, range.offset, expected, found);
        }
        if (range.offset > bytes.size()) {
            continue;
        }
        if (expected.size() == wanted.size() && range.offset + wanted.size() <= bytes.size()) {
            bytes.replace(range.offset, wanted.size(), wanted);
        } else {
            // The tail of a change of length: the file ends where the step left it.
            bytes.truncate(range.offset);
            bytes.append(wanted);
        }
    }
}

}  // namespace

// A step's ranges are written only when they agree with its checksums: from the file exactly as
// the step left it (undo) or found it (redo), they must give the other exactly, with no range
// that holds anything else. What does not is damage to the step, never a change made outside
// Korvane, and nothing of it is written. From a file changed since, the ranges that no longer
// hold the step's bytes are mismatches for the caller to name.
FileResult<> GameHistory::applyStep(QByteArray& bytes, const Step& step, bool undo,
                                    QList<Mismatch>& mismatches) const {
    if (std::optional<StepFault> fault = faultOf(step)) {
        return stepDamage(gamePath_, folder_, *fault);
    }
    const FileMark& from = undo ? step.after : step.before;
    const FileMark& to = undo ? step.before : step.after;
    const bool asStepLeft = fileMarkOf(bytes) == from;
    QList<Mismatch> found;
    applyRanges(bytes, step, undo, found);
    if (asStepLeft && (!found.isEmpty() || fileMarkOf(bytes) != to)) {
        return stepDamage(
            gamePath_, folder_,
            {step.number,
             (undo ? tr("step %1 does not give back the file it found: taken back from the file "
                        "as it left it, its ranges give other bytes than its checksum records")
                   : tr("step %1 does not give the file it left: made again from the file as it "
                        "found it, its ranges give other bytes than its checksum records"))
                 .arg(step.number)});
    }
    mismatches.append(found);
    return {};
}

FileResult<> GameHistory::checkedSteps() const {
    QList<StepFault> faults = stepFaults(steps_);
    faults.append(stepFaults(tops_));
    if (!faults.isEmpty()) {
        return stepDamage(gamePath_, folder_, faults.first());
    }
    return {};
}

FileResult<const Step*> GameHistory::stepFor(int number) const {
    const Step* step = stepNumbered(steps_, number);
    if (!step) {
        step = stepNumbered(tops_, number);
    }
    if (step) {
        return step;
    }
    return stepDamage(gamePath_, folder_,
                      {number, tr("step %1 is named by a later step, but the history does not "
                                  "hold it")
                                   .arg(number)});
}

QList<int> GameHistory::done() const {
    return stacksOf(landedSteps(true)).done;
}

QList<int> GameHistory::redoable() const {
    QList<int> next = stacksOf(landedSteps(true)).redoable;
    std::reverse(next.begin(), next.end());
    return next;
}

GameHistory::Tops GameHistory::topsFor(const QByteArray& now) const {
    const bool landed = lastLanded(now);
    if (!whole()) {
        return landed ? landedTops_ : unlandedTops_;
    }
    const Stacks stacks = stacksOf(landedSteps(landed));
    return {stacks.done.value(stacks.done.size() - 1),
            stacks.redoable.value(stacks.redoable.size() - 1)};
}

GameHistory::Standing GameHistory::standingOf(const std::optional<QByteArray>& now) const {
    if (!now) {
        return Standing::Missing;
    }
    if (steps_.isEmpty()) {
        return !original_ || KeptCopy::holds(*original_, *now) ? Standing::AsLastLeft
                                                               : Standing::ChangedElsewhere;
    }
    const FileMark mark = fileMarkOf(*now);
    if (mark == steps_.last().after) {
        return Standing::AsLastLeft;
    }
    if (mark == steps_.last().before) {
        return Standing::LastNotLanded;
    }
    return finishedStep(steps_.last(), *now) ? Standing::LastPartlyLanded
                                             : Standing::ChangedElsewhere;
}

FileResult<GameHistory::Plan> GameHistory::planUndo(const QByteArray& now) const {
    if (auto checked = checkedSteps(); !checked.ok()) {
        return checked.error();
    }
    const int top = topsFor(now).undo;
    if (top == 0) {
        return FileError{gamePath_, tr("there is nothing to undo: no change Korvane made to the "
                                       "file is left in it")};
    }
    const FileResult<const Step*> step = stepFor(top);
    if (!step.ok()) {
        return step.error();
    }
    if (step.value()->before.size < 0) {
        return FileError{gamePath_, tr("step %1 put the file back where it was missing; there is "
                                       "no file to take it back to")
                                        .arg(step.value()->number)};
    }
    Plan plan{now, StepCause{StepKind::Undo, QString(), {}, {step.value()->number}, -1}, {}};
    if (auto applied = applyStep(plan.bytes, *step.value(), true, plan.mismatches); !applied.ok()) {
        return applied.error();
    }
    return plan;
}

// Why there is nothing to redo. A going back is a change of its own, which undo takes back; redo
// has nothing of it to make again.
QString GameHistory::nothingToRedo(int undoTop) const {
    const Step* last = stepNumbered(steps_, undoTop);
    if (!last) {
        last = stepNumbered(tops_, undoTop);
    }
    if (last && (last->kind == StepKind::Back || last->kind == StepKind::Restore)) {
        const QString where = last->kind == StepKind::Back ? tr("to step %1").arg(last->target)
                                                           : tr("to the original");
        return tr("there is nothing to redo: step %1 went back %2, a change of its own that "
                  "ended what could be redone; undo takes it back")
            .arg(QString::number(last->number), where);
    }
    return tr("there is nothing to redo: no undo has been made since the last change");
}

FileResult<GameHistory::Plan> GameHistory::planRedo(const QByteArray& now) const {
    if (auto checked = checkedSteps(); !checked.ok()) {
        return checked.error();
    }
    const Tops tops = topsFor(now);
    if (tops.redo == 0) {
        return FileError{gamePath_, nothingToRedo(tops.undo)};
    }
    const FileResult<const Step*> step = stepFor(tops.redo);
    if (!step.ok()) {
        return step.error();
    }
    Plan plan{now, StepCause{StepKind::Redo, QString(), {}, {step.value()->number}, -1}, {}};
    if (auto applied = applyStep(plan.bytes, *step.value(), false, plan.mismatches);
        !applied.ok()) {
        return applied.error();
    }
    return plan;
}

FileResult<GameHistory::Plan> GameHistory::planBack(const QByteArray& now, int target) const {
    const bool held = target == 0 ? !originalBytes_.isNull() || !original_
                                  : whole() || steps_.first().number <= target;
    if (held) {
        return planBackOver(now, target);
    }
    const FileResult<GameHistory> read = readFrom(gamePath_, target);
    if (!read.ok()) {
        return read.error();
    }
    return read.value().planBackOver(now, target);
}

FileResult<GameHistory::Plan> GameHistory::planBackOver(const QByteArray& now, int target) const {
    if (target == 0) {
        if (!original_) {
            return FileError{gamePath_, tr("no original is kept for this file")};
        }
        // Read and checked here when the history was read without it (a quick read).
        FileResult<QByteArray> kept =
            originalBytes_.isNull() ? KeptCopy::read(*original_) : originalBytes_;
        if (!kept.ok()) {
            return kept.error();
        }
        return Plan{kept.value(), StepCause{StepKind::Restore, QString(), {}, {}, 0}, {}};
    }
    if (auto checked = checkedSteps(); !checked.ok()) {
        return checked.error();
    }
    const Step* targetStep = stepNumbered(steps_, target);
    if (!targetStep) {
        return FileError{gamePath_,
                         tr("the history has no step %1; its steps are 1 to %2")
                             .arg(QString::number(target), QString::number(lastNumber_))};
    }
    QList<Step> after;
    for (const Step& step : landedSteps(lastLanded(now))) {
        if (step.number > target) {
            after.prepend(step);
        }
    }
    Plan plan{now, StepCause{StepKind::Back, QString(), {}, {}, target}, {}};
    for (const Step& step : after) {
        if (step.before.size < 0) {
            return FileError{gamePath_, tr("step %1 put the file back where it was missing; "
                                           "there is no way back past it")
                                            .arg(step.number)};
        }
        if (auto applied = applyStep(plan.bytes, step, true, plan.mismatches); !applied.ok()) {
            return applied.error();
        }
    }
    plan.reachesTarget = fileMarkOf(plan.bytes) == targetStep->after;
    return plan;
}
