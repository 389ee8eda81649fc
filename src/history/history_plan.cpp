#include "history/game_history.h"

#include "history/partly_landed.h"
#include "history/store_note.h"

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
        if (found != expected ||
            (range.offset + expected.size() < bytes.size() && expected.size() != wanted.size())) {
            mismatches.append({range.offset, expected, found});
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

QList<int> GameHistory::done() const {
    return stacksOf(landedSteps(true)).done;
}

QList<int> GameHistory::redoable() const {
    QList<int> next = stacksOf(landedSteps(true)).redoable;
    std::reverse(next.begin(), next.end());
    return next;
}

GameHistory::Standing GameHistory::standingOf(const std::optional<QByteArray>& now) const {
    if (!now) {
        return Standing::Missing;
    }
    if (steps_.isEmpty()) {
        return !original_ || StoreNote::holds(*original_, *now) ? Standing::AsLastLeft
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
    const Stacks stacks = stacksOf(landedSteps(lastLanded(now)));
    if (stacks.done.isEmpty()) {
        return FileError{gamePath_, tr("there is nothing to undo: no change Korvane made to the "
                                       "file is left in it")};
    }
    const Step* step = stepNumbered(steps_, stacks.done.last());
    if (step->before.size < 0) {
        return FileError{gamePath_, tr("step %1 put the file back where it was missing; there is "
                                       "no file to take it back to")
                                        .arg(step->number)};
    }
    Plan plan{now, StepCause{StepKind::Undo, QString(), {}, {step->number}, -1}, {}};
    applyRanges(plan.bytes, *step, true, plan.mismatches);
    return plan;
}

FileResult<GameHistory::Plan> GameHistory::planRedo(const QByteArray& now) const {
    const Stacks stacks = stacksOf(landedSteps(lastLanded(now)));
    if (stacks.redoable.isEmpty()) {
        return FileError{gamePath_, tr("there is nothing to redo: no undo has been made since the "
                                       "last change")};
    }
    const Step* step = stepNumbered(steps_, stacks.redoable.last());
    Plan plan{now, StepCause{StepKind::Redo, QString(), {}, {step->number}, -1}, {}};
    applyRanges(plan.bytes, *step, false, plan.mismatches);
    return plan;
}

FileResult<GameHistory::Plan> GameHistory::planBack(const QByteArray& now, int target) const {
    if (target == 0) {
        if (!original_) {
            return FileError{gamePath_, tr("no original is kept for this file")};
        }
        return Plan{originalBytes_, StepCause{StepKind::Restore, QString(), {}, {}, 0}, {}};
    }
    if (!stepNumbered(steps_, target)) {
        return FileError{
            gamePath_,
            tr("the history has no step %1; its steps are 1 to %2").arg(target).arg(lastNumber_)};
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
        applyRanges(plan.bytes, step, true, plan.mismatches);
    }
    plan.reachesTarget = fileMarkOf(plan.bytes) == stepNumbered(steps_, target)->after;
    return plan;
}
