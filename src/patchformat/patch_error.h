#pragma once

#include "gamefile/result.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

// Why a patch or mod could not be made, read, checked or applied, or a file it needs could not
// be used: what went wrong, the file it concerns and the reason in a player's words. The window
// and the tool each turn it into their own message. The patch readers, which work on bytes,
// leave path empty for the caller that knows the file.
struct PatchError {
    enum class Kind {
        Unreadable,         // the file could not be read: reason is the system's
        SizeUnknown,        // the file's length could not be read: reason is the system's
        TooLarge,           // larger than the reader takes: size is that limit; from a patch
                            // reader, a patch that would make a file larger than any game file
        WrongEdition,       // not a game file of the 16 MB edition: size is its length, reason
                            // what the file selection says of it
        UncheckedEdition,   // the same, for an IPS patch, which cannot tell the file otherwise
        NotAPatch,          // neither BPS nor IPS
        DamagedPatch,       // the patch fails its own checks, or would make a file too large
        WrongFile,          // the game file is not the one the patch was made for
        AlreadyApplied,     // the game file already is what the patch makes
        WrongLength,        // the patch would make a file that is no game file of the edition
        Identical,          // making a patch of path and other, which do not differ
        CannotMake,         // the format cannot carry these changes
        OutputRefused,      // the output would land on an input or on a game file
        WriteFailed,        // the file was not written and is as it was
        PartlyWritten,      // a made file took its place, but a later step failed
        PartlyPatched,      // the patched game took its place, but a later step failed
        ChangedSinceCheck,  // the game file changed between the check and the apply
    };
    PatchError() = default;  // for a QVariant
    PatchError(Kind kind, QString path, QString reason = {}, qint64 size = 0, QString other = {})
        : kind(kind),
          path(std::move(path)),
          reason(std::move(reason)),
          size(size),
          other(std::move(other)) {}

    Kind kind = Kind::Unreadable;
    QString path;
    QString reason;
    qint64 size = 0;  // TooLarge: the limit; the editions: the file's length
    QString other;    // Identical: the second file

    // Of a list of patches and mods checked together (see checkStack): the list's file at fault
    // (-1 for the game file itself) and its path, whether it is a patch that does not fit what
    // the files before it leave, and for a mod that cannot be used the lines of its ModError,
    // each naming its place (as lines: this layer sits below the mods library and its type).
    qsizetype item = -1;
    QString itemPath;
    bool afterEarlierItems = false;
    QStringList modProblems;
};

template <typename T = std::monostate>
using Outcome = Result<T, PatchError>;
