#pragma once

#include "gamefile/file_error.h"
#include "history/history_step.h"

#include <QList>
#include <QString>

#include <optional>

// What a step must be before anything it holds is written back: checks that need the step alone,
// so that they hold however much of the history is read. A step numbers the steps it refers to
// by the numbers they were given, 1, 2, ... in the order written, so a reference is sound when
// it names a step written before it. A step that fails them is damage: undo, redo and going back
// stop and name it, and `history` and its repair tell it.

struct StepFault {
    int number = 0;  // the step at fault
    QString what;    // what is wrong with it, as a clause: "step 4 takes back step 9, ..."
};

// What is wrong with the step: a reference to a step that does not exist, ranges out of order,
// past the file's end, or of a length the file's sizes before and after deny.
std::optional<StepFault> faultOf(const Step& step);

// The faults of every step, oldest first: what a repair or a listing of the history looks for.
QList<StepFault> stepFaults(const QList<Step>& steps);

// The fault as the damage it is, naming the store (where) and the way out.
FileError stepDamage(const QString& gamePath, const QString& where, const StepFault& fault);
