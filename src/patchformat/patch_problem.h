#pragma once

#include "gamefile/result.h"

#include <QByteArray>
#include <QString>

// Why a patch cannot be made or applied, in words a player understands.
struct PatchProblem {
    enum class Kind {
        Damaged,         // the patch's own checksum fails, or its contents make no sense
        AlreadyApplied,  // the file already is what the patch makes
        WrongFile,       // the file is not the one the patch was made for
        TooLarge,        // the patch would make a file larger than any game file
        Identical,       // making a patch from two files that do not differ
    };
    Kind kind;
    QString message;
};

template <typename T>
using PatchResult = Result<T, PatchProblem>;
