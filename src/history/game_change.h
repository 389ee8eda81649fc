#pragma once

#include "gamefile/file_error.h"
#include "gamefile/locked_file.h"
#include "history/history_database.h"
#include "history/history_step.h"
#include "history/kept_original.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class GameHistory;

// A game file opened to be changed whole, for the one change (changeGame) and the one way back
// (takeWayBack): the file's history is locked, then the file opened and locked once and read
// once; the change is written (LockedFile::replace) while the same lock is held. What a killed
// change left in the game's folder is cleared away under that lock too.
class GameChange {
public:
    // What the file must be to be changed: a game file of the 16 MB edition, or any regular file
    // up to 16 MB, for a change that knows the file by its bytes (a kept original put back over
    // whatever the file became, a patch checked against the file).
    enum class Expect { Edition16, AnyLength };
    // Whether a file that has no store yet is given one (GameHistory::lockMaking), for a change
    // that keeps its original: its first change then takes the store's lock first too, and keeps
    // the original from the bytes read under it. A file that is not there, or is not what the
    // change expects, is given none.
    enum class Store { Existing, Make };

    static FileResult<GameChange> open(const QString& path, Expect expect = Expect::Edition16,
                                       Store store = Store::Existing);

    const QString& path() const { return file_.path(); }
    // The file as read; or, where the last step of its history landed only in part (a write in
    // place cut short), as that step leaves it: what the file holds once write() finishes it.
    const QByteArray& bytes() const { return finished_ ? *finished_ : file_.bytes(); }
    // The last step, when it landed only in part and write() finishes it first; else 0.
    int finishes() const { return finishes_; }

    // Whether the store's lock for the file is held: there was a store for the file when it was
    // opened, and its history read now is what the change's step follows.
    bool holdsStore() const { return store_.has_value(); }
    // Store::Make, where no store could be made for the file: why.
    const std::optional<FileError>& storeUnmade() const { return storeUnmade_; }
    // Store::Make: the folders this opening made for the file's store (GameHistory::lockMaking).
    const QStringList& madeStore() const { return madeStore_; }

    // Writes changed over the file and records it as a step of the file's history (GameHistory):
    // the history is checked first (a damaged one stops the change, nothing written), the step
    // is recorded, then the file replaced. cause says what made the change and lists it by field
    // (stepChanges). A change that leaves every byte as it was writes and records nothing. A
    // last step that landed only in part is finished first, in place, from the old and new
    // bytes it holds (its journal, recorded before its first write), so the file is whole.
    FileResult<> write(const QByteArray& changed, const StepCause& cause);
    // The same, its step following history, read under this change's store lock (holdsStore).
    FileResult<> write(const QByteArray& changed, const StepCause& cause,
                       const GameHistory& history);

private:
    GameChange(LockedFile file, std::optional<HistoryDatabase> store);
    void findCutShort();
    // Finishes a last step that landed only in part before this change's own write.
    FileResult<> finishCutShort();

    LockedFile file_;
    // The store's lock for the file, taken before the file's own (as the screens' steps take it),
    // so that no other Korvane's step falls between this read and this change's step.
    std::optional<HistoryDatabase> store_;
    std::optional<FileError> storeUnmade_;
    QStringList madeStore_;
    std::optional<QByteArray> finished_;
    int finishes_ = 0;
    std::optional<FileError> unreadHistory_;
};
