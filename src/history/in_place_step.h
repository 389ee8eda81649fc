#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A step for the screens, which write each field in place with an opening of its own. The
// history's lock is taken and the history checked, then the file read whole (under the shared
// lock), before the first write: begin(). Still before the first write, plan() records what the
// writes are about to make, with full durability, so that a Save killed part-way is held by its
// step (the history tells it as landed in part, and the next change finishes it). After the last
// write (or the one that failed), record() reads the file again: a Save that stopped part-way
// adds a step of what it really wrote, so the history and the file agree. The history's lock is
// held from begin to record, so no other Korvane's step falls between them: the tool waits for
// the Save. A Save that writes nothing records nothing.
class InPlaceStep {
public:
    // Fails, with nothing written, when the history is damaged or the file cannot be read. A last
    // step that landed only in part (a Save killed part-way) is finished first.
    static FileResult<InPlaceStep> begin(const QString& gamePath);

    // The file as it was before the first write.
    const QByteArray& before() const { return before_; }

    // Records the step from before() to planned (the file with every write of the Save made, at
    // writes), before the first write. Nothing when planned is before(). When it fails, nothing
    // may be written.
    FileResult<> plan(const QByteArray& planned, const StepCause& cause,
                      const QList<ByteRun>& writes);

    // After the last write, or the one that failed: the file is read again. When it holds what
    // was planned, or what it held before, the planned step says it all. Otherwise the writes
    // stopped part-way (or made what no plan said): what they left is recorded as a step of its
    // own, from before(), so the history knows the planned one never landed whole; cause is the
    // planned step's, its changes named by namer.
    FileResult<> record(const StepCause& cause, const StepNamer& namer);

private:
    InPlaceStep(QString gamePath, QByteArray before, std::optional<HistoryDatabase> store);

    QString gamePath_;
    QByteArray before_;
    std::optional<QByteArray> planned_;
    std::optional<HistoryDatabase> store_;
};
