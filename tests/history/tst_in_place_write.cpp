#include "gamefile/write_seam.h"
#include "history/game_change.h"
#include "history/game_history.h"
#include "history/kept_original.h"
#include "support/game_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kKilled = 9;

// What the change in place of the child did.
enum Outcome { Written = 0, PutBack = 1, LeftTorn = 2, NotOpened = 3 };

// Two fields changed far apart: a change in place writes them as two runs.
QByteArray changed(const QByteArray& bytes) {
    return withBytes(withBytes(bytes, FilePos(0x1401B5), "Allsvenskan"), FilePos(0x1412B1),
                     "Korvane Ltd");
}

QByteArray next(const QByteArray& bytes) {
    return withBytes(changed(bytes), FilePos(0x14130A), "Next change");
}

QString pathOf(int descriptor) {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
}

}  // namespace

// A game file of another user that this user may write is changed in place, where a replace could
// not keep its owner. The step is recorded before the first run is written: it holds the old and
// new bytes of every run, so a write that fails or is killed between runs leaves a file that
// Korvane makes whole again, and the failure says what was and was not written.
class TestInPlaceWrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        // The other user keeps the history in a data folder both may write.
        QCOMPARE(::chmod(QFile::encodeName(data_.path()).constData(), 0777), 0);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    }

    void cutShortBetweenRunsLeavesTheFileWhole_data() {
        QTest::addColumn<int>("failing");  // 0: the second run fails once; 1: every write from it
        QTest::addColumn<bool>("killed");  // killed at the second run instead
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("told");
        QTest::newRow("fails at the second run, put back")
            << 0 << false << int(PutBack) << "the file is as it was";
        QTest::newRow("fails from the second run on")
            << 1 << false << int(LeftTorn) << "neither as it was nor as meant";
        QTest::newRow("killed at the second run") << 0 << true << kKilled << QString();
    }
    void cutShortBetweenRunsLeavesTheFileWhole() {
        if (::geteuid() != 0) {
            QSKIP("needs root, to act as another user");
        }
        QFETCH(int, failing);
        QFETCH(bool, killed);
        QFETCH(int, outcome);
        QFETCH(QString, told);
        GameFixture fixture;
        QCOMPARE(::chmod(QFile::encodeName(fixture.folder()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(fixture.path()).constData(), 0666), 0);
        int reasons[2] = {-1, -1};
        QCOMPARE(::pipe(reasons), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(reasons[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(NotOpened);
            }
            if (!KeptOriginals::keep(fixture.path(), fixture.original()).ok()) {
                ::_exit(NotOpened);
            }
            FileResult<GameChange> change = GameChange::open(fixture.path());
            if (!change.ok()) {
                ::_exit(NotOpened);
            }
            const QString game = fixture.path();
            auto runs = std::make_shared<int>(0);
            WriteSeam::Hooks hooks;
            hooks.write = [=](int descriptor, const char* data, qint64 size) -> qint64 {
                if (pathOf(descriptor) == game) {
                    ++*runs;
                    if (killed && *runs == 2) {
                        ::_exit(kKilled);
                    }
                    if (*runs == 2 || (failing == 1 && *runs > 2)) {
                        errno = ENOSPC;
                        return -1;
                    }
                }
                return qint64(::write(descriptor, data, std::size_t(size)));
            };
            WriteSeam::install(hooks);
            const FileResult<> done = change.value().write(
                changed(fixture.original()), StepCause::change(QStringLiteral("test")));
            WriteSeam::install({});
            if (done.ok()) {
                ::_exit(Written);
            }
            const QByteArray reason = done.error().reason.toUtf8();
            (void)!::write(reasons[1], reason.constData(), std::size_t(reason.size()));
            ::_exit(done.error().replaced ? LeftTorn : PutBack);
        }
        ::close(reasons[1]);
        QByteArray reason;
        char chunk[512];
        for (ssize_t got = 0; (got = ::read(reasons[0], chunk, sizeof chunk)) > 0;) {
            reason.append(chunk, got);
        }
        ::close(reasons[0]);
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), outcome);
        QVERIFY2(QString::fromUtf8(reason).contains(told), reason.constData());
        if (!told.isEmpty()) {
            // The runs are named by their place in the file.
            QVERIFY2(reason.contains("0x1401B4"), reason.constData());
        }

        const FileResult<GameHistory> history =
            GameHistory::read(fixture.path(), GameHistory::Depth::Full);
        QVERIFY(history.ok());
        QCOMPARE(history.value().lastNumber(), 1);
        const QByteArray torn = fixture.current();
        if (outcome == PutBack) {
            COMPARE_FILE(torn, fixture.original());
            QCOMPARE(history.value().standingOf(torn), GameHistory::Standing::LastNotLanded);
        } else {
            QVERIFY(torn != fixture.original() && torn != changed(fixture.original()));
            QCOMPARE(history.value().standingOf(torn), GameHistory::Standing::LastPartlyLanded);
        }

        // The next change finishes the step cut short, then makes its own: the file is whole.
        {
            FileResult<GameChange> change = GameChange::open(fixture.path());
            QVERIFY(change.ok());
            QCOMPARE(change.value().finishes(), outcome == PutBack ? 0 : 1);
            QVERIFY(change.value()
                        .write(next(fixture.original()), StepCause::change(QStringLiteral("next")))
                        .ok());
        }
        COMPARE_FILE(fixture.current(), next(fixture.original()));
        const FileResult<GameHistory> after =
            GameHistory::read(fixture.path(), GameHistory::Depth::Full);
        QVERIFY(after.ok());
        QCOMPARE(after.value().standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
        const FileResult<GameHistory::Plan> undo = after.value().planUndo(fixture.current());
        QVERIFY(undo.ok());
        QVERIFY(undo.value().mismatches.isEmpty());
        COMPARE_FILE(undo.value().bytes,
                     outcome == PutBack ? fixture.original() : changed(fixture.original()));
        const FileResult<> forgotten = GameHistory::forget(fixture.path());
        QVERIFY2(forgotten.ok(), qPrintable(forgotten.ok() ? "" : forgotten.error().describe()));
    }

    // Only the step's own old and new bytes (or a field's blank) make a file that landed in part:
    // any other byte, in the step's ranges or beyond them, is a change made outside Korvane.
    void partlyLandedIsTheStepsBytesAlone_data() {
        QTest::addColumn<QByteArray>("now");
        QTest::addColumn<int>("standing");
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray first = withBytes(original, FilePos(0x1401B5), "Allsvenskan");
        const auto partly = int(GameHistory::Standing::LastPartlyLanded);
        const auto elsewhere = int(GameHistory::Standing::ChangedElsewhere);
        QTest::newRow("one field of two") << first << partly;
        QTest::newRow("a field left as its blank")
            << withBytes(first, FilePos(0x1412B1), QByteArray(11, ' ')) << partly;
        QTest::newRow("and a byte beyond the step")
            << withBytes(first, FilePos(0x100), "\x7f") << elsewhere;
        QTest::newRow("a byte of its range that is neither")
            << withBytes(first, FilePos(0x1401B5), "Q") << elsewhere;
        QTest::newRow("as after it") << changed(original) << int(GameHistory::Standing::AsLastLeft);
        QTest::newRow("as before it") << original << int(GameHistory::Standing::LastNotLanded);
    }
    void partlyLandedIsTheStepsBytesAlone() {
        QFETCH(QByteArray, now);
        QFETCH(int, standing);
        GameFixture fixture;
        QVERIFY(KeptOriginals::keep(fixture.path(), fixture.original()).ok());
        QVERIFY(GameHistory::record(fixture.path(), fixture.original(), changed(fixture.original()),
                                    StepCause::change(QStringLiteral("test")))
                    .ok());
        const FileResult<GameHistory> history =
            GameHistory::read(fixture.path(), GameHistory::Depth::Full);
        QVERIFY(history.ok());
        QCOMPARE(int(history.value().standingOf(now)), standing);
        QVERIFY(GameHistory::forget(fixture.path()).ok());
    }

private:
    QTemporaryDir data_;
};

QTEST_GUILESS_MAIN(TestInPlaceWrite)
#include "tst_in_place_write.moc"
