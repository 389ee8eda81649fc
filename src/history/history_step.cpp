/*
 * Fingerprints a file's bytes and works out which byte ranges differ between two versions of them.
 * The plain comparison scans both arrays; the overload taking writes starts from its result and
 * adds the written runs, even where they changed nothing. Ranges come out in ascending order
 * without overlap, each with the bytes of both sides.
 */
#include "history/history_step.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cstring>

namespace {

// Runs of differing bytes closer than this are one range: a field saved whole differs in a few
// places, and one range with the bytes between costs less than several.
constexpr qint64 kJoinGap = 16;

}  // namespace

FileMark fileMarkOf(const QByteArray& bytes) {
    const XXH128_hash_t hash = XXH3_128bits(bytes.constData(), std::size_t(bytes.size()));
    // The canonical form has a fixed byte order, so the hex is the same on any machine.
    XXH128_canonical_t canonical{};
    XXH128_canonicalFromHash(&canonical, hash);
    return {bytes.size(),
            QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest)
                .toHex()};
}

QList<StepRange> rangesBetween(const QByteArray& before, const QByteArray& after) {
    QList<StepRange> ranges;
    const qint64 common = std::min(before.size(), after.size());
    qint64 at = 0;
    while (at < common) {
        constexpr qint64 kBlock = 64;
        if (at + kBlock <= common &&
            std::memcmp(before.constData() + at, after.constData() + at, kBlock) == 0) {
            at += kBlock;
            continue;
        }
        if (before.at(at) == after.at(at)) {
            ++at;
            continue;
        }
        // The range grows until 16 equal bytes in a row, which are then trimmed off. With
        // differences at 10 and 20 only, the 9 equal bytes between don't end it: end stops at 37,
        // drops back to 21, and one range of 11 bytes is kept.
        qint64 end = at + 1;
        qint64 same = 0;
        while (end < common && same < kJoinGap) {
            same = before.at(end) == after.at(end) ? same + 1 : 0;
            ++end;
        }
        end -= same;
        ranges.append({at, before.mid(at, end - at), after.mid(at, end - at)});
        at = end;
    }
    if (before.size() != after.size()) {
        // The tail where the lengths differ, joined to a last range that reaches it.
        qint64 start = common;
        if (!ranges.isEmpty() &&
            ranges.last().offset + ranges.last().before.size() + kJoinGap >= common) {
            start = ranges.takeLast().offset;
        }
        ranges.append({start, before.mid(start), after.mid(start)});
    }
    return ranges;
}

QList<StepRange> rangesBetween(const QByteArray& before, const QByteArray& after,
                               const QList<ByteRun>& writes) {
    QList<StepRange> ranges = rangesBetween(before, after);
    // With differing sizes the writes are ignored, and the plain ranges already cover the tail.
    if (writes.isEmpty() || before.size() != after.size()) {
        return ranges;
    }
    QList<ByteRun> runs;
    for (const StepRange& range : ranges) {
        runs.append({range.offset, range.before.size()});
    }
    for (const ByteRun& write : writes) {
        // A write reaching outside the file is cut to it; one wholly outside becomes empty and is
        // dropped.
        const qint64 start = std::clamp<qint64>(write.offset, 0, before.size());
        const qint64 end = std::clamp<qint64>(write.offset + write.size, start, before.size());
        if (end > start) {
            runs.append({start, end - start});
        }
    }
    // Joining looks only at the last run, so the runs must be in offset order.
    std::sort(runs.begin(), runs.end(),
              [](const ByteRun& a, const ByteRun& b) { return a.offset < b.offset; });
    QList<ByteRun> joined;
    for (const ByteRun& run : runs) {
        // Touching runs join too: 5 bytes at 10 and 3 at 15 become 8 at 10. The max keeps a run
        // that contains the next from shrinking.
        if (!joined.isEmpty() && run.offset <= joined.last().offset + joined.last().size) {
            ByteRun& last = joined.last();
            last.size = std::max(last.size, run.offset + run.size - last.offset);
        } else {
            joined.append(run);
        }
    }
    ranges.clear();
    for (const ByteRun& run : joined) {
        ranges.append(
            {run.offset, before.mid(run.offset, run.size), after.mid(run.offset, run.size)});
    }
    return ranges;
}
