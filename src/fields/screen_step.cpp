/*
 * Ties a screen's writes to a history step: planScreenStep goes before the first write,
 * recordScreenStep after the last.
 */
#include "fields/screen_step.h"

#include "fields/step_changes.h"

FileResult<> planScreenStep(InPlaceStep& step, const QByteArray& planned,
                            const QList<ByteRun>& writes, const QString& cause) {
    return step.plan(planned, StepCause::change(cause, stepChanges(step.before(), planned)),
                     writes);
}

FileResult<> recordScreenStep(InPlaceStep& step, const QString& cause) {
    // The change list is made in the callback, from the bytes record passes to it.
    return step.record(StepCause::change(cause),
                       [](const QByteArray& before, const QByteArray& after) {
                           return stepChanges(before, after);
                       });
}
