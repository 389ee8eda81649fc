/*
 * Keeps one table of the patch formats, so that callers can make, apply and describe a patch
 * without knowing which format it is. The lookups find a row by id, by the first bytes of a patch
 * or by a file name, and return a reference or pointer into the table, valid as long as the
 * program runs.
 */
#include "patchfiles/patch_formats.h"

#include "gamefile/edition.h"
#include "patchformat/ips.h"

#include <algorithm>

namespace PatchFiles {

namespace {

// Wraps the plain bytes in an Outcome, giving the signature that the table shares with Ips::make.
Outcome<QByteArray> makeBps(QByteArrayView source, QByteArrayView target) {
    return Bps::make(source, target);
}

Outcome<std::optional<Bps::Header>> describeBps(QByteArrayView patch) {
    const Outcome<Bps::Header> header = Bps::inspect(patch);
    if (!header.ok()) {
        return header.error();
    }
    return std::optional(header.value());
}

Outcome<std::optional<Bps::Header>> describeIps(QByteArrayView patch) {
    // Reading the records over a file of the accepted edition checks the whole patch.
    const Outcome<QByteArray> read = Ips::apply(patch, QByteArray(kEdition16Length, '\0'));
    if (!read.ok()) {
        return read.error();
    }
    // Success without a header: the patch is readable, but the format has none to show.
    return std::optional<Bps::Header>();
}

// Values are matched to the members of PatchFormat by order alone.
const PatchFormat kFormats[] = {
    {Format::Bps, "BPS", "BPS1", "bps", true, makeBps, Bps::apply, describeBps},
    {Format::Ips, "IPS", "PATCH", "ips", false, Ips::make, Ips::apply, describeIps},
};

}  // namespace

std::span<const PatchFormat> patchFormats() {
    return kFormats;
}

// Each Format needs a row in kFormats, as the result is used without a test.
const PatchFormat& patchFormat(Format format) {
    return *std::ranges::find(kFormats, format, &PatchFormat::id);
}

const PatchFormat* formatOf(QByteArrayView patch) {
    const auto found = std::ranges::find_if(
        kFormats, [patch](const PatchFormat& format) { return patch.startsWith(format.magic); });
    return found == std::ranges::end(kFormats) ? nullptr : &*found;
}

// The dot counts and case does not: "a.BPS" matches, "abps" and "a.bps.txt" do not.
const PatchFormat* formatNamedBy(const QString& fileName) {
    const auto found = std::ranges::find_if(kFormats, [&fileName](const PatchFormat& format) {
        return fileName.endsWith(QLatin1Char('.') + QLatin1String(format.suffix),
                                 Qt::CaseInsensitive);
    });
    return found == std::ranges::end(kFormats) ? nullptr : &*found;
}

}  // namespace PatchFiles
