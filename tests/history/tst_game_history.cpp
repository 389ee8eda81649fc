#include "gamefile/file_lock.h"
#include "gamefile/read_seam.h"
#include "gamefile/write_seam.h"
#include "history/change_game.h"
#include "history/game_history.h"
#include "history/in_place_step.h"
#include "history/kept_original.h"
#include "history/step_check.h"
#include "history/way_back.h"
#include "support/counting_reads.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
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
    QDirIterator each(KeptOriginals::folder(), QDir::Files | QDir::Hidden | QDir::System,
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
    FileResult<std::optional<StoreLayout::Lock>> lock = GameHistory::lockFor(path);
    if (!lock.ok() || !GameHistory::recordStep(path, step).ok()) {
        qFatal("the crafted step could not be recorded");
    }
    writeFile(path, after);
}

// Forgets every history after each test, so the next starts afresh.
struct Forgetting {
    explicit Forgetting(const GameFixture& fixture) : path(fixture.path()) {}
    ~Forgetting() { (void)GameHistory::forget(path); }
    QString path;
};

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
        const Forgetting forgetting(fixture);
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
        const Forgetting forgetting(fixture);
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray next = edited(fixture.original(), 2);
        recordFaultyStep(fixture.path(), after[1], next, fault);
        if (action == QStringLiteral("redo")) {
            // The faulty step taken back by a sound undo of its own, so that redo comes to it.
            FileResult<std::optional<StoreLayout::Lock>> lock =
                GameHistory::lockFor(fixture.path());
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
        const Forgetting forgetting(fixture);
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

    // A damaged, emptied, missing or mismatched note, step or copy: the next change stops and
    // names it, nothing in the store or the game file is written; repair then starts afresh.
    void damagedStoreStopsTheNextChange_data() {
        QTest::addColumn<QString>("name");      // in the game file's folder of the store
        QTest::addColumn<QByteArray>("bytes");  // written there; empty: removed
        QTest::addColumn<QString>("says");
        QTest::newRow("note emptied") << "original.json" << QByteArray(" ") << "note";
        QTest::newRow("note not JSON") << "original.json" << QByteArray("{\"path\":") << "note";
        QTest::newRow("note of another file")
            << "original.json"
            << QByteArray("{\"path\":\"/elsewhere\",\"size\":1407137,\"sha256\":\"" +
                          QByteArray(64, 'a') + "\"}")
            << "names another file";
        QTest::newRow("note too large")
            << "original.json" << QByteArray(70 * 1024, ' ') << "more than Korvane ever writes";
        QTest::newRow("note missing") << "original.json" << QByteArray() << "note";
        QTest::newRow("copy missing") << "original.exe" << QByteArray() << "original is missing";
        QTest::newRow("copy cut short") << "original.exe" << QByteArray("MZ") << "bytes long";
        QTest::newRow("step damaged") << "steps-000001.jsonl" << QByteArray("{}\n") << "step 1";
        QTest::newRow("step file not whole")
            << "steps-000001.jsonl" << QByteArray("{\"step\":1") << "not whole";
        QTest::newRow("steps missing") << "steps-000001.jsonl" << QByteArray() << "note";
    }
    void damagedStoreStopsTheNextChange() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        const QList<QByteArray> after = changes(fixture, 1);
        const QString damaged = folderOf(fixture.path()) + u'/' + name;
        if (bytes.isEmpty()) {
            QVERIFY(QFile::remove(damaged));
        } else {
            writeFile(damaged, bytes);
        }
        if (name.startsWith(QStringLiteral("steps")) && bytes.isEmpty()) {
            // With no step file left, a note that no longer matches tells instead.
            writeFile(folderOf(fixture.path()) + QStringLiteral("/original.json"), "{}");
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

        const FileResult<QString> aside = GameHistory::repair(fixture.path(), fixture.current());
        QVERIFY2(aside.ok(), qPrintable(aside.ok() ? QString() : aside.error().describe()));
        QVERIFY(QFileInfo(aside.value()).isDir());
        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        const GameHistory history = full(fixture.path());
        COMPARE_FILE(history.originalBytes(), after[1]);
        QCOMPARE(history.lastNumber(), 1);
        QDir(aside.value()).removeRecursively();
    }

    // What stands at a store name that is not Korvane's own file: a link is never written
    // through, a pipe never waited on; nothing kept is overwritten.
    void strangeFilesInTheStoreAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe");  // else a symbolic link to a file outside
        QTest::addColumn<bool>("kept");  // the original kept before the file is planted
        for (const char* name : {"original.exe", "original.json", "steps-000001.jsonl"}) {
            QTest::addRow("link at %s", name) << name << false << (name[0] == 's');
            QTest::addRow("pipe at %s", name) << name << true << (name[0] == 's');
        }
        QTest::addRow("link at the folder") << "" << false << false;
        QTest::addRow("link at the lock") << ".lock" << false << false;
        QTest::addRow("pipe at the lock") << ".lock" << true << false;
    }
    void strangeFilesInTheStoreAreRefused() {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(bool, kept);
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        if (kept) {
            QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        }
        const QString folder = folderOf(fixture.path());
        QVERIFY(QDir().mkpath(KeptOriginals::folder()));
        if (!kept && !name.startsWith(u'.') && !name.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
        }
        const QString planted = name.isEmpty()          ? folder
                                : name.startsWith(u'.') ? folder + name
                                                        : folder + u'/' + name;
        const QString target = fixture.folder() + QStringLiteral("/target");
        writeFile(target, "outside");
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
        } else {
            QVERIFY(QFile::link(name.isEmpty() ? fixture.folder() : target, planted));
        }

        const FileResult<> refused = change(fixture.path(), edited(fixture.original(), 1));
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().reason.contains(pipe ? "named pipe" : "symbolic link") ||
                     refused.error().reason.contains("not a regular file"),
                 qPrintable(refused.error().describe()));
        COMPARE_FILE(fixture.current(), fixture.original());
        COMPARE_FILE(fileBytes(target), "outside");
        QFile::remove(planted);
    }

    // A read of the note that fails once (an input/output error, access refused, too many open
    // files) stops that change and is never taken for "nothing kept"; the next change goes on
    // with the original still the one first kept.
    void noteThatCannotBeReadOnceStopsThatChangeOnly_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("atOpen");
        QTest::newRow("EIO reading") << EIO << false;
        QTest::newRow("EACCES opening") << EACCES << true;
        QTest::newRow("EMFILE opening") << EMFILE << true;
    }
    void noteThatCannotBeReadOnceStopsThatChangeOnly() {
        QFETCH(int, error);
        QFETCH(bool, atOpen);
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        const QList<QByteArray> after = changes(fixture, 1);
        const QString note = folderOf(fixture.path()) + QStringLiteral("/original.json");
        auto failures = std::make_shared<int>(1);
        auto noteDescriptor = std::make_shared<int>(-1);
        ReadSeam::Hooks hooks;
        hooks.open = [=](const QString& path, int flags) {
            const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
            if (path == note) {
                if (atOpen && *failures > 0) {
                    --*failures;
                    if (descriptor >= 0) {
                        ::close(descriptor);
                    }
                    errno = error;
                    return -1;
                }
                *noteDescriptor = descriptor;
            }
            return descriptor;
        };
        hooks.read = [=](int descriptor, char* data, qint64 size, qint64 offset) -> qint64 {
            if (!atOpen && descriptor == *noteDescriptor && *failures > 0) {
                --*failures;
                errno = error;
                return -1;
            }
            return ::pread(descriptor, data, std::size_t(size), offset);
        };
        ReadSeam::install(hooks);
        const FileResult<> stopped = change(fixture.path(), edited(fixture.original(), 2));
        ReadSeam::install({});
        QVERIFY(!stopped.ok());
        QVERIFY(!stopped.error().damaged);
        COMPARE_FILE(fixture.current(), after[1]);

        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
        QCOMPARE(full(fixture.path()).lastNumber(), 2);
    }

    // A store folder that cannot be synced after the note was written: that change stops, and
    // the copy and its note stay together, so the next change goes on with the original kept.
    void folderSyncFailingKeepsCopyAndNoteTogether() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        WriteSeam::Hooks hooks;
        hooks.sync = [](int descriptor) {
            struct stat status {};
            if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
                errno = EIO;
                return -1;
            }
            return ::fdatasync(descriptor);
        };
        WriteSeam::install(hooks);
        const FileResult<> stopped = change(fixture.path(), edited(fixture.original(), 1));
        WriteSeam::install({});
        QVERIFY(!stopped.ok());
        COMPARE_FILE(fixture.current(), fixture.original());

        QVERIFY(change(fixture.path(), edited(fixture.original(), 1)).ok());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A kill at any moment of a change leaves the file and the history agreeing: the step is
    // either in the file (as the last left it) or told as not landed, never a change the
    // history does not hold.
    void killAtAnyMomentLeavesFileAndHistoryAgreeing_data() {
        QTest::addColumn<int>("killAtWrite");  // the n-th write call of the change kills it
        QTest::addColumn<bool>("killAtSync");  // else: at the sync after those writes
        QTest::addColumn<bool>("landed");
        QTest::newRow("before the step is written") << 1 << false << false;
        QTest::newRow("between the step and the replace") << 2 << false << false;
        QTest::newRow("after the replace") << 2 << true << true;
    }
    void killAtAnyMomentLeavesFileAndHistoryAgreeing() {
        QFETCH(int, killAtWrite);
        QFETCH(bool, killAtSync);
        QFETCH(bool, landed);
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        const QList<QByteArray> after = changes(fixture, 1);
        const QByteArray next = edited(fixture.original(), 2);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto writes = std::make_shared<int>(0);
            WriteSeam::Hooks hooks;
            hooks.write = [=](int descriptor, const char* data, qint64 size) -> qint64 {
                if (++*writes == killAtWrite && !killAtSync) {
                    ::_exit(9);
                }
                return ::write(descriptor, data, std::size_t(size));
            };
            hooks.sync = [=](int descriptor) {
                struct stat status {};
                // The game folder's sync, after the game file's rename.
                if (killAtSync && *writes >= killAtWrite && ::fstat(descriptor, &status) == 0 &&
                    S_ISDIR(status.st_mode)) {
                    ::_exit(9);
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
            QCOMPARE(history.standingOf(now), killAtWrite == 1
                                                  ? GameHistory::Standing::AsLastLeft
                                                  : GameHistory::Standing::LastNotLanded);
        }
        // Undo takes back the last change that reached the file.
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), landed ? after[1] : fixture.original());
    }

    // The way back outlives the game file: deleted, it is made again byte for byte.
    void deletedGameFileIsRestoredByteForByte() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        changes(fixture, 2);
        QVERIFY(QFile::remove(fixture.path()));
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        QCOMPARE(full(fixture.path()).standingOf(std::nullopt), GameHistory::Standing::Missing);
        const FileResult<std::optional<QByteArray>> restored =
            KeptOriginals::restore(fixture.path(), QStringLiteral("test"));
        QVERIFY2(restored.ok(), qPrintable(restored.ok() ? "" : restored.error().describe()));
        QVERIFY(!restored.value());
        COMPARE_FILE(fixture.current(), fixture.original());
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.steps().last().kind, StepKind::Restore);
        QCOMPARE(history.standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
    }

    // A copy kept by an earlier Korvane, beside the folders, moves into the game's folder.
    void earlierKeptCopyMovesIntoItsFolder() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const QString folder = folderOf(fixture.path());
        QVERIFY(QFile::rename(folder + QStringLiteral("/original.exe"), folder + ".exe"));
        QVERIFY(QFile::rename(folder + QStringLiteral("/original.json"), folder + ".json"));
        QVERIFY(QDir(folder).removeRecursively());

        QVERIFY(change(fixture.path(), edited(fixture.original(), 1)).ok());
        QVERIFY(!QFile::exists(folder + ".exe"));
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
    }

    // A screen's Save holds the history from its first read to its step: a change of the tool
    // meanwhile waits, and gives up cleanly, rather than fall inside the screen's step.
    void screenStepHoldsOtherChangesOff() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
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
        writeFile(fixture.path(), saved);
        QVERIFY(step.value().record(StepCause::change(QStringLiteral("English leagues"))).ok());
        step = FileError{};  // the Save is over: its hold on the history goes
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 1);
        QCOMPARE(history.steps().first().cause, QStringLiteral("English leagues"));
        QVERIFY(undo(fixture.path()).ok());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A copy an earlier Korvane kept beside a folder that has its own is never moved over it.
    void earlierCopyNeverReplacesTheFoldersOwn() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        changes(fixture, 1);
        const QString folder = folderOf(fixture.path());
        const QByteArray other = edited(fixture.original(), 7);
        writeFile(folder + ".exe", other);
        writeFile(folder + ".json", fileBytes(folder + QStringLiteral("/original.json")));
        QVERIFY(change(fixture.path(), edited(fixture.original(), 2)).ok());
        COMPARE_FILE(full(fixture.path()).originalBytes(), fixture.original());
        COMPARE_FILE(fileBytes(folder + ".exe"), other);
        QFile::remove(folder + ".exe");
        QFile::remove(folder + ".json");
    }

    // A copy without its note and without steps: a first keep cut short before the note is
    // finished when the same bytes are kept; any other copy lost its note and is never written
    // over.
    void copyWithoutNote_data() {
        QTest::addColumn<bool>("sameBytes");
        QTest::newRow("first keep cut short") << true;
        QTest::newRow("note lost") << false;
    }
    void copyWithoutNote() {
        QFETCH(bool, sameBytes);
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const QString folder = folderOf(fixture.path());
        QVERIFY(QFile::remove(folder + QStringLiteral("/original.json")));
        if (!sameBytes) {
            writeFile(fixture.path(), edited(fixture.original(), 3));
        }
        const FileResult<> changed = change(fixture.path(), edited(fixture.original(), 4));
        QCOMPARE(changed.ok(), sameBytes);
        COMPARE_FILE(fileBytes(folder + QStringLiteral("/original.exe")), fixture.original());
        if (!sameBytes) {
            QVERIFY(changed.error().damaged);
            QVERIFY2(changed.error().reason.contains(QStringLiteral("--repair")),
                     qPrintable(changed.error().reason));
        }
    }

    // Steps that change the whole file (a copy swapped, then restored, undone and redone) stay
    // readable however many there are: each big step takes a step file of its own.
    void wholeFileStepsStayReadable() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        changes(fixture, 1);
        QByteArray swapped = fixture.original();
        for (qsizetype i = 0; i < swapped.size(); ++i) {
            swapped[i] = char(swapped.at(i) ^ 0x5a);
        }
        writeFile(fixture.path(), swapped);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(back(fixture.path(), 0).ok());
            COMPARE_FILE(fixture.current(), fixture.original());
            QVERIFY(undo(fixture.path()).ok());
            COMPARE_FILE(fixture.current(), swapped);
        }
        QCOMPARE(full(fixture.path()).lastNumber(), 7);
    }

    // Going back across a change made outside Korvane between two steps is told: the file would
    // not be as it was after the step.
    void backAcrossAnOutsideChangeIsTold() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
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
        const QString folder = KeptOriginals::folder();
        qputenv("XDG_DATA_HOME", home);
        QCOMPARE(folder, QDir::homePath() + QStringLiteral("/.local/share/korvane/originals"));
    }

    // A hundred one-field steps take kilobytes, not a hundred copies, in a few small files; a
    // step file gone from before the last is told, and undo stops.
    void stepsHoldRangesNotCopies() {
        GameFixture fixture;
        const Forgetting forgetting(fixture);
        changes(fixture, 100);
        const GameHistory history = full(fixture.path());
        QCOMPARE(history.lastNumber(), 100);
        QVERIFY2(history.storeBytes() - fixture.original().size() < 100 * 1024,
                 qPrintable(QString::number(history.storeBytes())));
        const QStringList files =
            QDir(history.folder()).entryList({QStringLiteral("steps-*")}, QDir::Files, QDir::Name);
        QVERIFY2(files.size() >= 2, qPrintable(files.join(u' ')));

        QVERIFY(QFile::remove(history.folder() + u'/' + files.at(files.size() - 2)));
        const FileResult<GameHistory> damaged =
            GameHistory::read(fixture.path(), GameHistory::Depth::Full);
        QVERIFY(!damaged.ok());
        QVERIFY2(damaged.error().reason.contains(QStringLiteral("is missing")),
                 qPrintable(damaged.error().reason));
        QVERIFY(!undo(fixture.path()).ok());
    }
};

QTEST_GUILESS_MAIN(TestGameHistory)
#include "tst_game_history.moc"
