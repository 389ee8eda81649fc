#pragma once

#include "gamefile/file_error.h"
#include "gamefile/history_step.h"

#include <QByteArray>
#include <QString>

// A step for the screens, which write each field in place with an opening of its own: the file
// is read whole (under the shared lock) and the history checked before the first write; after
// the last write (or the one that failed), record() reads the file again and records what
// changed between the two as one step. A Save that wrote nothing records nothing.
class InPlaceStep {
public:
    // Fails, with nothing written, when the history is damaged or the file cannot be read.
    static FileResult<InPlaceStep> begin(const QString& gamePath);

    // The file as it was before the first write.
    const QByteArray& before() const { return before_; }

    FileResult<> record(const StepCause& cause);

private:
    InPlaceStep(QString gamePath, QByteArray before);

    QString gamePath_;
    QByteArray before_;
};
