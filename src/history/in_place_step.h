#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A step for the screens, which write each field in place with an opening of its own: the
// history's lock is taken and the history checked, then the file read whole (under the shared
// lock), before the first write; after the last write (or the one that failed), record() reads
// the file again and records what changed between the two as one step. The history's lock is
// held from begin to record, so no other Korvane's step falls between them: the tool waits for
// the Save. A Save that wrote nothing records nothing.
class InPlaceStep {
public:
    // Fails, with nothing written, when the history is damaged or the file cannot be read.
    static FileResult<InPlaceStep> begin(const QString& gamePath);

    // The file as it was before the first write.
    const QByteArray& before() const { return before_; }

    FileResult<> record(const StepCause& cause);

private:
    InPlaceStep(QString gamePath, QByteArray before, std::optional<HistoryDatabase> store);

    QString gamePath_;
    QByteArray before_;
    std::optional<HistoryDatabase> store_;
};
