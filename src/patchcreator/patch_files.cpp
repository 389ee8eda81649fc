/*
 * Makes patches from two copies of the game and applies a patch to a game file, reporting each
 * failure as a finished sentence. One path runs from compare, whose Pair holds both copies and
 * their paths, to writePatch. The other runs from check, which works out the patched file in
 * memory, to apply, which writes exactly those bytes. No state is kept between calls: the Pair or
 * the Check carries everything, so the caller must hold on to it from one step to the next.
 */
#include "patchcreator/patch_files.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "gamefile/output_file.h"
#include "gamefile/whole_file.h"
#include "patchformat/bps.h"
#include "patchformat/ips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace PatchFiles {

namespace {

// An Outcome here has a QString as its error, so returning a translated sentence is what makes a
// call fail, while an empty pair of braces means success.
QString tr(const char* text) {
    return QCoreApplication::translate("PatchFiles", text);
}

QString named(const QString& path) {
    return QDir::toNativeSeparators(path);
}

Outcome<QByteArray> readFile(const QString& path) {
    // A pipe or a device is never opened: it could hold the window up, or never end.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return tr("%1 could not be read: %2.").arg(named(path), systemReason(errno));
    }
    if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
        return tr("%1 could not be read: %2.").arg(named(path), *kind);
    }
    FileResult<QByteArray> bytes = readAtMost(path, kLargestPatchedFile);
    if (!bytes.ok()) {
        return tr("%1 could not be read: %2.").arg(named(path), bytes.error().reason);
    }
    // The message gives the limit and not the file's length, since the read was bounded and the
    // bytes need not be the whole file.
    if (bytes.value().size() > kLargestPatchedFile) {
        return tr("%1 is larger than any game file or patch (more than %2 bytes).")
            .arg(named(path))
            .arg(kLargestPatchedFile);
    }
    return bytes.value();
}

// Only the length decides the edition: the contents are not looked at. A failed read passes
// through with its own message.
Outcome<QByteArray> readGameFile(const QString& path) {
    Outcome<QByteArray> bytes = readFile(path);
    if (bytes.ok() && editionOfLength(bytes.value().size()) != Edition::Edition16) {
        return tr("%1 is not a game file of the 16 MB edition: it is %2 bytes long, not %3.")
            .arg(named(path))
            .arg(bytes.value().size())
            .arg(kEdition16Length);
    }
    return bytes;
}

// Expects bytes to be complete already, so a patch that cannot be made never reaches the disk. The
// inputs are the files that must survive.
Outcome<> writeWhole(const QString& path, const QByteArray& bytes, const QStringList& inputs) {
    if (const std::optional<FileError> refusal = outputRefusal(path, inputs)) {
        return tr("%1 was not written: %2.").arg(named(path), refusal->reason);
    }
    if (const FileResult<> written = writeOutputFile(path, bytes, inputs); !written.ok()) {
        // When replaced is set, the new file is already in place and a later step failed, so the
        // player must not be told that the file is as it was.
        return written.error().replaced
                   ? tr("%1 has been written, but not every step succeeded: %2.")
                         .arg(named(path), written.error().reason)
                   : tr("%1 could not be written: %2. The file is as it was.")
                         .arg(named(path), written.error().reason);
    }
    return {};
}

// A refused Check has no patched bytes and no changes. The original is empty when one of the two
// files could not be read, otherwise it is the game file as read.
Check refused(const QByteArray& original, const QString& verdict) {
    return Check{false, verdict, original, {}, {}};
}

}  // namespace

// The unchanged file is read first, so if both are at fault the player hears of that one only.
Outcome<Pair> compare(const QString& unchangedPath, const QString& changedPath) {
    const Outcome<QByteArray> unchanged = readGameFile(unchangedPath);
    if (!unchanged.ok()) {
        return unchanged.error();
    }
    const Outcome<QByteArray> changed = readGameFile(changedPath);
    if (!changed.ok()) {
        return changed.error();
    }
    if (unchanged.value() == changed.value()) {
        return tr("The two files are the same, so a patch would change nothing.");
    }
    // The paths travel with the bytes so that writePatch can refuse to write over either source.
    return Pair{unchanged.value(),
                changed.value(),
                listChanges(unchanged.value(), changed.value()),
                {unchangedPath, changedPath}};
}

