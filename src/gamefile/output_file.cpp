/*
 * Decides whether a command may write to the output it was given, and then writes it.
 * outputRefusal() compares the output's device and inode with those of the inputs, then looks at
 * its length if it is a regular file. writeOutputFile() asks it before the first byte goes out,
 * and picks standard output or a whole-file replace.
 */
#include "gamefile/output_file.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("OutputFile", text);
}

bool statOf(const QString& path, struct stat& status) {
    return ::stat(SystemPath::encode(path).constData(), &status) == 0;
}

FileResult<> writeStandardOutput(const QByteArray& bytes) {
    // fwrite may do no more than fill the buffer, so a full disk can first show at the flush; both
    // have to succeed.
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) !=
            std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        return FileError{QStringLiteral("-"),
                         tr("standard output could not be written: %1").arg(systemReason(errno))};
    }
    return {};
}

}  // namespace

std::optional<FileError> outputRefusal(const QString& output, const QStringList& inputs) {
    struct stat target {};
    // Standard output may be a file too: "korvane-cli export game.exe >> game.exe".
    const bool standardOutput = output == QStringLiteral("-");
    // An output that cannot be examined, such as one that does not exist yet, has nothing to
    // protect here and is not refused.
    if (standardOutput ? ::fstat(STDOUT_FILENO, &target) != 0 : !statOf(output, target)) {
        return std::nullopt;
    }
    for (const QString& input : inputs) {
        struct stat read {};
        // An input of "-" is not looked up as a path. Inode numbers repeat from one file system to
        // another, so the device has to match as well.
        if (input != QStringLiteral("-") && statOf(input, read) && read.st_dev == target.st_dev &&
            read.st_ino == target.st_ino) {
            return FileError{output, tr("this is the same file as %1, which is read to make it; "
                                        "choose another name for what is written")
                                         .arg(QDir::toNativeSeparators(input))};
        }
    }
    if (S_ISREG(target.st_mode) && editionOfLength(target.st_size) != Edition::Other) {
        return FileError{output, tr("this is a game file (%1 bytes), which Korvane never "
                                    "overwrites with anything else; choose another name")
                                     .arg(target.st_size)};
    }
    return std::nullopt;
}

FileResult<> writeOutputFile(const QString& output, const QByteArray& bytes,
                             const QStringList& inputs) {
    if (std::optional<FileError> refusal = outputRefusal(output, inputs)) {
        return *refusal;
    }
    if (output == QStringLiteral("-")) {
        return writeStandardOutput(bytes);
    }
    return replaceWholeFile(output, bytes);
}
