#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

// The rows of a history database: one for the kept original, one for each step with its ranges,
// and the undo and redo stacks after each step, kept as linked nodes so that what undo and redo
// take is read from the top, whatever the history's length.
namespace HistoryRows {

// The schema this Korvane writes; a database of a newer one is never written. Schema 1 kept the
// original in the game's folder; schema 2 names it in the shared folder by its checksum
// (StoreLayout::sharedCopyOf), finds a step by what it left, and keeps each field's source.
constexpr int kSchema = 2;

// The schema of the database: 0 for an empty one (no table yet).
FileResult<int> schemaOf(HistoryDatabase& database);
// Makes the tables in an empty database.
FileResult<> makeSchema(HistoryDatabase& database);
// Brings the tables of schema 1 to schema 2, inside the caller's transaction (the caller has put
// the kept original in the shared folder first).
FileResult<> migrateFromOne(HistoryDatabase& database);
// Adds the tables of each field's source where a database of an earlier day has none, worked
// out from the steps it holds, in a transaction of its own.
FileResult<> addSourceTables(HistoryDatabase& database);

struct Original {
    QByteArray key;  // the game file's path, as its bytes
    QDateTime keptAt;
    qint64 size = -1;
    QByteArray xxh128;  // hex
};
FileResult<std::optional<Original>> original(HistoryDatabase& database);
FileResult<> keepOriginal(HistoryDatabase& database, const Original& original);

// The stacks after a step: the top node of each (0: empty).
struct Stacks {
    qint64 done = 0;
    qint64 redoable = 0;
};

// A step as its row holds it, with the stacks it starts from and leaves.
struct StepRow {
    Step step;
    Stacks prior;
    Stacks after;
};

// The number of the last step, 0 with none.
FileResult<int> lastNumber(HistoryDatabase& database);
// The step numbered, with its ranges when asked; nothing when there is no such step.
FileResult<std::optional<StepRow>> stepNumbered(HistoryDatabase& database, int number, bool ranges);
// Every step numbered first or later, oldest first, with its ranges when asked.
FileResult<QList<Step>> steps(HistoryDatabase& database, int first, bool ranges);
// Calls each for every step numbered last or earlier, newest first, with its ranges, as it is
// read; each returns false to stop.
FileResult<> eachStepNewestFirst(HistoryDatabase& database, int last,
                                 const std::function<FileResult<bool>(const Step&)>& each);

// Adds step (its number the next) with its ranges, and the stacks it leaves after those the
// step before it left (or, when the step before never landed, those it started from).
FileResult<> addStep(HistoryDatabase& database, const Step& step);

// Each field's source as the undo stack left by the last step gives it (what addStep keeps).
FileResult<QList<FieldSource>> fieldSources(HistoryDatabase& database);

// The step numbers of a stack, bottom first.
FileResult<QList<int>> stackOf(HistoryDatabase& database, qint64 top);
// The step on top of a stack, 0 for an empty one.
FileResult<int> topOf(HistoryDatabase& database, qint64 top);

}  // namespace HistoryRows