Outcome<> writePatch(const QString& path, Format format, const Pair& pair) {
    if (format == Format::Bps) {
        return writeWhole(path, Bps::make(pair.unchanged, pair.changed), pair.paths);
    }
    // Making an IPS patch can fail, unlike the BPS call above, whose bytes are passed straight on;
    // its error must be returned before anything is written.
    const PatchResult<QByteArray> patch = Ips::make(pair.unchanged, pair.changed);
    if (!patch.ok()) {
        return patch.error().message;
    }
    return writeWhole(path, patch.value(), pair.paths);
}

Outcome<> writeText(const QString& path, const QString& text, const QStringList& inputs) {
    return writeWhole(path, text.toUtf8(), inputs);
}

// The length is tested first, so a wrong-sized file that a patch leaves unchanged is refused for
// its size, not as already patched. An empty result means that the patched file may be used.
std::optional<QString> refusalOfResult(const QByteArray& original, const QByteArray& patched) {
    // The editor's screens write at the positions of the 16 MB edition: a patched file of any
    // other length would have them write into the wrong places.
    if (editionOfLength(patched.size()) != Edition::Edition16) {
        return tr("The patch would make a file of %1 bytes, which is not a game file of the "
                  "16 MB edition (%2 bytes).")
            .arg(patched.size())
            .arg(kEdition16Length);
    }
    // An IPS patch carries no checksum: a file it leaves unchanged already has its changes.
    if (patched == original) {
        return tr("This file already has the changes of this patch.");
    }
    return std::nullopt;
}

// The first bytes of the patch decide its format, whatever its name. Every way out returns a
// Check, and fits is true only on the last one.
Check check(const QString& patchPath, const QString& gamePath) {
    const Outcome<QByteArray> patch = readFile(patchPath);
    if (!patch.ok()) {
        return refused({}, patch.error());
    }
    // The game file is read without the edition test, because a BPS patch is left to judge its own
    // source. A file of another length can therefore pass if the result has the right one.
    const Outcome<QByteArray> game = readFile(gamePath);
    if (!game.ok()) {
        return refused({}, game.error());
    }
    const QByteArray& original = game.value();
    // Only a starting value: each branch below either assigns the real result or returns.
    PatchResult<QByteArray> patched = QByteArray();
    if (patch.value().startsWith("BPS1")) {
        patched = Bps::apply(patch.value(), original);
    } else if (patch.value().startsWith("PATCH")) {
        // An IPS patch carries no checksum: the edition is the only check of the file.
        if (editionOfLength(original.size()) != Edition::Edition16) {
            return refused(original, tr("%1 is not a game file of the 16 MB edition, and this "
                                        "IPS patch cannot tell which file it was made for.")
                                         .arg(named(gamePath)));
        }
        patched = Ips::apply(patch.value(), original);
    } else {
        return refused(original, tr("%1 is neither a BPS nor an IPS patch.").arg(named(patchPath)));
    }
    if (!patched.ok()) {
        return refused(original, patched.error().message);
    }
    // Applies to both formats: a patch that ran without error may still give a file the editor
    // cannot use, or the same file again.
    if (const std::optional<QString> refusal = refusalOfResult(original, patched.value())) {
        return refused(original, *refusal);
    }
    QList<Change> changes = listChanges(original, patched.value());
    return Check{true, tr("The patch fits this file. These are the changes it will make:"),
                 original, patched.value(), changes};
}

// A Check that does not fit is turned down with its own verdict before the game file is opened.
Outcome<> apply(const QString& gamePath, const Check& check) {
    if (!check.fits) {
        return check.verdict;
    }
    // The file is opened before the comparison and stays open in game until the replacement is
    // done, so that what is compared is what gets replaced.
    FileResult<LockedFile> game =
        LockedFile::open(gamePath, kLargestPatchedFile, LockedFile::Access::Replace);
    if (!game.ok()) {
        return tr("%1 could not be read: %2.").arg(named(gamePath), game.error().reason);
    }
    // The patched bytes were worked out from check.original. If a screen saved one field after the
    // check, writing them would silently undo that save, so a single differing byte is enough to
    // refuse.
    if (game.value().bytes() != check.original) {
        return tr("%1 has changed since the patch was checked. Check the patch again.")
            .arg(named(gamePath));
    }
    if (const FileResult<> written = game.value().replace(check.patched); !written.ok()) {
        return written.error().replaced
                   ? tr("%1 has been patched, but not every step succeeded: %2.")
                         .arg(named(gamePath), written.error().reason)
                   : tr("%1 could not be written: %2. The file is as it was.")
                         .arg(named(gamePath), written.error().reason);
    }
    return {};
}

}  // namespace PatchFiles
