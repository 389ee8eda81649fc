#pragma once

#include "gamefile/file_error.h"
#include "gamefile/locked_file.h"
#include "history/history_database.h"
#include "history/history_step.h"
#include "history/kept_original.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The one way a game file is changed whole, by the tool, the Patch Creator and a restore alike:
// the file's history is locked, then the file opened and locked once and read once; its original is
// kept from the very bytes read; the change is written (LockedFile::replace) while the same lock is
// held. What a killed change left in the game's folder is cleared away under that lock too.
class GameChange {
public:
    // What the file must be to be changed: a game file of the 16 MB edition, or any regular file
    // up to 16 MB, for a change that knows the file by its bytes (a kept original put back over
    // whatever the file became, a patch checked against the file).
    enum class Expect { Edition16, AnyLength };

    static FileResult<GameChange> open(const QString& path, Expect expect = Expect::Edition16);

    const QString& path() const { return file_.path(); }
    // The file as read.
    const QByteArray& bytes() const { return file_.bytes(); }

    // Keeps the bytes read as the file's original, unless one is kept already (KeptOriginals::keep:
    // bytes another history left go on with it). What was kept now.
    FileResult<KeptOriginals::Keeping> keepOriginal() const;

    // Writes changed over the file and records it as a step of the file's history (GameHistory):
    // the history is checked first (a damaged one stops the change, nothing written), the step
    // is recorded, then the file replaced. cause says what made the change and lists it by field
    // (stepChanges). A change that leaves every byte as it was writes and records nothing.
    FileResult<> write(const QByteArray& changed, const StepCause& cause);

private:
    GameChange(LockedFile file, std::optional<HistoryDatabase> store);

    LockedFile file_;
    // The store's lock for the file, taken before the file's own (as the screens' steps take it),
    // so that no other Korvane's step falls between this read and this change's step.
    std::optional<HistoryDatabase> store_;
};
