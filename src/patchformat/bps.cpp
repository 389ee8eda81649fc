/*
 * Checks a BPS patch and replays its actions onto a source file held in memory. inspect settles by
 * the patch's own checksum that it is whole before a Cursor reads any number from it. apply goes
 * through inspect, matches the source against the header, then runs the actions with a second
 * Cursor that ends where the footer begins. Each action appends to one growing target, so the
 * count of bytes made so far is also where SourceRead reads and the limit below which TargetCopy
 * must start. Errors leave with an empty path, since only byte views are known here.
 */
#include "patchformat/bps.h"

#include "gamefile/edition.h"
#include "patchformat/bps_format.h"
#include "patchformat/crc32.h"

#include <QCoreApplication>

using namespace BpsFormat;

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Bps", text);
}

// The detail lands in the middle of a sentence, so it is passed without a capital or a full stop.
PatchError damaged(const QString& detail) {
    return {PatchError::Kind::DamagedPatch, QString(),
            tr("The patch file is damaged: %1.").arg(detail)};
}

// The caller makes sure that four bytes follow. The bytes 78 56 34 12 (hex) give 0x12345678.
quint32 littleEndianAt(QByteArrayView bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through quint8 first keeps a byte of 0x80 or more from being sign-extended over
        // the higher bits.
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    }
    return value;
}

// Reads the patch front to back, never past `end`.
class Cursor {
public:
    Cursor(QByteArrayView bytes, qsizetype end) : bytes_(bytes), end_(end) {}

    bool atEnd() const { return position_ >= end_; }
    qsizetype position() const { return position_; }
    qsizetype left() const { return end_ - position_; }

    // BPS numbers: seven bits a byte, low bits first, the last byte marked by its top bit,
    // each longer form starting where the shorter ones end. A number too large for 64 bits
    // is damage, not a wrap-around.
    bool number(quint64& value) {
        value = 0;
        quint64 shift = 1;
        for (;;) {
            if (atEnd()) {
                return false;
            }
            const quint8 byte = quint8(bytes_[position_++]);
            quint64 part = 0;
            if (__builtin_mul_overflow(quint64(byte & 0x7F), shift, &part) ||
                __builtin_add_overflow(value, part, &value)) {
                return false;
            }
            if (byte & 0x80) {
                return true;
            }
            // Adding the next place value gives each number a single encoding: 0xFF is 127, and
            // 0x00 0x80 is 128, because the first byte adds 0, this step adds 128 and the last
            // byte adds 0 times 128.
            if (__builtin_mul_overflow(shift, quint64(128), &shift) ||
                __builtin_add_overflow(value, shift, &value)) {
                return false;
            }
        }
    }

    // Checks nothing itself: the caller compares the length with left() first. The view points
    // into the patch and is valid only as long as the patch's bytes are.
    QByteArrayView take(qsizetype length) {
        const QByteArrayView part = bytes_.sliced(position_, length);
        position_ += length;
        return part;
    }

private:
    QByteArrayView bytes_;
    qsizetype end_;
    qsizetype position_ = 0;
};

// The lowest bit is the sign and the rest the distance: 4 gives 2, 5 gives -2. The distance is
// bounded before the cast, which also keeps the running offsets it is added to from overflowing.
bool signedOffset(Cursor& cursor, qint64& delta) {
    quint64 encoded = 0;
    if (!cursor.number(encoded) || (encoded >> 1) > quint64(kLargestGameFile)) {
        return false;
    }
    delta = (encoded & 1) ? -qint64(encoded >> 1) : qint64(encoded >> 1);
    return true;
}

// The header after "BPS1", leaving the cursor at the first action.
Outcome<Bps::Header> readHeader(QByteArrayView patch, Cursor& cursor) {
    Bps::Header header;
    quint64 metadataSize = 0;
    // Needs no length check, since inspect has already refused a patch too short to hold the
    // magic.
    cursor.take(kMagic.size());
    if (!cursor.number(header.sourceSize) || !cursor.number(header.targetSize) ||
        !cursor.number(metadataSize) || metadataSize > quint64(cursor.left())) {
        return damaged(tr("its header is cut short"));
    }
    header.metadata = cursor.take(qsizetype(metadataSize)).toByteArray();
    const qsizetype footer = patch.size() - kFooterSize;
    header.sourceCrc = littleEndianAt(patch, footer);
    header.targetCrc = littleEndianAt(patch, footer + 4);
    return header;
}

}  // namespace

