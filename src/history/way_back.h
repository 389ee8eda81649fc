#pragma once

#include "gamefile/file_error.h"
#include "history/game_history.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Undo, redo and going back, the one way for the tool and the window: the game file and its
// history are locked (GameChange::open), the history read under that lock and the step planned
// from the file as read; no question is asked while the locks are held. When the plan would write
// over places changed outside Korvane (or would not reach the step gone back to), the locks are
// let go before the caller is asked; a yes opens the file again, and only a file that still holds
// the bytes planned from is written. A file changed meanwhile (another Korvane's change lands
// while the question is open) is planned again from what it now holds.
struct WayBack {
    using Planner =
        std::function<FileResult<GameHistory::Plan>(const GameHistory&, const QByteArray& now)>;
    Planner plan;
    QString cause;    // what asked for it: the tool's command line, the window's action
    StepNamer namer;  // names the step's change list by field
    // Whether to write over what the plan names (its mismatches, a target it does not reach).
    // Asked with no lock held, unless it never waits for a person (asks false: the tool's
    // --force). None: never written over.
    std::function<bool(const GameHistory::Plan&)> writeOver;
    bool asks = true;
    // Told each plan made, its change list named, under the locks, before anything is written
    // (the tool lists it).
    std::function<void(const GameHistory&, const QByteArray& now, const GameHistory::Plan&)>
        planned;
    bool dryRun = false;  // planned and told, never written
};

struct WayBackDone {
    GameHistory::Plan plan;
    QByteArray from;         // the file the plan was made from
    bool written = false;    // false: declined, a dry run, or the file holds the plan already
    bool declined = false;   // writing over was refused (by the caller or its person)
    bool planAgain = false;  // the file changed while the question was open, and was planned
                             // again from what it then held
    // The history has no way there: nothing to undo or redo, no such step.
    std::optional<FileError> noWay;
    // The write that failed (FileError::replaced: the file took its new contents all the same).
    std::optional<FileError> failedWrite;
};

// An error when the file or its history cannot be opened or read, or the history is damaged.
FileResult<WayBackDone> takeWayBack(const QString& gamePath, const WayBack& way);
