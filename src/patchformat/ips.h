#pragma once

#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QByteArrayView>

// IPS patches, for tools that know no other format: "PATCH", records of a 3-byte offset and a
// 2-byte size (big-endian) followed by the bytes, or by a count and one byte repeated, then
// "EOF" and, optionally, 3 bytes giving the length to cut the file to. They carry no
// checksum, so they cannot tell which file they were made for.
namespace Ips {

// The patch that turns source into target: every differing byte, every byte target has
// beyond source's end, and the length to cut to when target is shorter. Files beyond the
// 3-byte offsets' reach are refused.
Outcome<QByteArray> make(QByteArrayView source, QByteArrayView target);

// The file the patch makes from source. A patch that is cut short, has a repeat count of
// zero, has anything after its end but a length, or would make a file larger than
// kLargestGameFile gives a problem and nothing else.
Outcome<QByteArray> apply(QByteArrayView patch, QByteArrayView source);

}  // namespace Ips
