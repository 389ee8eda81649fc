#include "fields/value_sources.h"

#include <QList>

QHash<QString, ValueSource> valueSources(const GameHistory& history) {
    QHash<int, const Step*> stepByNumber;
    for (const Step& step : history.steps()) {
        stepByNumber.insert(step.number, &step);
    }
    QHash<QString, ValueSource> sources;
    const QList<int> done = history.done();
    for (auto number = done.crbegin(); number != done.crend(); ++number) {
        const Step* step = stepByNumber.value(*number);
        if (!step) {
            continue;
        }
        for (const StepChange& change : step->changes) {
            if (!change.key.isEmpty() && !sources.contains(change.key)) {
                sources.insert(change.key, {step->number, step->at, step->cause, change.source});
            }
        }
        // A restore put every field back as the original held it: what steps before it set is
        // no longer in the file, though they stay on the undo stack below it.
        if (step->kind == StepKind::Restore) {
            break;
        }
    }
    return sources;
}
