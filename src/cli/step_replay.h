#pragma once

#include "history/game_history.h"

#include <QByteArray>

#include <functional>

// The file as it was before and after each step of a history, rebuilt from the kept original
// and the steps' ranges in the order they were written. A history holds only the ranges a step
// changed, so a step's change items can name their values only through these.

// Calls each for every step, oldest first, with the two files where the rebuilt ones are what
// the step's checksums say the file was (nullptr for both where they are not: the file was
// changed outside Korvane between steps, or the history holds no original).
void replaySteps(const GameHistory& history,
                 const std::function<void(const Step& step, const QByteArray* before,
                                          const QByteArray* after)>& each);
