#pragma once

#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QByteArrayView>

// BPS patches: "BPS1", the source, target and metadata sizes, a stream of actions, and the
// CRC-32 of the source, of the target and of the patch itself, so a patch knows the file it
// was made for, the file it makes, and whether it arrived whole.
namespace Bps {

struct Header {
    quint64 sourceSize = 0;
    quint64 targetSize = 0;
    QByteArray metadata;
    quint32 sourceCrc = 0;
    quint32 targetCrc = 0;
};

// A patch that turns source into target: unchanged stretches read from the source where they
// stand, blocks found elsewhere in the source or earlier in the target copied from there (a
// run of one byte copies the byte before it), and the rest carried in the patch.
QByteArray make(QByteArrayView source, QByteArrayView target);

// The header and checksums of a patch whose own checksum holds.
Outcome<Header> inspect(QByteArrayView patch);

// The file the patch makes from source. Every size and offset in the patch is checked before
// it is used: a damaged or hostile patch gives a problem, never a read or write outside the
// files, and never a target larger than kLargestGameFile.
Outcome<QByteArray> apply(QByteArrayView patch, QByteArrayView source);

}  // namespace Bps
