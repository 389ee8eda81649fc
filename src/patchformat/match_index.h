#pragma once

#include <QByteArrayView>

#include <vector>

// Where runs of kKeySize bytes occur in one file, found by a hash of those bytes: how the BPS
// maker finds earlier places that hold the bytes it is about to write. A hash can match bytes
// that differ, so a caller compares the bytes at each place it is given. Places are held in 32
// bits, half the memory of 64, for files under 2 GiB (a patch's files are a few MB).
class MatchIndex {
public:
    static constexpr qsizetype kKeySize = 8;

    // An index of places in bytes, with buckets and room for about `expected` of them.
    MatchIndex(QByteArrayView bytes, qsizetype expected);

    // Adds the place `at`, which needs kKeySize bytes from there on.
    void add(qsizetype at);

    // Calls found(place) for the places added whose hash is that of the kKeySize bytes at
    // bytes[at], newest first, at most limit of them.
    template <typename Visit>
    void visit(QByteArrayView bytes, qsizetype at, int limit, Visit found) const {
        for (qint32 entry = heads_[bucket(keyAt(bytes, at))]; entry >= 0 && limit > 0;
             entry = entries_[entry].previous, --limit) {
            found(entries_[entry].place);
        }
    }

private:
    struct Entry {
        qint32 place;
        qint32 previous;  // the entry added before it to the same bucket, or -1
    };

    static quint64 keyAt(QByteArrayView bytes, qsizetype at);
    quint32 bucket(quint64 key) const;

    QByteArrayView bytes_;
    int shift_;
    std::vector<qint32> heads_;  // each bucket's newest entry, or -1
    std::vector<Entry> entries_;
};
