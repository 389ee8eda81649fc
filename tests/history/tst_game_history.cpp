#include "gamefile/file_lock.h"
#include "gamefile/read_seam.h"
#include "gamefile/write_seam.h"
#include "history/change_game.h"
#include "history/game_history.h"
#include "history/in_place_step.h"
#include "history/kept_original.h"
#include "history/restore_original.h"
#include "history/step_check.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"
#include "history/way_back.h"
#include "support/counting_reads.h"
#include "support/failing_file.h"
#include "support/failing_sqlite.h"
#include "support/game_fixture.h"
#include "support/history_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

namespace {

constexpr qint64 kEditPosition = 0x1401B4;

QByteArray edited(const QByteArray& bytes, int n) {
    return withBytes(bytes, FilePos(kEditPosition + 1),
                     QByteArray("Edit ") + QByteArray::number(n));
}

// One change through the one way a game file is changed, the original kept first.
FileResult<> change(const QString& path, const QByteArray& bytes, const QString& cause = "test") {
    ChangeWay way;
    way.plan = [&bytes](const QByteArray&, bool) { return ChangePlan{bytes}; };
    way.cause = StepCause::change(cause);
    const FileResult<ChangeDone> done = changeGame(path, way);
    if (!done.ok()) {
        return done.error();
    }
    if (done.value().notKept) {
        return *done.value().notKept;
    }
    if (done.value().failedWrite) {
        return *done.value().failedWrite;
    }
    return {};
}

// An undo, a redo or a going back, through the one way back the tool and the window take. A plan
// that would write over a change made outside Korvane is written only when forced.
FileResult<GameHistory::Plan> act(const QString& path, const WayBack::Planner& plan,
                                  bool force = false) {
    WayBack way;
    way.plan = plan;
    way.cause = QStringLiteral("test");
    way.writeOver = [force](const GameHistory::Plan&) { return force; };
    way.asks = false;
    const FileResult<WayBackDone> taken = takeWayBack(path, way);
    if (!taken.ok()) {
        return taken.error();
    }
    if (taken.value().noWay) {
        return *taken.value().noWay;
    }
    if (taken.value().failedWrite) {
        return *taken.value().failedWrite;
    }
    return taken.value().plan;
}

FileResult<GameHistory::Plan> undo(const QString& path, bool force = false) {
    return act(
        path, [](const GameHistory& h, const QByteArray& now) { return h.planUndo(now); }, force);
}
FileResult<GameHistory::Plan> redo(const QString& path) {
    return act(path, [](const GameHistory& h, const QByteArray& now) { return h.planRedo(now); });
}
FileResult<GameHistory::Plan> back(const QString& path, int target) {
    return act(path, [target](const GameHistory& h, const QByteArray& now) {
        return h.planBack(now, target);
    });
}

GameHistory full(const QString& path) {
    FileResult<GameHistory> history = GameHistory::read(path, GameHistory::Depth::Full);
    if (!history.ok()) {
        qFatal("history: %s", qPrintable(history.error().describe()));
    }
    return history.value();
}

QString folderOf(const QString& path) {
    return GameHistory::read(path, GameHistory::Depth::Quick).value().folder();
}

// Every file of the store, by path, with its bytes: what a failure must leave as it was.
std::map<QString, QByteArray> storeFiles() {
    std::map<QString, QByteArray> files;
    QDirIterator each(StoreLayout::folder(), QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        QFileInfo info(path);
        files[path] = info.isSymLink() ? ("-> " + info.symLinkTarget().toUtf8())
                      : info.isFile()  ? fileBytes(path)
                                       : QByteArray("(not a file)");
    }
    return files;
}

// Keeps the original and makes n changes; the file's bytes after each (0: the original).
QList<QByteArray> changes(const GameFixture& fixture, int n) {
    QList<QByteArray> after{fixture.original()};
    for (int i = 1; i <= n; ++i) {
        after.append(edited(fixture.original(), i));
        if (!change(fixture.path(), after.last()).ok()) {
            qFatal("change %d failed", i);
        }
    }
    return after;
}

// How a step is made to be at odds with itself, as a damaged store or a crafted one would hold it.
enum class Fault {
    OldByteChanged,    // one of a range's bytes before the step
    NewByteChanged,    // one of a range's bytes after it
    TakesBackMissing,  // an undo of a step the history does not hold
    RedoesMissing,     // a redo of a step the history does not hold
    LengthDenied,      // a range inside the file that grows by 16 bytes
    PastTheEnd,        // a range beyond the file's end
};

// Records, through the store's own writing, a step from before to after (a change unless kind
// says otherwise) with the fault made in it; the game file is then written as the step left it.
void recordFaultyStep(const QString& path, const QByteArray& before, const QByteArray& after,
                      Fault fault, StepKind kind = StepKind::Change, QList<int> takesBack = {}) {
    Step step;
    step.kind = kind;
    step.cause = QStringLiteral("crafted");
    step.takesBack = std::move(takesBack);
    step.before = fileMarkOf(before);
    step.after = fileMarkOf(after);
    step.ranges = rangesBetween(before, after);
    StepRange& range = step.ranges.first();
    switch (fault) {
        case Fault::OldByteChanged:
            range.before[0] = char(range.before.at(0) ^ 0x04);
            break;
        case Fault::NewByteChanged:
            range.after[0] = char(range.after.at(0) ^ 0x04);
            break;
        case Fault::TakesBackMissing:
            step.kind = StepKind::Undo;
            step.takesBack = {9};
            break;
        case Fault::RedoesMissing:
            step.kind = StepKind::Redo;
            step.takesBack = {9};
            break;
        case Fault::LengthDenied:
            range.after.append(QByteArray(16, 'x'));
            break;
        case Fault::PastTheEnd:
            range.offset = before.size() + 16;
            break;
    }
    FileResult<std::optional<HistoryDatabase>> lock = GameHistory::lockFor(path);
    if (!lock.ok() || !GameHistory::recordStep(path, step).ok()) {
        qFatal("the crafted step could not be recorded");
    }
    writeFile(path, after);
}

// Runs SQL on a history database as another program would; false, with a warning, when it fails.
bool sql(const QString& database, const char* statements) {
    sqlite3* handle = nullptr;
    bool done = sqlite3_open_v2(QFile::encodeName(database).constData(), &handle,
                                SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(handle, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!done) {
        qWarning("%s: %s", statements, sqlite3_errmsg(handle));
    }
    sqlite3_close(handle);
    return done;
}

QString databaseOf(const GameFixture& fixture) {
    return folderOf(fixture.path()) + QStringLiteral("/history.sqlite");
}

}  // namespace

class TestGameHistory : public QObject {
    Q_OBJECT
private slots:
    // Read once: a change reads the game file once and not the kept copy; undo and redo read
    // neither the kept copy nor more of the file than it holds; going back to the original
    // reads the copy, once.
    void theKeptCopyIsReadOnlyToGoBackToTheOriginal() {
        GameFixture fixture;
        const qint64 size = fixture.original().size();
        QVERIFY(change(fixture.path(), edited(fixture.original(), 1)).ok());
        const QString copy = KeptOriginals::find(fixture.path())->copyPath;
        const auto counted = [&](const std::function<bool()>& act, qint64 copyRead) {
            const CountingReads reads;
            QVERIFY(act());
            QCOMPARE(reads.bytesRead(fixture.path()), size);
            QCOMPARE(reads.bytesRead(copy), copyRead);
        };
        counted([&] { return change(fixture.path(), edited(fixture.original(), 2)).ok(); }, 0);
        counted([&] { return undo(fixture.path()).ok(); }, 0);
        counted([&] { return redo(fixture.path()).ok(); }, 0);
        counted([&] { return back(fixture.path(), 0).ok(); }, size);
        COMPARE_FILE(fixture.current(), fixture.original());
    }
    // Undo one step, then four more, back to the original; redo; a change after an undo ends
    // what could be redone; back to a given step and to the original. Each compared whole.
    void undoRedoAndBackGiveTheFileAsItWas() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 5);
        QCOMPARE(full(fixture.path()).done(), (QList<int>{1, 2, 3, 4, 5}));

        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), after[4]);
        for (int i = 3; i >= 0; --i) {
            QVERIFY(undo(fixture.path()).ok());
            COMPARE_FILE(fixture.current(), after[i]);
        }
        QVERIFY(!undo(fixture.path()).ok());
        QCOMPARE(full(fixture.path()).redoable(), (QList<int>{1, 2, 3, 4, 5}));

        QVERIFY(redo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), after[1]);
        QVERIFY(redo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), after[2]);

        const QByteArray other = withBytes(fixture.original(), FilePos(0x100), "other");
        QVERIFY(change(fixture.path(), other).ok());
        QVERIFY(!redo(fixture.path()).ok());
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), after[2]);

        // Every undo and redo is a step: nothing drops out of the history.
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 5 + 5 + 2 + 1 + 1);
        QCOMPARE(history.steps().at(5).kind, StepKind::Undo);
        QCOMPARE(history.steps().at(5).takesBack, QList<int>{5});

        QVERIFY(back(fixture.path(), 4).ok());
        COMPARE_FILE(fixture.current(), after[4]);
        QVERIFY(back(fixture.path(), 0).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
        // Going back is a change of its own, which undo takes back.
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), after[4]);
        QCOMPARE(full(fixture.path()).standingOf(fixture.current()),
                 GameHistory::Standing::AsLastLeft);
    }

    // A step at odds with itself (a byte of its ranges changed, a reference to a step that does
    // not exist, a range that its file's sizes deny): undo, redo and going back stop, tell it as
    // damage that names the step and the way out, and write nothing, in the file or the store.
    void stepAtOddsWithItselfIsDamageNeverWritten_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("action");  // undo, redo (of the faulty step), or back to 1
        QTest::addColumn<int>("step");        // the step named
        QTest::newRow("old byte changed, undo") << Fault::OldByteChanged << "undo" << 2;
        QTest::newRow("new byte changed, undo") << Fault::NewByteChanged << "undo" << 2;
        QTest::newRow("old byte changed, redo") << Fault::OldByteChanged << "redo" << 2;
        QTest::newRow("new byte changed, redo") << Fault::NewByteChanged << "redo" << 2;
        QTest::newRow("old byte changed, back") << Fault::OldByteChanged << "back" << 2;
        QTest::newRow("undo of a missing step, undo") << Fault::TakesBackMissing << "undo" << 2;
        QTest::newRow("undo of a missing step, redo") << Fault::TakesBackMissing << "redo" << 2;
        QTest::newRow("redo of a missing step, undo") << Fault::RedoesMissing << "undo" << 2;
        QTest::newRow("redo of a missing step, back") << Fault::RedoesMissing << "back" << 2;
        QTest::newRow("length denied, undo") << Fault::LengthDenied << "undo" << 2;
        QTest::newRow("past the end, undo") << Fault::PastTheEnd << "undo" << 2;
    }
    void stepAtOddsWithItselfIsDamageNeverWritten() {
        QFETCH(Fault, fault);
        QFETCH(QString, action);
        QFETCH(int, step);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray next = edited(fixture.original(), 2);
        recordFaultyStep(fixture.path(), after[1], next, fault);
        if (action == QStringLiteral("redo")) {
            // The faulty step taken back by a sound undo of its own, so that redo comes to it.
            FileResult<std::optional<HistoryDatabase>> lock = GameHistory::lockFor(fixture.path());
            QVERIFY(GameHistory::recordLocked(fixture.path(), next, after[1],
                                              {StepKind::Undo, "undo", {}, {step}, -1})
                        .ok());
            writeFile(fixture.path(), after[1]);
        }
        const QByteArray before = fixture.current();
        const auto store = storeFiles();

        const FileResult<GameHistory::Plan> planned =
            action == QStringLiteral("undo")   ? undo(fixture.path())
            : action == QStringLiteral("redo") ? redo(fixture.path())
                                               : back(fixture.path(), 1);
        QVERIFY(!planned.ok());
        const FileError& error = planned.error();
        QVERIFY(error.damaged);
        QVERIFY2(error.reason.contains(QStringLiteral("step %1 ").arg(step)),
                 qPrintable(error.reason));
        QVERIFY2(error.reason.contains(QStringLiteral("--repair")), qPrintable(error.reason));
        COMPARE_FILE(fixture.current(), before);
        QVERIFY(storeFiles() == store);
        QCOMPARE(stepFaults(full(fixture.path()).steps()).isEmpty(),
                 fault == Fault::OldByteChanged || fault == Fault::NewByteChanged);
    }

    // A range changed outside Korvane since the step: named, nothing written; forced, written.
    void undoOfARangeChangedElsewhereIsRefusedUnlessForced() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        changes(fixture, 1);
        const QByteArray elsewhere =
            withBytes(fixture.current(), FilePos(kEditPosition + 1), "Other1");
        writeFile(fixture.path(), elsewhere);
        QCOMPARE(full(fixture.path()).standingOf(elsewhere),
                 GameHistory::Standing::ChangedElsewhere);

        const FileResult<GameHistory::Plan> refused = undo(fixture.path());
        QVERIFY(refused.ok());
        QCOMPARE(refused.value().mismatches.size(), 1);
        QCOMPARE(refused.value().mismatches.first().offset, FilePos(kEditPosition + 1).offset());
        COMPARE_FILE(fixture.current(), elsewhere);

        QVERIFY(undo(fixture.path(), true).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A change or a way back to exactly what a step that landed in part leaves finishes that
    // step: the file is made whole, never left torn and told it already holds all of this.
    void aChangeToWhatAPartlyLandedStepLeavesFinishesIt_data() {
        QTest::addColumn<bool>("wayBack");
        QTest::newRow("a change") << false;
        QTest::newRow("back to that step") << true;
    }
    void aChangeToWhatAPartlyLandedStepLeavesFinishesIt() {
        QFETCH(bool, wayBack);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray half = withBytes(after[1], FilePos(0x1401B5), "Allsvenskan");
        const QByteArray whole = withBytes(half, FilePos(0x1412B1), "Korvane Ltd");
        {
            FileResult<std::optional<HistoryDatabase>> lock = GameHistory::lockFor(fixture.path());
            QVERIFY(GameHistory::recordLocked(fixture.path(), after[1], whole,
                                              StepCause::change(QStringLiteral("screen")))
                        .ok());
        }
        writeFile(fixture.path(), half);
        QCOMPARE(full(fixture.path()).standingOf(half), GameHistory::Standing::LastPartlyLanded);

        if (wayBack) {
            QVERIFY(back(fixture.path(), 2).ok());
        } else {
            QVERIFY(change(fixture.path(), whole).ok());
        }
        COMPARE_FILE(fixture.current(), whole);
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 2);
        QCOMPARE(history.standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
    }

    // A last step at odds with itself that the file holds in part (a write in place cut short)
    // is damage like any other: the next change, or a screen's next Save, stops and names it,
    // and finishes nothing of it.
    void partlyLandedStepAtOddsWithItselfIsNotFinished_data() {
        QTest::addColumn<bool>("screen");
        QTest::newRow("a change") << false;
        QTest::newRow("a screen's Save") << true;
    }
    void partlyLandedStepAtOddsWithItselfIsNotFinished() {
        QFETCH(bool, screen);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray half = withBytes(after[1], FilePos(0x1401B5), "Allsvenskan");
        const QByteArray whole = withBytes(half, FilePos(0x1412B1), "Korvane Ltd");
        recordFaultyStep(fixture.path(), after[1], whole, Fault::TakesBackMissing);
        writeFile(fixture.path(), half);
        const auto store = storeFiles();

        std::optional<FileError> stopped;
        if (screen) {
            if (FileResult<InPlaceStep> begun = InPlaceStep::begin(fixture.path()); !begun.ok()) {
                stopped = begun.error();
            }
        } else if (FileResult<> changed =
                       change(fixture.path(), withBytes(half, FilePos(0x100), "other"));
                   !changed.ok()) {
            stopped = changed.error();
        }
        QVERIFY(stopped);
        const FileError& error = *stopped;
        QVERIFY(error.damaged);
        QVERIFY2(error.reason.contains(QStringLiteral("step 2 takes back step 9")),
                 qPrintable(error.reason));
        COMPARE_FILE(fixture.current(), half);
        QVERIFY(storeFiles() == store);
    }

    // What SQLite or Korvane's own checks find damaged in the database, and a kept copy missing
    // or cut short: the next change stops and names it, nothing in the store or the game file is
    // written; repair then sets aside what is damaged and starts afresh, from the kept original
    // where that is sound.
    void damagedStoreStopsTheNextChange_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("originalKept");  // by the repair
        // The note beside the copy vouches for it where the database cannot.
        QTest::newRow("corrupt pages") << "pages"
                                       << "no sound database" << true;
        QTest::newRow("truncated") << "truncated"
                                   << "no sound database" << true;
        QTest::newRow("not a database") << "text"
                                        << "no sound database" << true;
        // A database of another game file vouches for no copy of this one.
        QTest::newRow("another game's database") << "other game"
                                                 << "another game file" << false;
        QTest::newRow("newer schema") << "newer"
                                      << "newer Korvane" << true;
        QTest::newRow("record missing") << "no record"
                                        << "record of the kept original" << true;
        QTest::newRow("copy missing") << "copy missing"
                                      << "original is missing" << false;
        QTest::newRow("copy cut short") << "copy short"
                                        << "bytes long" << false;
    }
    void damagedStoreStopsTheNextChange() {
        QFETCH(QString, damage);
        QFETCH(QString, says);
        QFETCH(bool, originalKept);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QString database = databaseOf(fixture);
        const QString copy = KeptOriginals::find(fixture.path())->copyPath;
        QByteArray bytes = fileBytes(database);
        if (damage == "pages") {
            for (qsizetype i = 4096; i < bytes.size(); ++i) {
                bytes[i] = char(0x5a);
            }
            writeFile(database, bytes);
        } else if (damage == "truncated") {
            writeFile(database, bytes.left(4096 + 100));
        } else if (damage == "text") {
            writeFile(database, "damaged");
        } else if (damage == "other game") {
            QVERIFY(
                sql(database, "UPDATE meta SET game_key = CAST('/elsewhere/tc2e.exe' AS BLOB)"));
        } else if (damage == "newer") {
            QVERIFY(sql(database, "PRAGMA user_version = 99"));
        } else if (damage == "no record") {
            QVERIFY(sql(database, "DELETE FROM meta"));
        } else if (damage == "copy missing") {
            QVERIFY(QFile::remove(copy));
        } else {
            writeFile(copy, "MZ");
        }
        const auto store = storeFiles();

        const FileResult<> refused = change(fixture.path(), edited(fixture.original(), 2));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().reason.contains(says), qPrintable(refused.error().describe()));
        QVERIFY2(refused.error().reason.contains(QStringLiteral("--repair")),
                 qPrintable(refused.error().reason));
        QVERIFY(refused.error().damaged);
        COMPARE_FILE(fixture.current(), after[1]);
        QVERIFY(storeFiles() == store);

        const FileResult<GameHistory::Repair> repaired =
            GameHistory::repairKeeping(fixture.path(), fixture.current());
        QVERIFY2(repaired.ok(),
                 qPrintable(repaired.ok() ? QString() : repaired.error().describe()));
        QVERIFY(QFileInfo(repaired.value().aside).isDir());
        QCOMPARE(repaired.value().originalKept, originalKept);
        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        const GameHistory history = full(fixture.path());
        COMPARE_FILE(history.originalBytes(), originalKept ? fixture.original() : after[1]);
        QCOMPARE(history.lastNumber(), 1);
        QDir(repaired.value().aside).removeRecursively();
    }

    // A damaged history does not hide its kept original where a record of it that the damage
    // did not reach vouches for it (the note beside the copy, or the database's own record); it
    // is put back byte for byte, with no step and the store untouched. Records at odds, or none
    // left to read, vouch for nothing.
    void damagedStoreStillReachesASoundOriginal_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("vouched");
        QTest::newRow("database unreadable, note sound") << "text" << true;
        QTest::newRow("newer schema, note gone") << "newer, no note" << true;
        QTest::newRow("database unreadable, note gone") << "text, no note" << false;
        QTest::newRow("note at odds with the copy") << "newer, odd note" << false;
        QTest::newRow("database of another game") << "other game" << false;
        QTest::newRow("copy cut short") << "copy short" << false;
    }
    void damagedStoreStillReachesASoundOriginal() {
        QFETCH(QString, damage);
        QFETCH(bool, vouched);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 2);
        const QString folder = folderOf(fixture.path());
        const QString note = folder + QStringLiteral("/original.record.json");
        QVERIFY(QFile::exists(note));
        const QString copy = KeptOriginals::find(fixture.path())->copyPath;
        if (damage.startsWith("text")) {
            writeFile(databaseOf(fixture), "damaged");
        } else if (damage.startsWith("newer")) {
            QVERIFY(sql(databaseOf(fixture), "PRAGMA user_version = 99"));
        } else if (damage == "other game") {
            QVERIFY(sql(databaseOf(fixture),
                        "UPDATE meta SET game_key = CAST('/elsewhere/tc2e.exe' AS BLOB)"));
        } else {
            writeFile(copy, "MZ");
        }
        if (damage.endsWith("no note")) {
            QVERIFY(QFile::remove(note));
        } else if (damage.endsWith("odd note")) {
            QByteArray odd = fileBytes(note);
            odd.replace("\"size\":", "\"size\":1");
            writeFile(note, odd);
        }
        QVERIFY(GameHistory::read(fixture.path(), GameHistory::Depth::Quick).error().damaged);
        const auto store = storeFiles();

        const std::optional<VouchedOriginal::Vouched> found = VouchedOriginal::find(fixture.path());
        QCOMPARE(found.has_value(), vouched);
        if (!found) {
            return;
        }
        COMPARE_FILE(found->bytes, fixture.original());
        const FileResult<std::optional<QByteArray>> before =
            VouchedOriginal::putBack(*found, fixture.path());
        QVERIFY2(before.ok(), qPrintable(before.ok() ? QString() : before.error().describe()));
        COMPARE_FILE(*before.value(), after[2]);
        COMPARE_FILE(fixture.current(), fixture.original());
        QVERIFY(storeFiles() == store);
    }

    // What stands at a store name that is not Korvane's own file: a link is never written
    // through, a pipe never waited on; nothing kept is overwritten.
    void strangeFilesInTheStoreAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");  // link (to a file outside), pipe, device, folder
        QTest::addColumn<bool>("kept");     // the original kept before the file is planted
        for (const char* name : {"original.exe", "history.sqlite"}) {
            const bool kept = name[0] == 'h';
            for (const char* kind : {"link", "pipe", "device", "folder"}) {
                QTest::addRow("%s at %s", kind, name) << name << kind << kept;
            }
        }
        QTest::addRow("link at the folder") << ""
                                            << "link" << false;
    }
    void strangeFilesInTheStoreAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, kept);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        if (kept) {
            QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        }
        const QString folder = folderOf(fixture.path());
        QVERIFY(QDir().mkpath(StoreLayout::folder()));
        if (!kept && !name.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
        }
        const QString planted = name.isEmpty() ? folder : folder + u'/' + name;
        if (kept) {
            QVERIFY(QFile::remove(planted));
        }
        const QString target = fixture.folder() + QStringLiteral("/target");
        writeFile(target, "outside");
        const QByteArray at = QFile::encodeName(planted);
        if (kind == "pipe") {
            QCOMPARE(::mkfifo(at.constData(), 0600), 0);
        } else if (kind == "device") {
            QCOMPARE(::mknod(at.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(planted));
        } else {
            QVERIFY(QFile::link(name.isEmpty() ? fixture.folder() : target, planted));
        }
        const QString says = kind == "pipe"     ? QStringLiteral("named pipe")
                             : kind == "device" ? QStringLiteral("a device")
                             : kind == "folder" ? QStringLiteral("a folder")
                                                : QStringLiteral("symbolic link");

        const FileResult<> refused = change(fixture.path(), edited(fixture.original(), 1));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().reason.contains(says), qPrintable(refused.error().describe()));
        COMPARE_FILE(fixture.current(), fixture.original());
        COMPARE_FILE(fileBytes(target), "outside");
        if (kind == "folder") {
            QDir(planted).removeRecursively();
        } else {
            QFile::remove(planted);
        }
    }

    // A read of the database that fails once (an input/output error, a file that cannot be
    // opened) stops that change and is never taken for "nothing kept" or for damage; the next
    // change goes on with the original still the one first kept.
    void databaseThatCannotBeReadOnceStopsThatChangeOnly_data() {
        QTest::addColumn<int>("error");
        QTest::newRow("input/output error reading") << int(SQLITE_IOERR_READ);
        QTest::newRow("access refused") << int(SQLITE_IOERR_ACCESS);
    }
    void databaseThatCannotBeReadOnceStopsThatChangeOnly() {
        QFETCH(int, error);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        auto failures = std::make_shared<int>(1);
        FileResult<> stopped;
        {
            const SqliteFaults::Installed failing(
                {{}, {}, [=](const char*) { return (*failures)-- > 0 ? error : 0; }});
            stopped = change(fixture.path(), edited(fixture.original(), 2));
        }
        QVERIFY(!stopped.ok());
        QVERIFY2(!stopped.error().damaged, qPrintable(stopped.error().describe()));
        COMPARE_FILE(fixture.current(), after[1]);

        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
        QCOMPARE(full(fixture.path()).lastNumber(), 2);
    }

    // A database that cannot be synced stops the change before the game file is replaced: the
    // step is not committed, and the file is as it was.
    void databaseSyncFailingStopsTheChangeBeforeTheReplace() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        FileResult<> stopped;
        {
            const SqliteFaults::Installed failing(
                {{}, [](const char*) { return int(SQLITE_IOERR_FSYNC); }, {}});
            stopped = change(fixture.path(), edited(fixture.original(), 2));
        }
        QVERIFY(!stopped.ok());
        QVERIFY2(stopped.error().reason.contains("could not be synced"),
                 qPrintable(stopped.error().describe()));
        COMPARE_FILE(fixture.current(), after[1]);
        QCOMPARE(full(fixture.path()).lastNumber(), 1);
    }

    // A store folder that cannot be synced after the copy was written: that change stops, and
    // no copy stands without its record, so the next change keeps the original afresh.
    void folderSyncFailingLeavesNoCopyWithoutItsRecord() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        FileResult<> stopped = FileError{};
        {
            const FailingFolderSyncs failing;
            stopped = change(fixture.path(), edited(fixture.original(), 1));
        }
        QVERIFY(!stopped.ok());
        COMPARE_FILE(fixture.current(), fixture.original());

        QVERIFY(change(fixture.path(), edited(fixture.original(), 1)).ok());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A kill at any moment of a change leaves the file and the history agreeing: the step is
    // either in the file (as the last left it) or told as not landed, or was never committed;
    // never a change the history does not hold.
    void killAtAnyMomentLeavesFileAndHistoryAgreeing_data() {
        QTest::addColumn<QString>("at");  // database write or sync, game write, game folder sync
        QTest::addColumn<int>("call");    // the n-th such call of the change kills it
        QTest::addColumn<bool>("landed");
        for (int n = 1; n <= 4; ++n) {
            QTest::addRow("database write %d", n) << "database write" << n << false;
        }
        for (int n = 1; n <= 2; ++n) {
            QTest::addRow("database sync %d", n) << "database sync" << n << false;
        }
        QTest::newRow("between the step and the replace") << "game write" << 1 << false;
        QTest::newRow("after the replace") << "game folder sync" << 1 << true;
    }
    void killAtAnyMomentLeavesFileAndHistoryAgreeing() {
        QFETCH(QString, at);
        QFETCH(int, call);
        QFETCH(bool, landed);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray next = edited(fixture.original(), 2);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto calls = std::make_shared<int>(0);
            const auto killed = [=](const QString& where) {
                if (where == at && ++*calls == call) {
                    ::_exit(9);
                }
                return 0;
            };
            SqliteFaults::install({[=](const char*, long long) { return killed("database write"); },
                                   [=](const char*) { return killed("database sync"); },
                                   {}});
            WriteSeam::Hooks hooks;
            hooks.write = [=](int descriptor, const char* data, qint64 size) -> qint64 {
                killed("game write");
                return ::write(descriptor, data, std::size_t(size));
            };
            hooks.sync = [=](int descriptor) {
                struct stat status {};
                if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
                    killed("game folder sync");
                }
                return ::fdatasync(descriptor);
            };
            WriteSeam::install(hooks);
            ::_exit(change(fixture.path(), next).ok() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 9);

        const GameHistory history = full(fixture.path());
        const QByteArray now = fixture.current();
        if (landed) {
            COMPARE_FILE(now, next);
            QCOMPARE(history.standingOf(now), GameHistory::Standing::AsLastLeft);
        } else {
            COMPARE_FILE(now, after[1]);
            // Killed before its commit, the step was rolled back; after it, it did not land.
            QCOMPARE(history.standingOf(now), history.lastNumber() == 1
                                                  ? GameHistory::Standing::AsLastLeft
                                                  : GameHistory::Standing::LastNotLanded);
            QVERIFY(at != "game write" || history.lastNumber() == 2);
        }
        // Undo takes back the last change that reached the file.
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), landed ? after[1] : fixture.original());
    }

    // A keep killed while it writes the copy (in the shared folder) or its note (in the game's)
    // leaves a temporary file in the store; the next change clears it away under the lock, and
    // keeps the original whole.
    void killedKeepLeavesNoTemporaryAfterTheNextChange_data() {
        QTest::addColumn<int>("write");  // the n-th write of the keep kills it
        QTest::newRow("the copy") << 1;
        QTest::newRow("its note") << 2;
    }
    void killedKeepLeavesNoTemporaryAfterTheNextChange() {
        QFETCH(int, write);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto writes = std::make_shared<int>(0);
            WriteSeam::Hooks hooks;
            hooks.write = [=](int descriptor, const char* data, qint64 size) -> qint64 {
                if (++*writes == write) {
                    ::_exit(9);
                }
                return ::write(descriptor, data, std::size_t(size));
            };
            WriteSeam::install(hooks);
            ::_exit(change(fixture.path(), edited(fixture.original(), 1)).ok() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 9);
        const QString folder = write == 1 ? StoreLayout::copiesFolder() : folderOf(fixture.path());
        const QStringList left =
            QDir(folder).entryList({QStringLiteral(".*.korvane-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);

        QVERIFY(change(fixture.path(), edited(fixture.original(), 1)).ok());
        QCOMPARE(
            QDir(folder).entryList({QStringLiteral(".*.korvane-*")}, QDir::Files | QDir::Hidden),
            QStringList());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
    }

    // A child that inherits the held history over a fork and lets it go leaves the parent's
    // transaction as it stands: its journal is not rolled back nor truncated under it.
    void forkedChildLeavesTheParentsTransactionAlone() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        FileResult<std::optional<HistoryDatabase>> lock = GameHistory::lockFor(fixture.path());
        QVERIFY(lock.ok() && lock.value());
        HistoryDatabase& database = *lock.value();
        QVERIFY(database.exec("BEGIN IMMEDIATE").ok());
        QVERIFY(database.exec("UPDATE steps SET cause = 'under way'").ok());
        const QString journal = database.path() + QStringLiteral("-journal");
        const qint64 written = QFileInfo(journal).size();
        QVERIFY(written > 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            lock.value().reset();
            ::_exit(0);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(QFileInfo(journal).size(), written);
        QVERIFY(database.exec("ROLLBACK").ok());
        lock = FileError{};
        QCOMPARE(full(fixture.path()).steps().first().cause, QStringLiteral("test"));
    }

    // The way back outlives the game file: deleted, it is made again byte for byte.
    void deletedGameFileIsRestoredByteForByte() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        changes(fixture, 2);
        QVERIFY(QFile::remove(fixture.path()));
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        QCOMPARE(full(fixture.path()).standingOf(std::nullopt), GameHistory::Standing::Missing);
        const FileResult<std::optional<QByteArray>> restored =
            restoreKeptOriginal(fixture.path(), QStringLiteral("test"));
        QVERIFY2(restored.ok(), qPrintable(restored.ok() ? "" : restored.error().describe()));
        QVERIFY(!restored.value());
        COMPARE_FILE(fixture.current(), fixture.original());
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.steps().last().kind, StepKind::Restore);
        QCOMPARE(history.standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
    }

    // A screen's Save holds the history from its first read to its step: a change of the tool
    // meanwhile waits, and gives up cleanly, rather than fall inside the screen's step.
    void screenStepHoldsOtherChangesOff() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        FileResult<InPlaceStep> step = InPlaceStep::begin(fixture.path());
        QVERIFY(step.ok());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FileLock::setWait(std::chrono::milliseconds(200));
            ::_exit(change(fixture.path(), edited(fixture.original(), 9)).ok() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        COMPARE_FILE(fixture.current(), fixture.original());

        const QByteArray saved = edited(fixture.original(), 1);
        const StepCause cause = StepCause::change(QStringLiteral("English leagues"));
        QVERIFY(step.value().plan(saved, cause, {}).ok());
        writeFile(fixture.path(), saved);
        QVERIFY(step.value().record(cause, {}).ok());
        step = FileError{};  // the Save is over: its hold on the history goes
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 1);
        QCOMPARE(history.steps().first().cause, QStringLiteral("English leagues"));
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A store in the layout before the database (a note and step files, written here as they
    // were) is carried over once with every step, which undo still takes back; its files are
    // set aside in a folder of their own.
    void earlierLayoutIsCarriedOver() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QString key = StoreLayout::keyPath(fixture.path());
        const QString folder = folderOf(fixture.path());
        QVERIFY(QDir().mkpath(folder));
        const QByteArray first = edited(fixture.original(), 1);
        const QByteArray second = edited(fixture.original(), 2);
        writeFile(fixture.path(), second);
        writeFile(folder + QStringLiteral("/original.exe"), fixture.original());
        const FileMark original = fileMarkOf(fixture.original());
        writeFile(folder + QStringLiteral("/original.json"),
                  "{\"path\":\"" + key.toUtf8() + "\",\"key\":\"" + QFile::encodeName(key).toHex() +
                      "\",\"kept\":\"2026-01-02T03:04:05.000Z\",\"size\":" +
                      QByteArray::number(original.size) + ",\"sha256\":\"" + QByteArray(64, 'a') +
                      "\",\"xxh128\":\"" + original.checksum + "\"}");
        const auto line = [](int number, const QByteArray& before, const QByteArray& after) {
            const StepRange range = rangesBetween(before, after).first();
            const FileMark from = fileMarkOf(before);
            const FileMark to = fileMarkOf(after);
            return "{\"step\":" + QByteArray::number(number) + ",\"at\":\"2026-01-02T03:0" +
                   QByteArray::number(number) +
                   ":00.000Z\",\"kind\":\"change\",\"cause\":\"set\",\"before\":{\"size\":" +
                   QByteArray::number(from.size) + ",\"xxh128\":\"" + from.checksum +
                   "\"},\"after\":{\"size\":" + QByteArray::number(to.size) + ",\"xxh128\":\"" +
                   to.checksum +
                   "\"},\"changes\":[{\"key\":\"english.Text5\",\"text\":\"t\"}],"
                   "\"ranges\":[{\"offset\":" +
                   QByteArray::number(range.offset) + ",\"old\":\"" + range.before.toHex() +
                   "\",\"new\":\"" + range.after.toHex() + "\"}]}\n";
        };
        writeFile(folder + QStringLiteral("/steps-000001.jsonl"),
                  line(1, fixture.original(), first));
        writeFile(folder + QStringLiteral("/steps-000002.jsonl"), line(2, first, second));

        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 2);
        QCOMPARE(history.steps().at(0).changes.first().key, QStringLiteral("english.Text5"));
        QCOMPARE(history.original()->keptAt, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        QCOMPARE(history.standingOf(second), GameHistory::Standing::AsLastLeft);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/original.json")));
        const QStringList aside =
            QDir(folder).entryList({QStringLiteral("carried-over-*")}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QDir(folder + u'/' + aside.first()).entryList(QDir::Files),
                 (QStringList{"original.json", "steps-000001.jsonl", "steps-000002.jsonl"}));

        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), first);
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
        QVERIFY(redo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), first);
    }

    // Step files of the earlier layout without the note of their original are damage: told,
    // never carried over nor passed over, and --repair sets them aside.
    void earlierStepsWithoutTheirNoteAreDamage() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        const QList<QByteArray> after = changes(fixture, 1);
        const QString steps = folderOf(fixture.path()) + QStringLiteral("/steps-000001.jsonl");
        writeFile(steps, "{\"step\":1}\n");
        const auto store = storeFiles();

        const FileResult<> refused = change(fixture.path(), edited(fixture.original(), 2));
        QVERIFY(!refused.ok());
        QVERIFY(refused.error().damaged);
        QCOMPARE(refused.error().path, steps);
        QVERIFY2(refused.error().reason.contains(QStringLiteral("no note")) &&
                     refused.error().reason.contains(QStringLiteral("--repair")),
                 qPrintable(refused.error().reason));
        COMPARE_FILE(fixture.current(), after[1]);
        QVERIFY(storeFiles() == store);

        const FileResult<GameHistory::Repair> repaired =
            GameHistory::repairKeeping(fixture.path(), fixture.current());
        QVERIFY(repaired.ok());
        QVERIFY(QFile::exists(repaired.value().aside + QStringLiteral("/steps-000001.jsonl")));
        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        QDir(repaired.value().aside).removeRecursively();
    }

    // A copy of the earlier form (in the game's folder) without its record and without steps: a
    // first keep cut short before the record is made when the same bytes are kept (the copy then
    // goes to the shared folder); any other copy lost its record and is never written over.
    void copyWithoutRecord_data() {
        QTest::addColumn<bool>("sameBytes");
        QTest::newRow("first keep cut short") << true;
        QTest::newRow("note lost") << false;
    }
    void copyWithoutRecord() {
        QFETCH(bool, sameBytes);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const QString folder = folderOf(fixture.path());
        const QString shared = KeptOriginals::find(fixture.path())->copyPath;
        QVERIFY(QFile::remove(folder + QStringLiteral("/history.sqlite")));
        QVERIFY(QFile::rename(shared, folder + QStringLiteral("/original.exe")));
        if (!sameBytes) {
            writeFile(fixture.path(), edited(fixture.original(), 3));
        }
        const FileResult<> changed = change(fixture.path(), edited(fixture.original(), 4));
        QCOMPARE(changed.ok(), sameBytes);
        COMPARE_FILE(fileBytes(sameBytes ? shared : folder + QStringLiteral("/original.exe")),
                     fixture.original());
        QCOMPARE(QFile::exists(folder + QStringLiteral("/original.exe")), !sameBytes);
        if (!sameBytes) {
            QVERIFY(changed.error().damaged);
            QVERIFY2(changed.error().reason.contains(QStringLiteral("--repair")),
                     qPrintable(changed.error().reason));
        }
    }

    // Steps that change the whole file (a copy swapped, then restored and undone) stay readable.
    void wholeFileStepsStayReadable() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        changes(fixture, 1);
        QByteArray swapped = fixture.original();
        for (qsizetype i = 0; i < swapped.size(); ++i) {
            swapped[i] = char(swapped.at(i) ^ 0x5a);
        }
        writeFile(fixture.path(), swapped);
        QVERIFY(back(fixture.path(), 0).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), swapped);
        QCOMPARE(full(fixture.path()).lastNumber(), 3);
    }

    // Going back across a change made outside Korvane between two steps is told: the file would
    // not be as it was after the step.
    void backAcrossAnOutsideChangeIsTold() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        changes(fixture, 1);
        writeFile(fixture.path(), withBytes(fixture.current(), FilePos(0x1001), "zz"));
        QVERIFY(
            change(fixture.path(), withBytes(edited(fixture.original(), 2), FilePos(0x1001), "zz"))
                .ok());
        const GameHistory history = full(fixture.path());
        const FileResult<GameHistory::Plan> plan = history.planBack(fixture.current(), 1);
        QVERIFY(plan.ok());
        QVERIFY(plan.value().mismatches.isEmpty());
        QVERIFY(!plan.value().reachesTarget);
    }

    // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
    void relativeDataHomeIsIgnored() {
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "relative/data");
        const QString folder = StoreLayout::folder();
        qputenv("XDG_DATA_HOME", home);
        QCOMPARE(folder, QDir::homePath() + QStringLiteral("/.local/share/korvane/originals"));
    }

    // What undo, redo and going back plan from the quick read (the stacks the store keeps, the
    // steps after the target) is what they plan from every step: the same bytes, the same step,
    // the same refusal. Each history is a script: c a change, u an undo, r a redo, b<N> a going
    // back to step N (0: the original), n a change recorded that never landed, e an edit outside
    // Korvane.
    void quickPlansAsTheFullRead_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("changes") << "c c c";
        QTest::newRow("undos and redos") << "c c c u u r c u u r";
        QTest::newRow("everything undone") << "c c u u";
        QTest::newRow("redo after undo all") << "c c u u r";
        QTest::newRow("going back") << "c c c b1 c u u";
        QTest::newRow("back to the original") << "c c b0 u r";
        QTest::newRow("a step that did not land") << "c c n";
        QTest::newRow("after one that did not land") << "c c n c u";
        QTest::newRow("undone, then one that did not land") << "c c u r u n";
        QTest::newRow("changed outside") << "c c e";
        QTest::newRow("long") << "c c c c u u c u r c b2 u u r c u";
    }
    void quickPlansAsTheFullRead() {
        QFETCH(QString, script);
        GameFixture fixture;
        int edits = 0;
        for (const QString& action : script.split(u' ')) {
            const QByteArray next = edited(fixture.original(), ++edits);
            if (action == "c") {
                QVERIFY(change(fixture.path(), next).ok());
            } else if (action == "u") {
                QVERIFY(undo(fixture.path()).ok());
            } else if (action == "r") {
                QVERIFY(redo(fixture.path()).ok());
            } else if (action.startsWith(u'b')) {
                QVERIFY(back(fixture.path(), action.mid(1).toInt()).ok());
            } else if (action == "n") {
                QVERIFY(GameHistory::record(fixture.path(), fixture.current(), next,
                                            StepCause::change("cut short"))
                            .ok());
            } else {
                writeFile(fixture.path(), withBytes(fixture.current(), FilePos(0x1000), "E"));
            }
        }
        const QByteArray now = fixture.current();
        const GameHistory whole = full(fixture.path());
        const FileResult<GameHistory> quick =
            GameHistory::read(fixture.path(), GameHistory::Depth::Quick);
        QVERIFY(quick.ok());
        QVERIFY(!quick.value().whole() || whole.lastNumber() == 1);
        const auto same = [](const FileResult<GameHistory::Plan>& a,
                             const FileResult<GameHistory::Plan>& b) {
            if (a.ok() != b.ok()) {
                return false;
            }
            if (!a.ok()) {
                return a.error().reason == b.error().reason;
            }
            const GameHistory::Plan& x = a.value();
            const GameHistory::Plan& y = b.value();
            return x.bytes == y.bytes && x.cause.kind == y.cause.kind &&
                   x.cause.takesBack == y.cause.takesBack && x.cause.target == y.cause.target &&
                   x.mismatches.size() == y.mismatches.size() && x.reachesTarget == y.reachesTarget;
        };
        QVERIFY(same(quick.value().planUndo(now), whole.planUndo(now)));
        QVERIFY(same(quick.value().planRedo(now), whole.planRedo(now)));
        for (int target = 0; target <= whole.lastNumber() + 1; ++target) {
            QVERIFY2(same(quick.value().planBack(now, target), whole.planBack(now, target)),
                     qPrintable(QString::number(target)));
        }
    }

    // Each field's source, from the index the store keeps as steps are added, is what the undo
    // stack gives when walked from the top down to the last restore: the first step that names
    // a field set it. Each history is a script: c<K> a change of field K (its source "mod K"),
    // u an undo, r a redo, b<N> a going back to step N, o a restore naming field 9, n a change of
    // field 8 recorded that never landed. A store of an earlier day, without the index, is brought
    // to it once.
    void fieldSourcesAsTheUndoStackGives_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("changes") << "c1 c2 c1";
        QTest::newRow("undone") << "c1 c2 c1 u u";
        QTest::newRow("redone") << "c1 c2 c1 u u r";
        QTest::newRow("restore ends them") << "c1 c2 o c3";
        QTest::newRow("restore undone") << "c1 c2 o c3 u u";
        QTest::newRow("going back") << "c1 c2 c3 b1 c2 u";
        QTest::newRow("did not land") << "c1 c2 n c3 u";
        QTest::newRow("long") << "c1 c2 c3 u c4 u u r r c1 o u c5 b2 u r";
    }
    void fieldSourcesAsTheUndoStackGives() {
        QFETCH(QString, script);
        GameFixture fixture;
        int edits = 0;
        const auto named = [&](const QString& key, StepKind kind, const QByteArray& bytes) {
            ChangeWay way;
            way.plan = [&bytes](const QByteArray&, bool) { return ChangePlan{bytes}; };
            way.cause = {kind, "test", {{key, "changed", "mod " + key}}, {}, -1};
            const FileResult<ChangeDone> done = changeGame(fixture.path(), way);
            QVERIFY(done.ok() && done.value().written);
        };
        for (const QString& action : script.split(u' ')) {
            const QByteArray next = edited(fixture.original(), ++edits);
            if (action.startsWith(u'c')) {
                named(action.mid(1), StepKind::Change, next);
            } else if (action == "o") {
                named("9", StepKind::Restore, fixture.original());
            } else if (action == "u") {
                QVERIFY(undo(fixture.path()).ok());
            } else if (action == "r") {
                QVERIFY(redo(fixture.path()).ok());
            } else if (action.startsWith(u'b')) {
                QVERIFY(back(fixture.path(), action.mid(1).toInt()).ok());
            } else {
                QVERIFY(GameHistory::record(fixture.path(), fixture.current(), next,
                                            {StepKind::Change, "cut", {{"8", "x", ""}}, {}, -1})
                            .ok());
            }
        }
        const GameHistory whole = full(fixture.path());
        QStringList walked;
        QSet<QString> seen;
        const QList<int> done = whole.done();
        for (auto number = done.crbegin(); number != done.crend(); ++number) {
            const Step& step = whole.steps().at(*number - 1);
            for (const StepChange& change : step.changes) {
                if (!seen.contains(change.key)) {
                    seen.insert(change.key);
                    walked.append(QStringLiteral("%1=%2/%3")
                                      .arg(change.key)
                                      .arg(step.number)
                                      .arg(change.source));
                }
            }
            if (step.kind == StepKind::Restore) {
                break;
            }
        }
        walked.sort();
        const auto indexed = [](const GameHistory& history) {
            QStringList listed;
            for (const FieldSource& source : history.fieldSources()) {
                listed.append(
                    QStringLiteral("%1=%2/%3").arg(source.key).arg(source.step).arg(source.source));
            }
            listed.sort();
            return listed;
        };
        QCOMPARE(indexed(whole), walked);

        QVERIFY(sql(databaseOf(fixture),
                    "DROP TABLE sources; DROP TABLE shadows; "
                    "DROP TABLE sources_at;"));
        QCOMPARE(indexed(full(fixture.path())), walked);
        QVERIFY(change(fixture.path(), edited(fixture.original(), 99)).ok());
        QCOMPARE(indexed(full(fixture.path())), walked);
    }

    // One-field steps take a few kilobytes, not copies; a step gone from before the last is
    // told by a full read, and undo, which reads only what it takes, stops when it reaches it.
    void stepsHoldRangesNotCopies() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        changes(fixture, 5);
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 5);
        QVERIFY2(history.storeBytes() - fixture.original().size() < 64 * 1024,
                 qPrintable(QString::number(history.storeBytes())));

        QVERIFY(sql(databaseOf(fixture), "DELETE FROM steps WHERE number = 3"));
        const FileResult<GameHistory> damaged =
            GameHistory::read(fixture.path(), GameHistory::Depth::Full);
        QVERIFY(!damaged.ok());
        QVERIFY2(damaged.error().reason.contains(QStringLiteral("step 3")),
                 qPrintable(damaged.error().reason));
        QVERIFY(undo(fixture.path()).ok());
        QVERIFY(undo(fixture.path()).ok());
        const FileResult<GameHistory::Plan> stopped = undo(fixture.path());
        QVERIFY(!stopped.ok());
        QVERIFY(stopped.error().damaged);
        QVERIFY2(stopped.error().reason.contains(QStringLiteral("step 3")),
                 qPrintable(stopped.error().reason));
    }

    // Every member a step has, with texts beyond ASCII and a range that changes the file's
    // length, comes back from the database as it was recorded.
    void aRecordedStepReadsBackWhole() {
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const StepCause cause = StepCause::change(
            QStringLiteral("korvane-cli set \"game.exe\" a\\b\ttab\nline \u00e9 \U0001F600"),
            {{QStringLiteral("english.Text5"), QStringLiteral("Text5: \"A\" \u2192 B"),
              QStringLiteral("mods/\x01odd.json"), 0x1401B4, QStringLiteral("A \u00e9"),
              QStringLiteral("")},
             {QString(), QStringLiteral("bytes at 0x10"), QString()}});
        const QByteArray longer = edited(fixture.original(), 1) + QByteArray("longer tail");
        const FileResult<Step> recorded =
            GameHistory::record(fixture.path(), fixture.original(), longer, cause);
        QVERIFY(recorded.ok());
        const Step read = full(fixture.path()).steps().first();
        const Step& step = recorded.value();
        QCOMPARE(read.number, 1);
        QCOMPARE(read.at, step.at);
        QCOMPARE(read.kind, StepKind::Change);
        QCOMPARE(read.cause, cause.cause);
        QCOMPARE(read.changes.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            QCOMPARE(read.changes.at(i).key, cause.changes.at(i).key);
            QCOMPARE(read.changes.at(i).text, cause.changes.at(i).text);
            QCOMPARE(read.changes.at(i).source, cause.changes.at(i).source);
            QCOMPARE(read.changes.at(i).offset, cause.changes.at(i).offset);
            QCOMPARE(read.changes.at(i).old, cause.changes.at(i).old);
            QCOMPARE(read.changes.at(i).now, cause.changes.at(i).now);
        }
        QCOMPARE(read.before, fileMarkOf(fixture.original()));
        QCOMPARE(read.after, fileMarkOf(longer));
        QCOMPARE(read.ranges.size(), step.ranges.size());
        for (qsizetype i = 0; i < read.ranges.size(); ++i) {
            QCOMPARE(read.ranges.at(i).offset, step.ranges.at(i).offset);
            QCOMPARE(read.ranges.at(i).before, step.ranges.at(i).before);
            QCOMPARE(read.ranges.at(i).after, step.ranges.at(i).after);
        }
    }
};

QTEST_GUILESS_MAIN(TestGameHistory)
#include "tst_game_history.moc"
