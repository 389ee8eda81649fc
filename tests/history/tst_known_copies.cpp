#include "history/change_game.h"
#include "history/game_history.h"
#include "history/kept_original.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"
#include "history/way_back.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace {

QByteArray edited(const QByteArray& bytes, int n) {
    return withBytes(bytes, FilePos(0x1401B5), QByteArray("Edit ") + QByteArray::number(n));
}

// The original kept first, as the tool does, then one change; what the keep did.
KeptOriginals::Keeping change(const QString& path, const QByteArray& bytes) {
    ChangeWay way;
    way.plan = [&bytes](const QByteArray&, bool) { return ChangePlan{bytes}; };
    way.cause = StepCause::change(QStringLiteral("test"));
    const FileResult<ChangeDone> done = changeGame(path, way);
    if (!done.ok() || done.value().notKept || done.value().failedWrite) {
        qFatal("the change of %s did not land", qPrintable(path));
    }
    return done.value().keeping;
}

bool undo(const QString& path) {
    WayBack way;
    way.plan = [](const GameHistory& history, const QByteArray& now) {
        return history.planUndo(now);
    };
    way.cause = QStringLiteral("test");
    way.writeOver = [](const GameHistory::Plan&) { return false; };
    way.asks = false;
    const FileResult<WayBackDone> taken = takeWayBack(path, way);
    return taken.ok() && !taken.value().noWay && !taken.value().failedWrite;
}

GameHistory full(const QString& path) {
    FileResult<GameHistory> history = GameHistory::read(path, GameHistory::Depth::Full);
    if (!history.ok()) {
        qFatal("history: %s", qPrintable(history.error().describe()));
    }
    return history.value();
}

