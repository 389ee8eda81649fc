#pragma once

#include "cli/cli_failure.h"
#include "history/game_history.h"
#include "history/vouched_original.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The game file's history and the file itself as the history commands read them, with the
// tool's failures: a damaged history is a file error (status 2) whose message names the damaged
// file and says what to do.

CliResult<GameHistory> readHistory(const QString& gamePath, GameHistory::Depth depth);
// The history with its newest count steps (GameHistory::readNewest).
CliResult<GameHistory> readNewest(const QString& gamePath, int count);

// That no original is kept for the game file, and how one comes to be kept (status 1).
CliFailure noOriginal(const QString& gamePath);

// The kept original, as the history's note names it: a damaged store is told as such (status 2),
// never as an original that was not kept.
CliResult<KeptOriginal> keptOriginalOf(const QString& gamePath);

// The kept original of a game file whose history could not be read (failure), when the history
// is damaged and the original can still be vouched for (VouchedOriginal), after a warning that
// says both; else the failure, as a file error.
CliResult<VouchedOriginal::Vouched> vouchedOriginalOf(const QString& gamePath,
                                                      const FileError& failure);

// Whether there is no file at the game file's path (deleted or moved).
bool isMissing(const QString& gamePath);

// The game file as it is now, read whole under the shared lock; nothing when there is no file
// at that path (deleted or moved).
CliResult<std::optional<QByteArray>> readGameNow(const QString& gamePath);

// What the file now is against the history, in one sentence; empty when it is what the last
// step left (or when Korvane has never changed it).
QString standingText(const QString& gamePath, const GameHistory& history,
                     GameHistory::Standing standing);

// That sentence as a warning on standard error, before a command acts.
void warnOfStanding(const QString& gamePath, const GameHistory& history,
                    GameHistory::Standing standing);
