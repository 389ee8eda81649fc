/*
 * Tells whether a file is caught between the two states of a recorded step and, if so, builds the
 * finished file in memory. It writes nothing itself.
 */
#include "history/partly_landed.h"

namespace {

constexpr char kBlank = ' ';

}  // namespace

std::optional<QByteArray> finishedStep(const Step& step, const QByteArray& now) {
    if (step.before.size != now.size() || step.after.size != now.size() || step.ranges.isEmpty()) {
        return std::nullopt;
    }
    // The bytes first, in place: a file as the step left it (or found it), the usual case, is
    // told without a copy of the file.
    bool holdsOld = false;
    bool holdsNew = false;
    for (const StepRange& range : step.ranges) {
        const qint64 size = range.before.size();
        if (range.after.size() != size || range.offset < 0 || range.offset + size > now.size()) {
            return std::nullopt;
        }
        for (qint64 i = 0; i < size; ++i) {
            const char found = now.at(range.offset + i);
            const char old = range.before.at(i);
            const char made = range.after.at(i);
            if (found != old && found != made && found != kBlank) {
                return std::nullopt;
            }
            // A byte that is not the new one shows unfinished work, and one that is not the old
            // one shows that writing began. Old "12", new "34" and found "32" set both flags;
            // found "12" sets holdsOld alone and is turned down after the loop. A blank differing
            // from both sets both.
            holdsOld = holdsOld || (found != made);
            holdsNew = holdsNew || (found != old);
        }
    }
    if (!holdsOld || !holdsNew) {
        return std::nullopt;
    }
    QByteArray before = now;
    QByteArray after = now;
    for (const StepRange& range : step.ranges) {
        before.replace(range.offset, range.before.size(), range.before);
        after.replace(range.offset, range.after.size(), range.after);
    }
    if (fileMarkOf(before) != step.before || fileMarkOf(after) != step.after) {
        return std::nullopt;
    }
    return after;
}
