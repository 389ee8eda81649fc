/*
 * Tells the edition of a game file from its exact length, without opening it, and words the
 * refusal for an edition that is not accepted.
 */
#include "gamefile/edition.h"

#include "gamefile/system_path.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

Edition editionOfLength(qint64 length) {
    switch (length) {
        case kEdition16Length:
            return Edition::Edition16;
        case kEdition8Length:
            return Edition::Edition8;
        default:
            return Edition::Other;
    }
}

FileResult<Edition> editionOf(const QString& path) {
    struct stat status {};
    if (::stat(SystemPath::encode(path).constData(), &status) != 0) {
        return FileError{path, systemReason(errno)};
    }
    // Asked before the length is used, since st_size tells an edition only for a regular file.
    // stat follows a symbolic link, so the link's target is what is judged.
    if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
        return FileError{path, *kind};
    }
    return editionOfLength(status.st_size);
}

std::optional<QString> editionRefusal(Edition edition) {
    switch (edition) {
        case Edition::Edition16:
            return std::nullopt;
        case Edition::Edition8:
            return QStringLiteral("The 8MB version is not complete yet!");
        case Edition::Other:
            // Leaves the switch for the last return, which also answers a value outside the
            // enumeration.
            break;
    }
    return QStringLiteral("Incorrect filesize. You need the patched version of tc 97/98");
}
