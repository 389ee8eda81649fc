/*
 * Makes and applies IPS patches on byte views held in memory. Making scans the target once for
 * runs of bytes that differ from the source, then cuts each run into records that fit the format's
 * size and offset fields. Applying first parses the whole patch into a list of records, checking
 * as it goes, and builds the target only once that has succeeded, so a bad patch gives an error
 * and no partial file. Those records point into the patch's bytes rather than copying them.
 */
#include "patchformat/ips.h"

#include "gamefile/edition.h"

#include <QCoreApplication>

#include <optional>
#include <vector>

namespace {

constexpr QByteArrayView kMagic("PATCH");
// The three bytes of "EOF" read as an offset: no record may start there.
constexpr qsizetype kEndMarker = 0x454F46;
constexpr qsizetype kLargestOffset = 0xFFFFFF;
// The size field's two bytes hold no more; a size of zero is taken, as it marks a repeat record.
constexpr qsizetype kLargestRecord = 0xFFFF;
// A record costs 5 bytes of header: unchanged gaps shorter than that are cheaper carried.
constexpr qsizetype kRecordHeader = 5;
// A repeat record costs 8 bytes in all; a run of one byte shorter than that is carried.
constexpr qsizetype kShortestRepeat = 9;

QString tr(const char* text) {
    return QCoreApplication::translate("Ips", text);
}

PatchError damaged(const QString& detail) {
    return {PatchError::Kind::DamagedPatch, QString(),
            tr("The patch file is damaged: %1.").arg(detail)};
}

// Writes only the low bytes of value, so it has to fit: 0x012345 in 3 bytes gives 01 23 45.
void appendBigEndian(QByteArray& out, qsizetype value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// The caller checks that count bytes are there. Without the cast to quint8, a byte of 0x80 or more
// could be sign-extended and spoil the bytes before it.
qsizetype bigEndianAt(QByteArrayView bytes, qsizetype at, int count) {
    qsizetype value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | quint8(bytes[at + i]);
    }
    return value;
}

// length must be from 1 to kLargestRecord: a literal record of size 0 would be read back as a
// repeat.
void appendRecord(QByteArray& out, QByteArrayView target, qsizetype start, qsizetype length) {
    appendBigEndian(out, start, 3);
    const QByteArrayView bytes = target.sliced(start, length);
    const bool repeated =
        length >= kShortestRepeat &&
        std::all_of(bytes.begin(), bytes.end(), [&](char byte) { return byte == bytes.front(); });
    if (repeated) {
        appendBigEndian(out, 0, 2);
        appendBigEndian(out, length, 2);
        out.append(bytes.front());
    } else {
        appendBigEndian(out, length, 2);
        out.append(bytes);
    }
}

// apply() tells the two kinds apart by whether bytes is empty, which works because a literal
// record has at least one byte.
struct Record {
    qsizetype offset;
    qsizetype length;
    QByteArrayView bytes;  // empty for a repeat
    char repeated = 0;
};

}  // namespace

namespace Ips {

Outcome<QByteArray> make(QByteArrayView source, QByteArrayView target) {
    if (target.size() > kLargestOffset + 1) {
        return PatchError{PatchError::Kind::TooLarge, QString(),
                          tr("An IPS patch cannot reach past 16 MiB; use BPS.")};
    }
    // The size test comes first, so source is not read past its end; target bytes beyond it count
    // as differing even when they are zero.
    auto differs = [&](qsizetype at) { return at >= source.size() || source[at] != target[at]; };

    // Runs of differing bytes, with short unchanged gaps folded into them.
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype at = 0; at < target.size(); ++at) {
        if (!differs(at)) {
            continue;
        }
        // A run's end is exclusive, so the subtraction gives the gap's length. After a run ending
        // at 10, a difference at 14 leaves a gap of 4 and extends the run to 15; one at 15 starts
        // a new run.
        if (!runs.empty() && at - runs.back().second < kRecordHeader) {
            runs.back().second = at + 1;
        } else {
            runs.emplace_back(at, at + 1);
        }
    }

