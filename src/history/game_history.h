#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"
#include "history/history_step.h"
#include "history/kept_copy.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A game file's history, kept where its original is kept: one folder per game file under
// StoreLayout::folder() (named from the game file's path), holding the original as Korvane
// first saw it (original.exe) and a SQLite database (history.sqlite) with the original's record
// and every step since. Nothing in it is followed through a link or opened where it could block;
// a store that is missing, damaged, of the wrong kind, of a newer Korvane or naming another game
// file is never written over: every change stops with a FileError that names what is damaged and
// says what to do (GameHistory::repair). A store in the layout before the database (the note
// original.json and the step files) is carried over into it once, its files set aside.
class GameHistory {
public:
    // How much of the store is read and checked. Quick reads what does not grow with the
    // history: the original's record, the kept copy's size, the last step and the steps on top
    // of the undo and redo stacks (what undo and redo take). Full reads and checks every step,
    // the database's pages and the kept copy's checksum, for a listing of every step and repair.
    enum class Depth { Quick, Full };

    // The history of the game file at gamePath, which need not exist any more. A file Korvane has
    // never changed has an empty history (no original, no steps); a damaged store is an error.
    static FileResult<GameHistory> read(const QString& gamePath, Depth depth);
    // Quick, and every step numbered first or later besides (what going back to step first
    // needs); with first 0, the kept copy's bytes, checked (what going back to the original
    // needs).
    static FileResult<GameHistory> readFrom(const QString& gamePath, int first);
    // Quick, and the newest count steps besides (a listing of the latest).
    static FileResult<GameHistory> readNewest(const QString& gamePath, int count);
    // Calls each for every step up to last, newest first, as it is read, with its ranges; the
    // history read is not held in memory (a listing of every step, streamed). False from each
    // stops the reading.
    static FileResult<> eachStep(const QString& gamePath, int last,
                                 const std::function<bool(const Step&)>& each);

    const QString& gamePath() const { return gamePath_; }  // as StoreLayout::keyPath gives it
    const QString& folder() const { return folder_; }
    const std::optional<KeptOriginal>& original() const { return original_; }
    // Oldest first: every step (Depth::Full), else the last one, or those readFrom and
    // readNewest read, up to the last.
    const QList<Step>& steps() const { return steps_; }
    // Whether steps() holds every step of the history.
    bool whole() const { return steps_.isEmpty() || steps_.first().number == 1; }
    int lastNumber() const { return lastNumber_; }
    // Each field's source, as the store keeps it for the undo stack the last step left (read at
    // every depth: it does not grow with the history).
    const QList<FieldSource>& fieldSources() const { return fieldSources_; }
    // The store's size in bytes, every file of the folder counted.
    qint64 storeBytes() const { return storeBytes_; }

    // The steps whose change is in the file now, oldest first: what undo takes back, from the end
    // (Depth::Full).
    QList<int> done() const;
    // The steps undo took back that redo can make again, next first (Depth::Full).
    QList<int> redoable() const;

    // How the file as it is now stands against the history.
    enum class Standing {
        AsLastLeft,        // what the last step left (or the original, with no steps)
        LastNotLanded,     // as before the last step: the change it records stopped before landing
        LastPartlyLanded,  // part of the way from before the last step to after it: a write in
                           // place cut short (finishedStep); the next change finishes it first
        ChangedElsewhere,  // anything else: changed outside Korvane, or swapped for another copy
        Missing,           // the game file is not there
    };
    Standing standingOf(const std::optional<QByteArray>& now) const;

    // A range that no longer holds what a step left there (or, for a redo, what it found).
    struct Mismatch {
        qint64 offset = 0;
        QByteArray expected;
        QByteArray found;
    };
    // What the file would be after an undo, a redo or a going back, and the step that records it.
    // mismatches lists the ranges changed since by something other than Korvane; the caller
    // names them and writes nothing unless forced (the bytes then hold the step's values there).
    struct Plan {
        QByteArray bytes;
        StepCause cause;  // its changes left for the caller to name (stepChanges(now, bytes))
        QList<Mismatch> mismatches;
        // Going back: whether bytes are the file exactly as it was after the target step. Not
        // when the file was changed outside Korvane between steps (or a Save cut short before
        // its step), in places no step holds: the caller says so, as for a mismatch.
        bool reachesTarget = true;
    };
    // An error when there is nothing to undo or redo, or no such step. From a history read whole,
    // the stacks are worked out from every step; else they are the stacks the store keeps, the
    // same by how each step's are made from the one before.
    FileResult<Plan> planUndo(const QByteArray& now) const;
    FileResult<Plan> planRedo(const QByteArray& now) const;
    // target: a step's number, or 0 for the original (the kept copy's bytes). What this read
    // lacks of it (the steps after target, the kept copy) is read, under the same locks as this.
    FileResult<Plan> planBack(const QByteArray& now, int target) const;

