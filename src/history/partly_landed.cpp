#include "history/partly_landed.h"

namespace {

constexpr char kBlank = ' ';

}  // namespace

std::optional<QByteArray> finishedStep(const Step& step, const QByteArray& now) {
    if (step.before.size != now.size() || step.after.size != now.size() || step.ranges.isEmpty()) {
        return std::nullopt;
    }
    QByteArray before = now;
    QByteArray after = now;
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
            holdsOld = holdsOld || (found != made);
            holdsNew = holdsNew || (found != old);
        }
        before.replace(range.offset, size, range.before);
        after.replace(range.offset, size, range.after);
    }
    if (!holdsOld || !holdsNew || fileMarkOf(before) != step.before ||
        fileMarkOf(after) != step.after) {
        return std::nullopt;
    }
    return after;
}
