#include "patchformat/bps.h"
#include "patchformat/bps_format.h"
#include "patchformat/crc32.h"
#include "patchformat/match_index.h"

#include <algorithm>
#include <cstring>

using namespace BpsFormat;

namespace {

// Every eighth place of the source, and of the bytes carried in the patch, is indexed: a block
// of at least 15 equal bytes still meets an indexed place, looking up each target byte finds
// it, and comparing backwards recovers the bytes before that place. The indexes take about
// 3 MB for a game file.
constexpr qsizetype kStride = 8;
// After this many bytes carried in a row, as where the target is new, the indexes are looked
// up at every fifth byte only: five is prime to the stride, so a block of at least 48 equal
// bytes is still found, at a fifth of the cost.
constexpr qsizetype kPatience = 256;
constexpr qsizetype kSparseStep = 5;
// How many earlier places with the same hash are compared; a file full of one pattern would
// otherwise be compared with all of them at every byte.
constexpr int kCandidates = 16;
// A source read this long is taken as it is: no copy could save much more.
constexpr qsizetype kLongRead = 64;

// How many bytes a and b have in common from their starts, comparing at most limit.
qsizetype commonLength(const char* a, const char* b, qsizetype limit) {
    qsizetype length = 0;
    for (; length + 8 <= limit; length += 8) {
        quint64 x = 0;
        quint64 y = 0;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) {
            break;
        }
    }
    while (length < limit && a[length] == b[length]) {
        ++length;
    }
    return length;
}

// One action: `length` target bytes from `start`, read from `from` in the source (SourceRead,
// SourceCopy) or in the target made so far (TargetCopy); `saving` is what it saves over
// carrying those bytes in the patch.
struct Step {
    Action action = TargetRead;
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype from = 0;
    qsizetype saving = 0;
};

// Greedy delta maker: at each target byte, the step that saves the most among reading the
// source at the same place, copying on from where the last copy ended, copying from an indexed
// place of the source, and copying from the target made so far (the byte just written, for a
// run, or an indexed place of the bytes carried so far). Where nothing saves a byte, the byte
// is carried in the patch.
class Maker {
public:
    Maker(QByteArrayView source, QByteArrayView target)
        : source_(source),
          target_(target),
          sourceIndex_(source, source.size() / kStride),
          targetIndex_(target, target.size() / kStride) {
        // Added from the end, so the earliest places come first: in a stretch that repeats a
        // pattern, the earliest place has the longest match after it.
        for (qsizetype at = source.size() - MatchIndex::kKeySize; at >= 0; at -= kStride) {
            sourceIndex_.add(at);
        }
    }

    QByteArray patch() {
        out_ = kMagic.toByteArray();
        appendNumber(out_, source_.size());
        appendNumber(out_, target_.size());
        appendNumber(out_, 0);
        while (position_ < target_.size()) {
            const Step step = bestStep();
            if (step.saving <= 0) {
                carry();
                continue;
            }
            appendCarried(step.start);
            append(step);
            position_ = step.start + step.length;
            carriedFrom_ = position_;
        }
        appendCarried(position_);
        appendLittleEndian(out_, crc32(source_));
        appendLittleEndian(out_, crc32(target_));
        appendLittleEndian(out_, crc32(out_));
        return out_;
    }

private:
    Step bestStep() const {
        Step best;
        if (position_ < source_.size()) {
            consider(SourceRead, position_, best);
            if (best.length >= kLongRead) {
                return best;
            }
        }
        if (sourceOffset_ < source_.size()) {
            consider(SourceCopy, sourceOffset_, best);
        }
        if (targetOffset_ < position_) {
            consider(TargetCopy, targetOffset_, best);
        }
        const qsizetype carried = position_ - carriedFrom_;
        const bool keyed = position_ + MatchIndex::kKeySize <= target_.size() &&
                           (carried < kPatience || carried % kSparseStep == 0);
        if (keyed) {
            sourceIndex_.visit(target_, position_, kCandidates,
                               [&](qsizetype from) { consider(SourceCopy, from, best); });
        }
        if (position_ > 0) {
            consider(TargetCopy, position_ - 1, best);
        }
        if (keyed) {
            targetIndex_.visit(target_, position_, kCandidates,
                               [&](qsizetype from) { consider(TargetCopy, from, best); });
        }
        return best;
    }

    // Measures the step that reads from `from` for the byte at position_, stretched backwards
    // over the bytes waiting to be carried, and keeps it in best if it saves more.
    void consider(Action action, qsizetype from, Step& best) const {
        const QByteArrayView origin = action == TargetCopy ? target_ : source_;
        const qsizetype forward =
            commonLength(origin.data() + from, target_.data() + position_,
                         std::min(origin.size() - from, target_.size() - position_));
        if (forward == 0) {
            return;
        }
        qsizetype back = 0;
        const qsizetype waiting = std::min(position_ - carriedFrom_, from);
        while (back < waiting && origin[from - back - 1] == target_[position_ - back - 1]) {
            ++back;
        }
        Step step{action, position_ - back, forward + back, from - back, 0};
        step.saving = step.length - cost(step);
        if (step.saving > best.saving) {
            best = step;
        }
    }

    qsizetype cost(const Step& step) const {
        const int length = numberSize(quint64(step.length - 1) << 2);
        switch (step.action) {
            case SourceCopy:
                return length + numberSize(encodedOffset(step.from - sourceOffset_));
            case TargetCopy:
                return length + numberSize(encodedOffset(step.from - targetOffset_));
            default:
                return length;
        }
    }

    // The byte at position_ waits to be carried in the patch, and later bytes may copy it.
    void carry() {
        if (position_ % kStride == 0 && position_ + MatchIndex::kKeySize <= target_.size()) {
            targetIndex_.add(position_);
        }
        ++position_;
    }

    void appendCarried(qsizetype end) {
        if (end > carriedFrom_) {
            appendAction(TargetRead, end - carriedFrom_);
            out_.append(target_.sliced(carriedFrom_, end - carriedFrom_));
        }
    }

    void append(const Step& step) {
        appendAction(step.action, step.length);
        if (step.action == SourceCopy) {
            appendNumber(out_, encodedOffset(step.from - sourceOffset_));
            sourceOffset_ = step.from + step.length;
        } else if (step.action == TargetCopy) {
            appendNumber(out_, encodedOffset(step.from - targetOffset_));
            targetOffset_ = step.from + step.length;
        }
    }

    void appendAction(Action action, qsizetype length) {
        appendNumber(out_, (quint64(length - 1) << 2) | action);
    }

    QByteArrayView source_;
    QByteArrayView target_;
    MatchIndex sourceIndex_;
    MatchIndex targetIndex_;
    QByteArray out_;
    qsizetype position_ = 0;     // the next target byte to decide
    qsizetype carriedFrom_ = 0;  // where the bytes waiting to be carried start
    qsizetype sourceOffset_ = 0;
    qsizetype targetOffset_ = 0;
};

}  // namespace

namespace Bps {

QByteArray make(QByteArrayView source, QByteArrayView target) {
    return Maker(source, target).patch();
}

}  // namespace Bps