namespace Bps {

Outcome<Header> inspect(QByteArrayView patch) {
    // The 3 is one byte for each of the header's three numbers at their shortest. Past this test,
    // the footer can be read without going before the start of the patch.
    if (patch.size() < kMagic.size() + 3 + kFooterSize || !patch.startsWith(kMagic)) {
        return PatchError{PatchError::Kind::DamagedPatch, QString(),
                          tr("This is not a BPS patch: it does not start with \"BPS1\".")};
    }
    const qsizetype footer = patch.size() - kFooterSize;
    // The patch's checksum is its last four bytes and covers all before them, the source and
    // target checksums included.
    if (crc32(patch.first(footer + 8)) != littleEndianAt(patch, footer + 8)) {
        return damaged(tr("its checksum does not match its contents"));
    }
    Cursor cursor(patch, footer);
    return readHeader(patch, cursor);
}

Outcome<QByteArray> apply(QByteArrayView patch, QByteArrayView source) {
    const Outcome<Header> inspected = inspect(patch);
    if (!inspected.ok()) {
        return inspected.error();
    }
    const Header& header = inspected.value();
    const quint32 fileCrc = crc32(source);
    if (quint64(source.size()) != header.sourceSize || fileCrc != header.sourceCrc) {
        // Asked only once the source test has failed, so a patch whose source and target are the
        // same file is applied here and not reported as already applied.
        if (quint64(source.size()) == header.targetSize && fileCrc == header.targetCrc) {
            return PatchError{PatchError::Kind::AlreadyApplied, QString(),
                              tr("This file already has the changes of this patch.")};
        }
        return PatchError{
            PatchError::Kind::WrongFile, QString(),
            tr("This is not the file the patch was made for. The patch expects a file of %1 "
               "bytes with checksum %2; this file has %3 bytes and checksum %4.")
                .arg(header.sourceSize)
                .arg(header.sourceCrc, 8, 16, QLatin1Char('0'))
                .arg(source.size())
                .arg(fileCrc, 8, 16, QLatin1Char('0'))};
    }
    // Must come before the size is cast to qsizetype and reserved below.
    if (header.targetSize > quint64(kLargestGameFile)) {
        return PatchError{PatchError::Kind::TooLarge, QString(),
                          tr("The patch would make a file of %1 bytes, larger than any game "
                             "file.")
                              .arg(header.targetSize)};
    }

    // inspect's cursor is gone, so the header is read again to bring this one to the first action.
    Cursor cursor(patch, patch.size() - kFooterSize);
    if (auto reread = readHeader(patch, cursor); !reread.ok()) {
        return reread.error();
    }
    const qsizetype targetSize = qsizetype(header.targetSize);
    // Room for the declared size, filled only as actions write: a hostile header costs an
    // allocation it never fills, not the time to clear it.
    QByteArray target;
    target.reserve(targetSize);
    qsizetype output = 0;
    // Both offsets live across actions: each delta counts from where the last copy of the same
    // kind ended, not from the start of the file.
    qint64 sourceOffset = 0;
    qint64 targetOffset = 0;
    while (!cursor.atEnd()) {
        quint64 data = 0;
        if (!cursor.number(data)) {
            return damaged(tr("an action is cut short"));
        }
        // The low two bits choose the action and the rest is the length less one: 14 is action 2
        // with length 4. An action therefore makes at least one byte.
        const quint64 length = (data >> 2) + 1;
        // Compared with the room left, which is never negative, so a huge length is refused before
        // the cast.
        if (length > quint64(targetSize - output)) {
            return damaged(tr("an action writes past the end of the file it makes"));
        }
        const qsizetype count = qsizetype(length);
        switch (data & 3) {
            case SourceRead:
                if (output + count > source.size()) {
                    return damaged(tr("an action reads past the end of the original file"));
                }
                target.append(source.sliced(output, count));
                break;
            case TargetRead:
                if (count > cursor.left()) {
                    return damaged(tr("an action's bytes are cut short"));
                }
                target.append(cursor.take(count));
                break;
            case SourceCopy: {
                qint64 delta = 0;
                if (!signedOffset(cursor, delta)) {
                    return damaged(tr("an action is cut short"));
                }
                sourceOffset += delta;
                if (sourceOffset < 0 || sourceOffset + count > source.size()) {
                    return damaged(tr("an action copies from outside the original file"));
                }
                target.append(source.sliced(sourceOffset, count));
                sourceOffset += count;
                break;
            }
            case TargetCopy: {
                qint64 delta = 0;
                if (!signedOffset(cursor, delta)) {
                    return damaged(tr("an action is cut short"));
                }
                targetOffset += delta;
                // Only the start is checked, because each byte appended extends what the next may
                // read. With output 10, offset 9 and count 5, byte 9 is repeated five times.
                if (targetOffset < 0 || targetOffset >= output) {
                    return damaged(tr("an action copies from a part of the file not made yet"));
                }
                // The copy may overlap its own output, repeating what it has just written,
                // so it goes byte by byte.
                for (qsizetype i = 0; i < count; ++i) {
                    target.append(target.at(targetOffset + i));
                }
                targetOffset += count;
                break;
            }
        }
        output += count;
    }
    // Only too short is possible here, since an action running past the end was refused in the
    // loop.
    if (output != targetSize) {
        return damaged(tr("it makes a file shorter than it says"));
    }
    // Catches actions that stay within bounds but build other bytes than the header promises.
    if (crc32(target) != header.targetCrc) {
        return damaged(tr("the file it makes does not match its checksum"));
    }
    return target;
}

}  // namespace Bps