    // Records a step: after the store is checked (Quick) and before the change it describes is
    // made, so that a crash in between leaves a step the file does not show yet (LastNotLanded),
    // never a change the history does not hold. The caller holds the game file's lock.
    static FileResult<Step> record(const QString& gamePath, const QByteArray& before,
                                   const QByteArray& after, const StepCause& cause);
    // The same, for a writer that holds the store's lock for the file already (GameChange and
    // InPlaceStep, from before they read the file to after the step). The step's ranges cover
    // writes, the runs a writer in place writes, as well as every byte that differs.
    static FileResult<Step> recordLocked(const QString& gamePath, const QByteArray& before,
                                         const QByteArray& after, const StepCause& cause,
                                         const QList<ByteRun>& writes = {});
    // The same, onto this history as it was read under the store's lock for the file, which the
    // caller still holds: the store is not read again.
    FileResult<Step> recordNext(const QByteArray& before, const QByteArray& after,
                                const StepCause& cause) const;
    // Records step as it is given, its marks and ranges as they stand, numbered after the last
    // and dated now: the store's half of recordLocked, and what carries a step over from another
    // store. The caller holds the store's lock. Nothing here checks the step: the way back checks
    // every step before it writes what the step holds (step_check.h).
    static FileResult<Step> recordStep(const QString& gamePath, Step step);
    // The store's lock for the game file, for a writer that changes the file and records it:
    // taken before the file is read, so that no other Korvane's step falls between the read and
    // this writer's step. Nothing when nothing is kept for the file (no history to add to).
    // The lock is the history database's connection, held: its steps go through it.
    static FileResult<std::optional<HistoryDatabase>> lockFor(const QString& gamePath);
    // The same for a writer's change that keeps the file's original where none is kept yet: a
    // file with no store is given one (its folder and database), so that its first change too
    // takes the store's lock before the file's own, and keeps the original under it. Where the
    // store's folder cannot be made (the data folder cannot be written), none is held, and
    // unmade says why.
    struct MadeLock {
        std::optional<HistoryDatabase> held;
        std::optional<FileError> unmade;
        QStringList madeNow;  // the folders made now for it, the store's own first
    };
    static FileResult<MadeLock> lockMaking(const QString& gamePath);
    // Removes a store that lockMaking made (made: its madeNow) for a change that then kept and
    // recorded nothing, so that a change that writes nothing leaves nothing behind; under the
    // store's lock, and only while it is still empty (no original, no step), each folder only
    // while nothing else lies in it.
    static void dropUnused(const QString& gamePath, const QStringList& made);

    // Moves what is damaged aside (into a folder beside the game's, "<folder>.damaged-<UTC
    // time>") and starts a new history. Its original is the kept copy when that is sound (its
    // size and checksum as its records give them, VouchedOriginal), else now (the game file as
    // it is now).
    struct Repair {
        QString aside;  // where the damaged files were kept
        bool originalKept = false;
    };
    static FileResult<Repair> repairKeeping(const QString& gamePath, const QByteArray& now);
    // The same, giving the folder the damaged files were kept in.
    static FileResult<QString> repair(const QString& gamePath, const QByteArray& now);

    // Drops the history and the kept original; the next change keeps the file as it is then.
    static FileResult<> forget(const QString& gamePath);

    // The kept copy's bytes, checked (Depth::Full and readFrom 0 only).
    const QByteArray& originalBytes() const { return originalBytes_; }

private:
    // Adds step after this history's last, under the store's lock for the file.
    FileResult<Step> appendStep(Step step) const;
    // The steps whose change reached the file: all but a last one that the file does not show.
    QList<Step> landedSteps(bool lastLanded) const;
    bool lastLanded(const QByteArray& now) const;
    QString nothingToRedo(int undoTop) const;
    // The steps on top of the undo and redo stacks (0: empty) as the file now stands.
    struct Tops {
        int undo = 0;
        int redo = 0;
    };
    Tops topsFor(const QByteArray& now) const;
    FileResult<Plan> planBackOver(const QByteArray& now, int target) const;
    // The steps' own faults (references, ranges), as damage; see step_check.h.
    FileResult<> checkedSteps() const;
    // The step numbered so; its absence is damage (a step names it).
    FileResult<const Step*> stepFor(int number) const;
    // Takes step back (undo) or makes it again over bytes, checked against its checksums.
    FileResult<> applyStep(QByteArray& bytes, const Step& step, bool undo,
                           QList<Mismatch>& mismatches) const;

    friend class HistoryReader;
    QString gamePath_;
    QString folder_;
    std::optional<KeptOriginal> original_;
    QByteArray originalBytes_;
    QList<Step> steps_;
    // Read besides steps_ (Quick): the steps on top of the stacks.
    QList<Step> tops_;
    // The tops of the stacks after the last step, and before it, for a last step that did not
    // land (Quick).
    Tops landedTops_;
    Tops unlandedTops_;
    QList<FieldSource> fieldSources_;
    int lastNumber_ = 0;
    qint64 storeBytes_ = 0;
};
