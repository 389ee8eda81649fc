#pragma once

#include "patchformat/bps.h"
#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>

// The patch formats the window and the tool make, describe and apply, one row each: a new
// format is one more row, and both take it from here.
namespace PatchFiles {

enum class Format { Bps, Ips };

struct PatchFormat {
    Format id;
    const char* name;    // "BPS", as messages and the window name the format
    const char* magic;   // how every patch of the format starts
    const char* suffix;  // "bps": the ending of a patch's file name, without the dot
    // Whether a patch checks the file it is applied to; one that does not is applied only to a
    // file of the 16 MB edition.
    bool checksFile;
    Outcome<QByteArray> (*make)(QByteArrayView source, QByteArrayView target);
    Outcome<QByteArray> (*apply)(QByteArrayView patch, QByteArrayView source);
    // Checks the whole patch without a game file; gives its header, for a format that has one.
    Outcome<std::optional<Bps::Header>> (*describe)(QByteArrayView patch);
};

std::span<const PatchFormat> patchFormats();
const PatchFormat& patchFormat(Format format);

// The format a patch's first bytes name, if any.
const PatchFormat* formatOf(QByteArrayView patch);

// The format a file name's ending names, in any letter case, if any.
const PatchFormat* formatNamedBy(const QString& fileName);

}  // namespace PatchFiles
