/*
 * Compares the kept original with the game file's present bytes through listChanges, reading the
 * kept copy first in both overloads. A failed read is returned as the error in place of a list.
 */
#include "fields/kept_changes.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"

FileResult<ChangeList> changesSinceKept(const KeptOriginal& original, const QString& gamePath) {
    // The copy first: a damaged copy is the news, whatever the game file is.
    const FileResult<QByteArray> kept = KeptCopy::read(original);
    if (!kept.ok()) {
        return kept.error();
    }
    // Stays in scope until the list is made, because the comparison reads the bytes it holds.
    const FileResult<LockedFile> now =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!now.ok()) {
        return now.error();
    }
    return listChanges(kept.value(), now.value().bytes(), Padding::Leave);
}

FileResult<ChangeList> changesSinceKept(const KeptOriginal& original, const QByteArray& now) {
    const FileResult<QByteArray> kept = KeptCopy::read(original);
    if (!kept.ok()) {
        return kept.error();
    }
    return listChanges(kept.value(), now, Padding::Leave);
}