bool sql(const QString& database, const char* statements) {
    sqlite3* handle = nullptr;
    const bool done = sqlite3_open_v2(QFile::encodeName(database).constData(), &handle,
                                      SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(handle, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return done;
}

QStringList sharedCopies() {
    return QDir(StoreLayout::copiesFolder()).entryList({QStringLiteral("*.exe")}, QDir::Files);
}

}  // namespace

// A game file copied or moved from one Korvane changed goes on with that file's history; a file
// never seen is kept as it is, and the keep says so.
class TestKnownCopies : public QObject {
    Q_OBJECT
private slots:
    // A copy of a changed file, changed in its turn: named as a copy after the step it shows,
    // its history holds the steps before it, undo goes back through them to the original, and
    // both games share one kept original. The first game's history is left as it was.
    void copyGoesOnFromTheStepItShows() {
        GameFixture first;
        const QByteArray one = edited(first.original(), 1);
        const QByteArray two = edited(first.original(), 2);
        QVERIFY(!change(first.path(), one).seen);
        QVERIFY(!change(first.path(), two).now);
        GameFixture copy;
        writeFile(copy.path(), two);

        const QByteArray three = edited(first.original(), 3);
        const KeptOriginals::Keeping kept = change(copy.path(), three);
        QVERIFY(kept.now && kept.seen);
        QCOMPARE(kept.seen->gamePath, StoreLayout::keyPath(first.path()));
        QCOMPARE(kept.seen->step, 2);
        QVERIFY(!kept.seen->moved);
        QCOMPARE(KeptOriginals::keptSentence(copy.path(), kept),
                 copy.path() + " is a copy of " + StoreLayout::keyPath(first.path()) +
                     " as after step 2; its history goes on from there.");

        const GameHistory history = full(copy.path());
        QCOMPARE(history.lastNumber(), 3);
        QCOMPARE(history.original()->copyPath, full(first.path()).original()->copyPath);
        QCOMPARE(sharedCopies().size(), 1);
        QCOMPARE(full(first.path()).lastNumber(), 2);

        QVERIFY(undo(copy.path()));
        COMPARE_FILE(copy.current(), two);
        QVERIFY(undo(copy.path()));
        COMPARE_FILE(copy.current(), one);
        QVERIFY(undo(copy.path()));
        COMPARE_FILE(copy.current(), copy.original());
        COMPARE_FILE(first.current(), two);

        // The copy's own note vouches for the shared original when its database is damaged.
        writeFile(StoreLayout::databaseOf(StoreLayout::keyPath(copy.path())), "damaged");
        const std::optional<VouchedOriginal::Vouched> vouched = VouchedOriginal::find(copy.path());
        QVERIFY(vouched);
        COMPARE_FILE(vouched->bytes, first.original());
    }

    // A copy of a file as Korvane kept it, before any step: named as a copy of its original.
    void copyOfTheOriginalIsNamedSo() {
        GameFixture first;
        change(first.path(), edited(first.original(), 1));
        GameFixture copy;
        const KeptOriginals::Keeping kept = change(copy.path(), edited(copy.original(), 2));
        QVERIFY(kept.seen);
        QCOMPARE(kept.seen->step, 0);
        QVERIFY(KeptOriginals::keptSentence(copy.path(), kept)
                    .endsWith(" as its original; its history goes on from there."));
        QCOMPARE(full(copy.path()).lastNumber(), 1);
        QCOMPARE(sharedCopies().size(), 1);
    }

    // A moved file keeps its whole history; the old path's folder is set aside.
    void movedFileKeepsItsHistory() {
        GameFixture before;
        GameFixture after;
        const QByteArray one = edited(before.original(), 1);
        change(before.path(), one);
        const QString oldFolder = StoreLayout::folderOf(StoreLayout::keyPath(before.path()));
        QVERIFY(QFile::remove(after.path()));
        QVERIFY(QFile::rename(before.path(), after.path()));

        const KeptOriginals::Keeping kept = change(after.path(), edited(before.original(), 2));
        QVERIFY(kept.seen && kept.seen->moved);
        QCOMPARE(kept.seen->step, 1);
        QVERIFY(KeptOriginals::keptSentence(after.path(), kept)
                    .endsWith(" is gone, and its history goes on here."));
        QVERIFY(!QFileInfo::exists(oldFolder));
        QCOMPARE(QDir(StoreLayout::folder())
                     .entryList({QDir(oldFolder).dirName() + ".moved-*"}, QDir::Dirs)
                     .size(),
                 1);
        QCOMPARE(full(after.path()).lastNumber(), 2);
        QVERIFY(undo(after.path()));
        QVERIFY(undo(after.path()));
        COMPARE_FILE(after.current(), after.original());
    }

    // Bytes no history left: kept as they are, with words that say so.
    void unseenFileIsKeptAsItIs() {
        GameFixture game;
        const QByteArray modded = edited(game.original(), 7);
        writeFile(game.path(), modded);
        const KeptOriginals::Keeping kept = change(game.path(), edited(game.original(), 8));
        QVERIFY(kept.now && !kept.seen);
        QCOMPARE(KeptOriginals::keptSentence(game.path(), kept),
                 game.path() + " is kept as it is now: Korvane has not seen this file before.");
        COMPARE_FILE(full(game.path()).originalBytes(), modded);
    }

    // A store of schema 1 (its copy in the game's folder) reads on, and its next change moves the
    // copy to the shared folder and the schema to 2, every step still undoable.
    void storeOfSchemaOneReadsOnAndIsShared() {
        GameFixture game;
        const QByteArray one = edited(game.original(), 1);
        change(game.path(), one);
        const QString key = StoreLayout::keyPath(game.path());
        const QString own = StoreLayout::copyOf(key);
        const QString database = StoreLayout::databaseOf(key);
        QVERIFY(QFile::rename(full(game.path()).original()->copyPath, own));
        QVERIFY(sql(database, "DROP INDEX steps_after; PRAGMA user_version = 1;"));

        QCOMPARE(full(game.path()).original()->copyPath, own);
        COMPARE_FILE(full(game.path()).originalBytes(), game.original());

        const QByteArray two = edited(game.original(), 2);
        QVERIFY(!change(game.path(), two).now);
        QVERIFY(!QFile::exists(own));
        const GameHistory history = full(game.path());
        QVERIFY(history.original()->copyPath.startsWith(StoreLayout::copiesFolder()));
        COMPARE_FILE(history.originalBytes(), game.original());
        QVERIFY(undo(game.path()));
        COMPARE_FILE(game.current(), one);
        QVERIFY(undo(game.path()));
        COMPARE_FILE(game.current(), game.original());
    }

    // Forgotten by one of the two games that share it, the kept original stays for the other;
    // forgotten by both, it goes.
    void sharedCopyGoesWithItsLastHistory() {
        GameFixture first;
        GameFixture second;
        change(first.path(), edited(first.original(), 1));
        change(second.path(), edited(second.original(), 2));
        QCOMPARE(sharedCopies().size(), 1);
        QVERIFY(GameHistory::forget(first.path()).ok());
        QCOMPARE(sharedCopies().size(), 1);
        COMPARE_FILE(full(second.path()).originalBytes(), second.original());
        QVERIFY(GameHistory::forget(second.path()).ok());
        QCOMPARE(sharedCopies(), QStringList());
    }

    // A history whose record of the original is lost still has its note, which vouches for the
    // shared copy: another game's forgetting leaves that copy for it.
    void sharedCopyStaysForANoteThatVouchesForIt() {
        GameFixture damaged;
        GameFixture other;
        change(damaged.path(), edited(damaged.original(), 1));
        change(other.path(), edited(other.original(), 2));
        QVERIFY(
            sql(StoreLayout::databaseOf(StoreLayout::keyPath(damaged.path())), "DELETE FROM meta"));
        QVERIFY(VouchedOriginal::find(damaged.path()));

        QVERIFY(GameHistory::forget(other.path()).ok());
        QCOMPARE(sharedCopies().size(), 1);
        const std::optional<VouchedOriginal::Vouched> vouched =
            VouchedOriginal::find(damaged.path());
        QVERIFY(vouched);
        COMPARE_FILE(vouched->bytes, damaged.original());
    }
};

QTEST_GUILESS_MAIN(TestKnownCopies)
#include "tst_known_copies.moc"
