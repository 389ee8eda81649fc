#pragma once

#include "gamefile/file_error.h"
#include "history/game_change.h"
#include "history/history_step.h"
#include "history/kept_original.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The one change of a game file whole, for the tool, the Patch Creator and a restore alike: the
// file and its history are locked and read once (GameChange::open, the history under the store's
// lock), the change planned from the bytes read, the file's original kept from those very bytes
// unless one is kept, the change named by field, its step recorded with the history as read, and
// the file replaced. No question is asked while the locks are held: where the plan needs the
// caller's yes, or no copy of the original could be kept and the caller asks, the locks are let
// go first; a yes opens the file again, and holds only for a file that still holds the bytes
// planned from. A file changed while the question was open is planned again from what it then
// holds (ChangeDone::planAgain), and asked about again where that plan needs it.

// What a change does when no copy of the file's original can be kept. A damaged store stops the
// change whatever the policy, with nothing written.
enum class KeepPolicy {
    Required,  // nothing is written (ChangeDone::notKept says why)
    Ask,       // ChangeWay::goOnWithoutCopy decides, asked with no lock held
    GoOn,      // written without a copy (ChangeDone::notKept says why there is none)
};

// What the file is to become, planned from the file as read.
struct ChangePlan {
    QByteArray bytes;         // the file as read: nothing to write
    bool writesOver = false;  // written only after the caller's yes (ChangeWay::writeOver)
    bool stop = false;        // the caller will not write it, for a reason it tells itself
};

struct ChangeWay {
    GameChange::Expect expect = GameChange::Expect::Edition16;
    // Plans the change from now, under the locks; allowed: writing over was allowed for these
    // very bytes. Called again after each question, so it keeps nothing from an earlier call.
    std::function<ChangePlan(const QByteArray& now, bool allowed)> plan;
    // Whether to write over what the plan is to write over; asked with no lock held. None: never.
    std::function<bool()> writeOver;
    KeepPolicy keep = KeepPolicy::Required;
    // KeepPolicy::Ask: whether to go on without a copy, told why none could be kept.
    std::function<bool(const FileError&)> goOnWithoutCopy;
    StepCause cause;      // its changes left to namer
    StepNamer namer;      // names the step's change list by field
    bool dryRun = false;  // planned, never kept or written
};

struct ChangeDone {
    QByteArray from;  // the file as the change was planned from
    QByteArray to;    // what the plan made of it
    bool written = false;
    bool keptNow = false;  // the original was kept by this change, from the bytes in from
    // What that keep did: where the bytes were seen before, or that they were not
    // (KeptOriginals::keptSentence says it).
    KeptOriginals::Keeping keeping;
    bool stopped = false;    // the plan stopped it
    bool declined = false;   // a question was answered no
    bool planAgain = false;  // the file changed while a question was open, and was planned again
    // Why no copy of the original could be kept: the change stopped (a damaged store, whatever
    // the policy; KeepPolicy::Required; a no to going on without) or went on without one.
    std::optional<FileError> notKept;
    // The write that failed (FileError::replaced: the file took its new contents all the same).
    std::optional<FileError> failedWrite;
};

// An error when the file cannot be opened or is not what the change expects, or the store's lock
// for it cannot be taken; nothing is written then.
FileResult<ChangeDone> changeGame(const QString& gamePath, const ChangeWay& way);
