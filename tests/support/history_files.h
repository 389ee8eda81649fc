#pragma once

#include "history/game_history.h"

#include <QString>

#include <optional>

// Drops the history Korvane keeps of a game file (and its kept original) when the test ends, so
// the test's data folder does not grow with every run.
class DroppedHistory {
public:
    explicit DroppedHistory(QString gamePath) : gamePath_(std::move(gamePath)) {}
    ~DroppedHistory();
    DroppedHistory(const DroppedHistory&) = delete;
    DroppedHistory& operator=(const DroppedHistory&) = delete;

private:
    QString gamePath_;
};

// The game file's history read whole; none, with a warning that says why, when it cannot be.
std::optional<GameHistory> historyOf(const QString& gamePath);

// Writes over every file of the game file's history, as a failing disk or another program
// would; a change that checks the history finds it damaged.
void damageHistory(const QString& gamePath);
