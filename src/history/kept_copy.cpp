/*
 * Checks a kept copy's bytes against the size and checksum in its record, and hands them out only
 * when both match.
 */
#include "history/kept_copy.h"

#include "gamefile/edition.h"
#include "history/history_step.h"
#include "history/store_files.h"

#include <QCoreApplication>

#include <cerrno>

namespace KeptCopy {

namespace {

// The context is the one kept_original.cpp uses, so translations of these messages are looked up
// under KeptOriginals.
QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

}  // namespace

// The size is compared first, so bytes of another length are refused without computing a checksum.
bool holds(const KeptOriginal& original, const QByteArray& bytes) {
    return bytes.size() == original.size && fileMarkOf(bytes).checksum == original.xxh128;
}

FileResult<QByteArray> read(const KeptOriginal& original) {
    const FileResult<std::optional<QByteArray>> bytes =
        StoreFiles::read(original.copyPath, kLargestGameFile);
    // A successful read with no value means there is no such file; it is reported with the
    // system's own words for ENOENT.
    if (!bytes.ok() || !bytes.value()) {
        return FileError{original.copyPath,
                         tr("the kept copy cannot be read: %1")
                             .arg(bytes.ok() ? systemReason(ENOENT) : bytes.error().reason)};
    }
    if (!holds(original, *bytes.value())) {
        return FileError{original.copyPath,
                         tr("the kept copy is damaged: it is no longer the file Korvane kept"),
                         false, true};
    }
    return *bytes.value();
}

}  // namespace KeptCopy
