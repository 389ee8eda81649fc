#include "patchformat/match_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Buckets stay between 1 Ki and 1 Mi: a few for a short file, and no more than a game file
// fills.
constexpr int kFewestBits = 10;
constexpr int kMostBits = 20;

}  // namespace

MatchIndex::MatchIndex(QByteArrayView bytes, qsizetype expected)
    : bytes_(bytes),
      shift_(64 - std::clamp(int(std::bit_width(quint64(expected))), kFewestBits, kMostBits)),
      heads_(size_t(1) << (64 - shift_), -1) {
    Q_ASSERT(bytes.size() <= std::numeric_limits<qint32>::max());
    entries_.reserve(size_t(expected));
}

void MatchIndex::add(qsizetype at) {
    qint32& head = heads_[bucket(keyAt(bytes_, at))];
    entries_.push_back(Entry{qint32(at), head});
    head = qint32(entries_.size() - 1);
}

quint64 MatchIndex::keyAt(QByteArrayView bytes, qsizetype at) {
    quint64 key = 0;
    std::memcpy(&key, bytes.data() + at, kKeySize);
    return key;
}

quint32 MatchIndex::bucket(quint64 key) const {
    // Fibonacci hashing: the multiplication mixes every key byte into the top bits.
    return quint32((key * 0x9E3779B97F4A7C15ULL) >> shift_);
}
