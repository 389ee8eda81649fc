/*
 * Carries one rebuilt file forward from the original. For each step the old bytes are laid over
 * it, then the new ones, and both results are checked against the step's marks before the callback
 * gets them.
 */
#include "cli/step_replay.h"

namespace {

// file with bytes laid over it at offset; a range that reaches the file's end carries its tail.
void overlay(QByteArray& file, qint64 offset, const QByteArray& bytes, bool tail) {
    if (tail || offset + bytes.size() > file.size()) {
        // Cuts as well as writes: a tail range of 1 byte at offset 8 turns a file of 10 bytes into
        // one of 9.
        file = file.left(offset) + bytes;
        return;
    }
    file.replace(offset, bytes.size(), bytes);
}

}  // namespace

void replaySteps(const GameHistory& history,
                 const std::function<void(const Step& step, const QByteArray* before,
                                          const QByteArray* after)>& each) {
    QByteArray file = history.originalBytes();
    const bool known = !file.isNull();
    for (const Step& step : history.steps()) {
        QByteArray before = file;
        QByteArray after;
        for (const StepRange& range : step.ranges) {
            overlay(before, range.offset, range.before,
                    range.offset + range.before.size() >= step.before.size);
        }
        after = before;
        for (const StepRange& range : step.ranges) {
            overlay(after, range.offset, range.after,
                    range.offset + range.after.size() >= step.after.size);
        }
        const bool sound =
            known && fileMarkOf(before) == step.before && fileMarkOf(after) == step.after;
        each(step, sound ? &before : nullptr, sound ? &after : nullptr);
        // Carried on even where the marks did not match: each step is judged on its own marks, so
        // a later one can still be sound.
        file = after;
    }
}
