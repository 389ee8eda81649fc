/*
 * Judges a step by what it holds itself, without reading another step or the game file. faultOf
 * looks first at the steps it refers to and then at its byte ranges, and gives the first fault it
 * meets, so a step yields one fault at most. stepFaults gathers these over a list in the list's
 * order, and stepDamage turns one into an error for the game file.
 */
#include "history/step_check.h"

#include "gamefile/file_pos.h"
#include "history/history_damage.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameHistory", text);
}

std::optional<QString> referenceFault(const Step& step) {
    // A step may name only steps written before it: for step 4 the numbers 1 to 3 pass, while 0, 4
    // and 5 fail.
    const auto exists = [&step](int number) { return number >= 1 && number < step.number; };
    switch (step.kind) {
        case StepKind::Undo:
        case StepKind::Redo:
            if (step.takesBack.isEmpty()) {
                return tr("step %1 takes back no step").arg(step.number);
            }
            for (int number : step.takesBack) {
                if (!exists(number)) {
                    return tr("step %1 takes back step %2, which the history does not hold")
                        .arg(QString::number(step.number), QString::number(number));
                }
            }
            return std::nullopt;
        case StepKind::Back:
            // A target that was missing from a step's line is read as -1 (StepRecord::fromLine),
            // and so is told here as a step that does not exist.
            if (!exists(step.target)) {
                return tr("step %1 goes back to step %2, which the history does not hold")
                    .arg(QString::number(step.number), QString::number(step.target));
            }
            return std::nullopt;
        // These kinds refer to no other step, so takesBack and target are not looked at.
        case StepKind::Change:
        case StepKind::Restore:
            return std::nullopt;
    }
    return std::nullopt;
}

// Only the last range may change the file's length, and then it ends the file on both sides.
std::optional<QString> rangeFault(const Step& step) {
    const QString number = QString::number(step.number);
    // A size below zero stands for no file. That is allowed before a step, which may make the file
    // again, but not after one.
    if (step.after.size < 0) {
        return tr("step %1 leaves no file").arg(number);
    }
    if (step.before.size < 0) {
        // The file was made again where it was missing: there was nothing to hold ranges of.
        return step.ranges.isEmpty()
                   ? std::nullopt
                   : std::optional<QString>(
                         tr("step %1 holds ranges of a file that was not there").arg(number));
    }
    // Where the previous range ended, counted in the file before the step. Starting at 0, it also
    // refuses a negative offset in the first range.
    qint64 end = 0;
    // Whether the change of length is accounted for: true from the start when the sizes agree,
    // else only once a range of unequal sides has been accepted.
    bool lengthHeld = step.before.size == step.after.size;
    for (qsizetype i = 0; i < step.ranges.size(); ++i) {
        const StepRange& range = step.ranges.at(i);
        const QString at = hexOffset(range.offset);
        // Ranges may touch but not overlap: after one at offset 4 with 2 bytes, end is 6, so the
        // next may begin at 6 but not at 5.
        if (range.offset < end) {
            return tr("step %1 holds a range at %2 that overlaps or comes before the one before it")
                .arg(number, at);
        }
        const qint64 beforeEnd = range.offset + range.before.size();
        const qint64 afterEnd = range.offset + range.after.size();
        if (beforeEnd > step.before.size || afterEnd > step.after.size) {
            return tr("step %1 holds a range at %2 that reaches past the end of the file "
                      "(%3 bytes before the step, %4 after)")
                .arg(number, at, QString::number(step.before.size),
                     QString::number(step.after.size));
        }
        const bool endsTheFile = beforeEnd == step.before.size && afterEnd == step.after.size;
        // Ranges before the last keep their length, so one offset serves for the file before and
        // after. For a file going from 10 bytes to 13, a last range at 8 with 2 bytes that become
        // 5 passes, since 8 + 2 = 10 and 8 + 5 = 13. With another range after it, it would be
        // refused.
        if (range.before.size() != range.after.size()) {
            if (i + 1 != step.ranges.size() || !endsTheFile) {
                return tr("step %1 holds a range at %2 of %3 bytes that become %4, though the "
                          "range does not end the file")
                    .arg(number, at, QString::number(range.before.size()),
                         QString::number(range.after.size()));
            }
            lengthHeld = true;
        }
        // The end before the step is enough, since a range whose two ends differ has none after
        // it.
        end = beforeEnd;
    }
    // A file going from 10 bytes to 13 whose ranges all keep their length ends here: nothing says
    // what the 3 added bytes are.
    if (!lengthHeld) {
        return tr("step %1 changes the file from %2 bytes to %3, but none of its ranges holds "
                  "the difference")
            .arg(number, QString::number(step.before.size), QString::number(step.after.size));
    }
    return std::nullopt;
}

}  // namespace

std::optional<StepFault> faultOf(const Step& step) {
    std::optional<QString> what = referenceFault(step);
    if (!what) {
        what = rangeFault(step);
    }
    if (!what) {
        return std::nullopt;
    }
    return StepFault{step.number, *what};
}

QList<StepFault> stepFaults(const QList<Step>& steps) {
    QList<StepFault> faults;
    for (const Step& step : steps) {
        if (std::optional<StepFault> fault = faultOf(step)) {
            faults.append(*fault);
        }
    }
    return faults;
}

FileError stepDamage(const QString& gamePath, const QString& where, const StepFault& fault) {
    return historyDamage(gamePath, where, fault.what);
}
