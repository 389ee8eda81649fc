#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"
#include "gamefile/write_seam.h"
#include "history/change_game.h"
#include "history/game_history.h"
#include "history/history_database.h"
#include "history/in_place_step.h"
#include "history/kept_original.h"
#include "history/restore_original.h"
#include "history/store_layout.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

namespace {

QByteArray edited(const QByteArray& bytes) {
    return withBytes(bytes, FilePos(0x1401B5), "Allsvenskan");
}

bool storeHeld(const QString& gamePath) {
    return HistoryDatabase::heldFor(StoreLayout::keyPath(gamePath)) != nullptr;
}

// Whether this process holds the game file's own lock: a second opening of it cannot take the
// exclusive lock while any opening holds one.
bool gameFileLocked(const QString& gamePath) {
    const int descriptor = ::open(SystemPath::encode(gamePath).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return locked;
}

// Every opening of the game file while installed, counted by whether the store's lock for it was
// held then.
class OpeningsWatched {
public:
    explicit OpeningsWatched(const QString& gamePath) : counts_(std::make_shared<Counts>()) {
        ReadSeam::Hooks hooks;
        hooks.open = [counts = counts_, gamePath](const QString& path, int flags) {
            if (path == gamePath) {
                ++(storeHeld(gamePath) ? counts->storeFirst : counts->fileFirst);
            }
            return ::open(SystemPath::encode(path).constData(), flags);
        };
        ReadSeam::install(std::move(hooks));
    }
    ~OpeningsWatched() { ReadSeam::install({}); }
    OpeningsWatched(const OpeningsWatched&) = delete;
    OpeningsWatched& operator=(const OpeningsWatched&) = delete;

    int storeFirst() const { return counts_->storeFirst; }
    int fileFirst() const { return counts_->fileFirst; }

private:
    struct Counts {
        int storeFirst = 0;
        int fileFirst = 0;
    };
    std::shared_ptr<Counts> counts_;
};

// The one change, writing edited bytes, keeping the original by policy.
ChangeWay editing(KeepPolicy keep) {
    ChangeWay way;
    way.plan = [](const QByteArray& now, bool) { return ChangePlan{edited(now)}; };
    way.cause = StepCause::change(QStringLiteral("test"));
    way.keep = keep;
    return way;
}

enum class Writer { Change, Save, Chosen };

}  // namespace

// Every writer takes the store's lock of the game file's history before the game file's own, a
// file's first change as well: two Korvanes that change the same file at once then wait for one
// another in turn, never each holding one lock and waiting for the other.
class TestLockOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    }

    void firstChangeTakesTheStoreFirst_data() {
        QTest::addColumn<int>("writer");
        QTest::newRow("a change") << int(Writer::Change);
        QTest::newRow("a Save in place") << int(Writer::Save);
        QTest::newRow("the file chosen in the window") << int(Writer::Chosen);
    }
    void firstChangeTakesTheStoreFirst() {
        QFETCH(int, writer);
        GameFixture fixture;
        const QByteArray changed = edited(fixture.original());
        {
            const OpeningsWatched openings(fixture.path());
            switch (Writer(writer)) {
                case Writer::Change: {
                    const FileResult<ChangeDone> done =
                        changeGame(fixture.path(), editing(KeepPolicy::Required));
                    QVERIFY(done.ok());
                    QVERIFY(done.value().written);
                    QVERIFY(done.value().keptNow);
                    break;
                }
                case Writer::Save: {
                    FileResult<InPlaceStep> step = InPlaceStep::begin(fixture.path());
                    QVERIFY(step.ok());
                    QVERIFY(step.value()
                                .plan(changed, StepCause::change(QStringLiteral("test")), {})
                                .ok());
                    writeFile(fixture.path(), changed);
                    QVERIFY(
                        step.value().record(StepCause::change(QStringLiteral("test")), {}).ok());
                    break;
                }
                case Writer::Chosen:
                    QVERIFY(KeptOriginals::keepFile(fixture.path()).value().now);
                    break;
            }
            QVERIFY(openings.storeFirst() > 0);
            QCOMPARE(openings.fileFirst(), 0);
        }
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        COMPARE_FILE(KeptCopy::read(*kept).value(), fixture.original());
        const FileResult<GameHistory> history =
            GameHistory::read(fixture.path(), GameHistory::Depth::Quick);
        QVERIFY(history.ok());
        QCOMPARE(history.value().lastNumber(), Writer(writer) == Writer::Chosen ? 0 : 1);
        COMPARE_FILE(fixture.current(),
                     Writer(writer) == Writer::Chosen ? fixture.original() : changed);
    }

    // Where no store can be made (the data folder is a file), a change goes on as its keep
    // policy says, as before, and the question whether to go on is asked with no lock held.
    void noStoreLeavesTheChangeToItsPolicy_data() {
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("written");
        QTest::newRow("required") << int(KeepPolicy::Required) << false << false;
        QTest::newRow("go on") << int(KeepPolicy::GoOn) << false << true;
        QTest::newRow("asked, yes") << int(KeepPolicy::Ask) << true << true;
        QTest::newRow("asked, no") << int(KeepPolicy::Ask) << false << false;
    }
    void noStoreLeavesTheChangeToItsPolicy() {
        QFETCH(int, policy);
        QFETCH(bool, yes);
        QFETCH(bool, written);
        GameFixture fixture;
        const QString home = qEnvironmentVariable("XDG_DATA_HOME");
        const QString data = fixture.folder() + QStringLiteral("/data");
        writeFile(data, "not a folder");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        ChangeWay way = editing(KeepPolicy(policy));
        int asked = 0;
        bool askedUnlocked = true;
        way.goOnWithoutCopy = [&](const FileError&) {
            ++asked;
            askedUnlocked = !storeHeld(fixture.path()) && !gameFileLocked(fixture.path());
            return yes;
        };
        const FileResult<ChangeDone> done = changeGame(fixture.path(), way);
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        QVERIFY(done.ok());
        QVERIFY(done.value().notKept);
        QVERIFY2(done.value().notKept->reason.startsWith(
                     QStringLiteral("no copy of the original could be kept")),
                 qPrintable(done.value().notKept->reason));
        QCOMPARE(asked, KeepPolicy(policy) == KeepPolicy::Ask ? 1 : 0);
        QVERIFY(askedUnlocked);
        QCOMPARE(done.value().written, written);
        COMPARE_FILE(fixture.current(), written ? edited(fixture.original()) : fixture.original());
    }

    // A game file deleted since is made again from its original, written while the store's lock
    // is held, its step recorded under the same lock first.
    void restoreOfADeletedFileWritesUnderTheStore() {
        GameFixture fixture;
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value().now);
        QVERIFY(QFile::remove(fixture.path()));
        auto writes = std::make_shared<QList<bool>>();
        WriteSeam::Hooks hooks;
        hooks.write = [writes, path = fixture.path()](int descriptor, const char* data,
                                                      qint64 size) {
            writes->append(storeHeld(path));
            return qint64(::write(descriptor, data, std::size_t(size)));
        };
        WriteSeam::install(std::move(hooks));
        const FileResult<std::optional<QByteArray>> restored =
            restoreKeptOriginal(fixture.path(), QStringLiteral("test"));
        WriteSeam::install({});
        QVERIFY(restored.ok());
        QVERIFY(!restored.value());
        QVERIFY(!writes->isEmpty());
        QVERIFY(!writes->contains(false));
        COMPARE_FILE(fixture.current(), fixture.original());
        const FileResult<GameHistory> history =
            GameHistory::read(fixture.path(), GameHistory::Depth::Quick);
        QVERIFY(history.ok());
        QCOMPARE(history.value().lastNumber(), 1);
        QCOMPARE(history.value().standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
    }

    // A dry run makes no store for a file that has none.
    void dryRunMakesNoStore() {
        GameFixture fixture;
        ChangeWay way = editing(KeepPolicy::Required);
        way.dryRun = true;
        QVERIFY(changeGame(fixture.path(), way).ok());
        QVERIFY(!QFileInfo::exists(
            GameHistory::read(fixture.path(), GameHistory::Depth::Quick).value().folder()));
        COMPARE_FILE(fixture.current(), fixture.original());
    }

private:
    // A data folder of this test's own: no history of another run is found in it.
    QTemporaryDir data_;
};

QTEST_GUILESS_MAIN(TestLockOrder)
#include "tst_lock_order.moc"
