#pragma once

#include "history/history_step.h"

#include <QByteArray>

#include <optional>

// A write in place cut short (a killed Save, a killed change of another user's file) leaves some
// of its step's ranges written and others not. The step was recorded before the first write, so
// it holds all that is needed to finish it, or to take it back.

// The file as step leaves it, when now holds part of what step wrote: the file is as long as
// before and after the step, each byte of the step's ranges holds its old byte, its new one or a
// space (the blank the screens write over a field before its text), and the file with every range
// set to its old bytes is the step's before, and with every range set to its new bytes its after
// (both by checksum), so nothing outside the ranges has moved. Nothing otherwise, and for a file
// exactly as before or after the step.
std::optional<QByteArray> finishedStep(const Step& step, const QByteArray& now);
