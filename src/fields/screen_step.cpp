/*
 * Compares the bytes the step holds from before the writes with a fresh read-only opening of the
 * file, and records the differences under cause.
 */
#include "fields/screen_step.h"

#include "fields/step_changes.h"
#include "gamefile/edition.h"
#include "gamefile/locked_file.h"

FileResult<> recordScreenStep(InPlaceStep& step, const QString& gamePath, const QString& cause) {
    StepCause made;
    made.cause = cause;
    const FileResult<LockedFile> now =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (now.ok()) {
        made.changes = stepChanges(step.before(), now.value().bytes());
    }
    return step.record(made);
}
