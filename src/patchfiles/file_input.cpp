/*
 * Reads patches, mods and game files, writes finished output, and turns each failure into a
 * PatchError with its kind, path and reason. Except where streams are allowed, a reader asks the
 * file system for the file's type and length before opening it. A game file then passes through a
 * fixed order: edition by length, opening under the lock, length again, bytes. Output is checked
 * for refusal before the write begins.
 */
#include "patchfiles/file_input.h"

#include "gamefile/edition.h"
#include "gamefile/output_file.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace PatchFiles {

namespace {

using Kind = PatchError::Kind;

// Carries over only path and reason, so a caller that needs another field of the FileError, such
// as replaced, must look at it itself.
PatchError failure(Kind kind, const FileError& error) {
    return {kind, error.path, error.reason};
}

// Asked before opening, so that a pipe or a device is never opened at all.
Outcome<qint64> regularFileLength(const QString& path) {
    // The word struct is needed because stat is also the name of the function called next.
    struct stat status {};
    // stat follows symbolic links, so a link is judged by the file it points to.
    if (::stat(SystemPath::encode(path).constData(), &status) != 0) {
        return PatchError{Kind::SizeUnknown, path, systemReason(errno)};
    }
    if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
        return PatchError{Kind::SizeUnknown, path, *kind};
    }
    return qint64(status.st_size);
}

}  // namespace

Outcome<> gameFileEdition(const QString& path) {
    const Outcome<qint64> length = regularFileLength(path);
    if (!length.ok()) {
        return length.error();
    }
    // The length travels with the refusal, because patchErrorMessage uses it to tell a file that
    // is too large from one of another edition.
    if (auto refusal = editionRefusal(editionOfLength(length.value()))) {
        return PatchError{Kind::WrongEdition, path, *refusal, length.value()};
    }
    return {};
}

Outcome<QByteArray> readInput(const QString& path, const InputRules& rules) {
    // A stream has no length to ask for beforehand, so there the bound given to readAtMost is the
    // only limit.
    if (!rules.streams) {
        if (const Outcome<qint64> length = regularFileLength(path); !length.ok()) {
            return PatchError{Kind::Unreadable, path, length.error().reason};
        }
    }
    FileResult<QByteArray> bytes = readAtMost(path, rules.largest);
    if (!bytes.ok()) {
        return failure(Kind::Unreadable, bytes.error());
    }
    // This relies on readAtMost giving more than largest bytes for a longer file; one of exactly
    // largest bytes is accepted.
    if (bytes.value().size() > rules.largest) {
        return PatchError{Kind::TooLarge, path, {}, rules.largest};
    }
    return std::move(bytes.value());
}

Outcome<QByteArray> readLockedInput(const QString& path, qint64 largest) {
    if (const Outcome<qint64> length = regularFileLength(path); !length.ok()) {
        return PatchError{Kind::Unreadable, path, length.error().reason};
    } else if (length.value() > largest) {
        // Decided by the length alone, before the file is opened or locked.
        return PatchError{Kind::TooLarge, path, {}, largest};
    }
    FileResult<LockedFile> file = LockedFile::open(path, largest, LockedFile::Access::Read);
    if (!file.ok()) {
        return failure(Kind::Unreadable, file.error());
    }
    return file.value().bytes();
}

Outcome<LockedFile> openGameFile(const QString& path, LockedFile::Access access) {
    if (const Outcome<> edition = gameFileEdition(path); !edition.ok()) {
        return edition.error();
    }
    FileResult<LockedFile> file = LockedFile::open(path, kEdition16Length, access);
    if (!file.ok()) {
        return failure(Kind::Unreadable, file.error());
    }
    // The edition was judged before the lock was held, so the file may have grown or shrunk since.
    if (file.value().size() != kEdition16Length) {
        return PatchError{Kind::Unreadable, path,
                          QCoreApplication::translate(
                              "FileInput", "the file changed its length while it was read")};
    }
    // The lock moves along with the file, so the caller holds it for as long as it keeps the
    // result.
    return std::move(file.value());
}

// The lock ends on return, so the bytes are a snapshot: whoever writes later must compare them
// with the file again.
Outcome<QByteArray> readGameFile(const QString& path) {
    const Outcome<LockedFile> file = openGameFile(path, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    return file.value().bytes();
}

Outcome<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs) {
    if (const std::optional<FileError> refusal = outputRefusal(output, inputs)) {
        return failure(Kind::OutputRefused, *refusal);
    }
    if (const FileResult<> written = writeOutputFile(output, bytes, inputs); !written.ok()) {
        // Once the file is replaced, the WriteFailed text, which says the file is as it was, would
        // be untrue.
        return failure(written.error().replaced ? Kind::PartlyWritten : Kind::WriteFailed,
                       written.error());
    }
    return {};
}

}  // namespace PatchFiles