    QByteArray out(kMagic.toByteArray());
    for (auto [start, end] : runs) {
        if (start == kEndMarker) {
            --start;  // a record there would read as the end of the patch
        }
        while (start < end) {
            // A run from 0 to 70000 becomes records of 65535 and 4465 bytes.
            qsizetype length = std::min(kLargestRecord, end - start);
            // The next record would start on the end marker, so this one stops a byte early and
            // the next starts at 0x454F45. A run that ends there has no next record and stays
            // whole.
            if (start + length == kEndMarker && start + length < end) {
                --length;
            }
            appendRecord(out, target, start, length);
            start += length;
        }
    }
    out.append("EOF");
    if (target.size() < source.size()) {
        appendBigEndian(out, target.size(), 3);
    }
    return out;
}

Outcome<QByteArray> apply(QByteArrayView patch, QByteArrayView source) {
    if (!patch.startsWith(kMagic)) {
        return PatchError{PatchError::Kind::DamagedPatch, QString(),
                          tr("This is not an IPS patch: it does not start with \"PATCH\".")};
    }
    std::vector<Record> records;
    qsizetype length = source.size();
    std::optional<qsizetype> cutTo;
    qsizetype at = kMagic.size();
    for (;;) {
        if (patch.size() - at < 3) {
            return damaged(tr("it ends before its end marker"));
        }
        const qsizetype offset = bigEndianAt(patch, at, 3);
        at += 3;
        if (offset == kEndMarker) {
            const qsizetype rest = patch.size() - at;
            // Exactly three bytes here are the length to cut to.
            if (rest == 3) {
                cutTo = bigEndianAt(patch, at, 3);
            } else if (rest != 0) {
                return damaged(tr("it has %1 unexpected bytes after its end marker").arg(rest));
            }
            break;
        }
        if (patch.size() - at < 2) {
            return damaged(tr("a record is cut short"));
        }
        Record record{offset, bigEndianAt(patch, at, 2), {}, 0};
        at += 2;
        if (record.length > 0) {
            if (patch.size() - at < record.length) {
                return damaged(tr("a record's bytes are cut short"));
            }
            record.bytes = patch.sliced(at, record.length);
            at += record.length;
        } else {
            if (patch.size() - at < 3) {
                return damaged(tr("a repeat record is cut short"));
            }
            record.length = bigEndianAt(patch, at, 2);
            record.repeated = patch[at + 2];
            at += 3;
            if (record.length == 0) {
                return damaged(tr("a repeat record repeats nothing"));
            }
        }
        // Taken over all records because they may come in any order. The limit is checked before
        // anything is allocated.
        length = std::max(length, record.offset + record.length);
        if (length > kLargestGameFile) {
            return PatchError{PatchError::Kind::TooLarge, QString(),
                              tr("The patch would make a file larger than any game file.")};
        }
        records.push_back(record);
    }
    if (cutTo && *cutTo > length) {
        return damaged(tr("it asks to cut the file to %1 bytes, longer than the file").arg(*cutTo));
    }

    // Places beyond the source that no record covers stay zero. length started at the source's
    // size, so the copy below fits.
    QByteArray target(length, '\0');
    std::copy(source.begin(), source.end(), target.begin());
    // Applied in patch order, so where records overlap the later one wins.
    for (const Record& record : records) {
        if (record.bytes.isEmpty()) {
            std::fill_n(target.begin() + record.offset, record.length, record.repeated);
        } else {
            std::copy(record.bytes.begin(), record.bytes.end(), target.begin() + record.offset);
        }
    }
    // Cut last, since records may write beyond the final length.
    if (cutTo) {
        target.truncate(*cutTo);
    }
    return target;
}

}  // namespace Ips
