#include "gamefile/edition.h"
#include "gamefile/file_lock.h"
#include "gamefile/game_file.h"
#include "gamefile/locked_file.h"
#include "gamefile/output_file.h"
#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "gamefile/write_seam.h"
#include "history/game_change.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <memory>

namespace {

// Eleven bytes; the test of failed changes in place expects a prefix of this text, so "All" there
// must change along with it.
const QByteArray kEdit("Allsvenskan");
// Counted from one, as FilePos counts: 0x1401B5 is the 1,311,157th byte, at offset 1,311,156. The
// edit therefore ends well inside a game file of 1,407,137 bytes and leaves its length alone.
constexpr qint64 kEditPosition = 0x1401B5;

// The fixture's bytes with one field edited: what a replace writes.
QByteArray edited(const GameFixture& fixture) {
    return withBytes(fixture.original(), FilePos(kEditPosition), kEdit);
}

// Hidden entries are included because the temporary file of a replace has a name that starts with
// a dot; without them a leftover would go unnoticed. QDir sorts by name unless told otherwise,
// which the comparisons with fixed lists rely on.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Follows symlinks, so it tells of the file reached and not of the link. The struct starts zeroed,
// so no field is ever read uninitialised.
struct stat statOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Another program's exclusive lock on a file, for as long as the object lives.
class ForeignLock {
public:
    // Reading rights are enough for an exclusive flock. The lock belongs to this one opening of
    // the file, so it conflicts with other openings even inside the same process, and a single
    // test process can play both programs.
    explicit ForeignLock(const QString& path)
        : descriptor_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
        ::flock(descriptor_, LOCK_EX);
    }
    // Closing the only descriptor of this opening is what releases the lock.
    ~ForeignLock() { ::close(descriptor_); }
    // A copy would close the same descriptor a second time, and by then the number might belong to
    // another file.
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

private:
    int descriptor_;
};

}  // namespace

class TestSafeReplace : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row. 300 ms is long enough for the holder that lets go
    // after 100 ms, and short enough that a refusal does not hold up the run.
    void init() { FileLock::setWait(std::chrono::milliseconds(300)); }

    // A path is carried as a QString from the command line to the system: every name comes back
    // byte for byte, and a name in UTF-8 reads as Qt reads it.
    void pathsKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("path");
        // Whether the decoded name equals what QString::fromUtf8 gives. That function puts U+FFFD
        // in place of malformed bytes and so loses them, which is why malformed names must decode
        // differently to come back whole.
        QTest::addColumn<bool>("utf8");
        QTest::newRow("plain") << QByteArray("/games/tc2e.exe") << true;
        QTest::newRow("UTF-8 umlaut") << QByteArray("/Spiel\xc3\xa4nde/tc2e.exe") << true;
        QTest::newRow("four-byte UTF-8") << QByteArray("/\xf0\x9f\x8f\x86/tc2e.exe") << true;
        // In UTF-8 the byte e4 opens a three-byte sequence, but "n" follows, so the name is
        // malformed.
        QTest::newRow("Latin-1 umlaut") << QByteArray("/Spiel\xe4nde/tc2e.exe") << false;
        // The literal is split because a hex escape takes in every hex digit that follows: "\x80b"
        // would be read as one escape, not as a byte and the letter b.
        QTest::newRow("lone continuation byte") << QByteArray(
                                                       "/a\x80"
                                                       "b")
                                                << false;
        QTest::newRow("sequence cut short") << QByteArray("/a\xe2\x82") << false;
        // c0 af would be "/" (2f) spelt in two bytes. Read as a slash, it would come back as one
        // byte and name another path.
        QTest::newRow("overlong slash") << QByteArray(
                                               "/a\xc0\xaf"
                                               "b")
                                        << false;
        // ed a0 80 would be U+D800, half of a surrogate pair. UTF-8 does not allow it, though a
        // QString can hold such a unit.
        QTest::newRow("encoded surrogate") << QByteArray(
                                                  "/a\xed\xa0\x80"
                                                  "b")
                                           << false;
        // f4 90 80 80 works out as 0x110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("/a\xf4\x90\x80\x80") << false;
        // Here U+FFFD is truly part of the name, in well-formed UTF-8. Finding that character
        // after decoding is thus no proof that the bytes were malformed.
        QTest::newRow("what U+FFFD is in UTF-8") << QByteArray("/a\xef\xbf\xbd") << true;
    }
    void pathsKeepTheirBytes() {
        QFETCH(QByteArray, path);
        QFETCH(bool, utf8);
        const QString decoded = SystemPath::decode(path);
        QCOMPARE(SystemPath::encode(decoded), path);
        QCOMPARE(decoded == QString::fromUtf8(path), utf8);
    }

    void replaceWritesExactlyTheNewBytes() {
        GameFixture fixture;
        FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        COMPARE_FILE(file.value().bytes(), fixture.original());
        QVERIFY(file.value().replace(edited(fixture)).ok());
        COMPARE_FILE(fixture.current(), edited(fixture));
        // The game file alone is left: the replace has cleared away its own temporary file.
        QCOMPARE(folderEntries(fixture.folder()), QStringList{QStringLiteral("tc2e.exe")});
    }

    // The tests run as root, where any owner and mode can be given and a mode stops nothing.
    void replaceKeepsOwnerGroupAndMode() {
        GameFixture fixture;
        const QByteArray name = QFile::encodeName(fixture.path());
        // The ids are plain numbers and need no account on the system. They differ from each
        // other, so a mix-up of owner and group would show.
        QCOMPARE(::chown(name.constData(), 1234, 5678), 0);
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        QVERIFY(file.value().replace(edited(fixture)).ok());
        const struct stat after = statOf(fixture.path());
        QCOMPARE(after.st_uid, uid_t(1234));
        QCOMPARE(after.st_gid, gid_t(5678));
        // The mask drops the file type bits and keeps the permissions together with the setuid,
        // setgid and sticky bits.
        QCOMPARE(after.st_mode & 07777, mode_t(0444));
        COMPARE_FILE(fixture.current(), edited(fixture));
    }

    // Through symlinks the file the system reaches is replaced, and every link stays a link:
    // ".." after a linked folder goes where the system goes, not where the text seems to.
    void symlinksLeadToTheFileTheSystemReaches_data() {
        QTest::addColumn<QString>("opened");  // in the layout below
        QTest::newRow("absolute link") << "absolute.exe";
        QTest::newRow("relative link into another folder") << "links/relative.exe";
        QTest::newRow("chain of two relative links") << "links/chain.exe";
        // subLink leads to real/sub, and the link up.exe there says ../tc2e.exe. That is resolved
        // from real/sub, the folder holding the link, and so gives real/tc2e.exe.
        QTest::newRow("link with .. reached through a linked folder") << "subLink/up.exe";
        // The system enters real/sub first and then goes up to real, reaching the game. Shortening
        // the text "subLink/.." to nothing would lead to the decoy.
        QTest::newRow(".. after a linked folder") << "subLink/../tc2e.exe";
    }
    void symlinksLeadToTheFileTheSystemReaches() {
        QFETCH(QString, opened);
        // real/tc2e.exe is the game; tc2e.exe beside real/ is a decoy where a clean-up of the
        // text would lead.
        QTemporaryDir folder;
        const QString root = folder.path() + u'/';
        QVERIFY(QDir(root).mkpath("real/sub") && QDir(root).mkpath("links"));
        const QByteArray game = GameFixture::edition16Bytes();
        // Same length as the game and different in its first bytes only, so a wrong turn is not
        // stopped by the length check but shows in the comparison.
        const QByteArray decoy = withBytes(game, FilePos(1), "decoy");
        writeFile(root + "real/tc2e.exe", game);
        writeFile(root + "tc2e.exe", decoy);
        const QStringList links = {"absolute.exe", "links/relative.exe", "links/chain.exe",
                                   "subLink", "real/sub/up.exe"};
        QVERIFY(QFile::link(root + "real/tc2e.exe", root + "absolute.exe"));
        // A relative target is stored as written and resolved from the folder of the link, here
        // links/, not from the working directory.
        QCOMPARE(::symlink("../real/tc2e.exe", qPrintable(root + "links/relative.exe")), 0);
        QCOMPARE(::symlink("relative.exe", qPrintable(root + "links/chain.exe")), 0);
        QCOMPARE(::symlink("real/sub", qPrintable(root + "subLink")), 0);
        QCOMPARE(::symlink("../tc2e.exe", qPrintable(root + "real/sub/up.exe")), 0);

        FileResult<LockedFile> file =
            LockedFile::open(root + opened, kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        const QByteArray changed = withBytes(game, FilePos(kEditPosition), kEdit);
        const FileResult<> replaced = file.value().replace(changed);
        QVERIFY2(replaced.ok(), qPrintable(replaced.ok() ? QString() : replaced.error().reason));

        COMPARE_FILE(readAtMost(root + "real/tc2e.exe", kEdition16Length).value(), changed);
        COMPARE_FILE(readAtMost(root + "tc2e.exe", kEdition16Length).value(), decoy);
        // Renaming the new file over the path as given, instead of over the file it leads to,
        // would turn the link into a regular file.
        for (const QString& link : links) {
            QVERIFY2(QFileInfo(root + link).isSymLink(), qPrintable(link));
        }
        QCOMPARE(folderEntries(root + "real"), QStringList({"sub", "tc2e.exe"}));
        QCOMPARE(folderEntries(root),
                 QStringList({"absolute.exe", "links", "real", "subLink", "tc2e.exe"}));
    }

    // Another Korvane puts a new file under the name while this one waits for the lock on the
    // old one: the waiter opens the name again and reads the new file. The other Korvane's
    // replace and its release of the lock are steps taken as soon as the waiter holds the old
    // file open, so no clock decides the order.
    void waiterReadsTheFileThatReplacedTheOneItWaitedFor() {
        GameFixture fixture;
        const QByteArray next = edited(fixture);
        auto holder = std::make_unique<ForeignLock>(fixture.path());
        int openings = 0;
        ReadSeam::Hooks hooks;
        hooks.open = [&](const QString& path, int flags) {
            const int descriptor = ::open(SystemPath::encode(path).constData(), flags);
            if (++openings == 1) {
                const QString temporary = fixture.folder() + QStringLiteral("/next");
                writeFile(temporary, next);
                ::rename(qPrintable(temporary), qPrintable(fixture.path()));
                holder.reset();
            }
            return descriptor;
        };
        ReadSeam::install(std::move(hooks));
        const FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        ReadSeam::install({});
        QVERIFY(file.ok());
        QCOMPARE(openings, 2);
        COMPARE_FILE(file.value().bytes(), next);
    }

    // The name cannot be asked after the read (the file was removed, a folder on its way became
    // a file): the replace stops with the system's reason, not as another program's change, and
    // writes nothing.
    void nameThatCannotBeAskedIsToldWithItsReason_data() {
        QTest::addColumn<bool>("folderBecomesFile");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file removed") << false << QStringLiteral("No such file or directory");
        QTest::newRow("folder became a file") << true << QStringLiteral("Not a directory");
    }
    void nameThatCannotBeAskedIsToldWithItsReason() {
        QFETCH(bool, folderBecomesFile);
        QFETCH(QString, reason);
        const QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/game");
        const QString moved = root.path() + QStringLiteral("/moved");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/tc2e.exe");
        const QByteArray original = GameFixture::edition16Bytes();
        writeFile(path, original);
        FileResult<LockedFile> file =
            LockedFile::open(path, kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        if (folderBecomesFile) {
            QVERIFY(QDir().rename(folder, moved));
            writeFile(folder, "not a folder");
        } else {
            QVERIFY(QFile::remove(path));
        }
        const FileResult<> replaced =
            file.value().replace(withBytes(original, FilePos(kEditPosition), kEdit));
        QVERIFY(!replaced.ok());
        QCOMPARE(replaced.error().path, path);
        QCOMPARE(replaced.error().reason, reason);
        QVERIFY(!replaced.error().replaced);
        if (folderBecomesFile) {
            QCOMPARE(folderEntries(moved), QStringList{QStringLiteral("tc2e.exe")});
            COMPARE_FILE(fileBytes(moved + QStringLiteral("/tc2e.exe")), original);
            COMPARE_FILE(fileBytes(folder), QByteArray("not a folder"));
        } else {
            QCOMPARE(folderEntries(folder), QStringList());
        }
    }

    // A write or a sync that fails leaves the file as it was and no temporary file behind.
    void failedWriteOrSyncChangesNothing_data() {
        QTest::addColumn<qint64>("budget");  // bytes the disk takes; -1: the sync fails
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full at once")
            << qint64(0) << QStringLiteral("No space left on device");
        // About half of the 1,407,137 bytes, so the failure comes when a good part of the new file
        // is already written.
        QTest::newRow("disk full part-way")
            << qint64(700'000) << QStringLiteral("No space left on device");
        QTest::newRow("sync fails") << qint64(-1) << QStringLiteral("Input/output error");
    }
    void failedWriteOrSyncChangesNothing() {
        QFETCH(qint64, budget);
        QFETCH(QString, reason);
        GameFixture fixture;
        FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        // Declared outside the branches because the simulated failure is confined to its block,
        // while the result is examined after it.
        FileResult<> replaced;
        if (budget < 0) {
            FailingSyncs failing;
            replaced = file.value().replace(edited(fixture));
        } else {
            FailingWrites failing(budget);
            replaced = file.value().replace(edited(fixture));
        }
        QVERIFY(!replaced.ok());
        // The error names the game file that was to be replaced, not the temporary file on which
        // the write failed.
        QCOMPARE(replaced.error().path, fixture.path());
        QVERIFY2(replaced.error().reason.contains(reason), qPrintable(replaced.error().reason));
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(folderEntries(fixture.folder()), QStringList{QStringLiteral("tc2e.exe")});
    }

    // A change in place whose every byte was written and synced, the file's status then not to
    // be had: told as written whole, with the true reason, never as a write that stopped.
    void inPlaceWriteCompleteThoughItsStatusFails() {
        GameFixture fixture;
        FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        WriteSeam::Hooks hooks;
        hooks.status = [](int, struct stat*) {
            errno = EIO;
            return -1;
        };
        WriteSeam::install(std::move(hooks));
        const FileResult<> patched = file.value().patchInPlace(edited(fixture));
        WriteSeam::install({});
        QVERIFY(!patched.ok());
        QVERIFY(patched.error().replaced);
        QCOMPARE(patched.error().path, fixture.path());
        QVERIFY2(patched.error().reason.contains(QStringLiteral("written in full")) &&
                     patched.error().reason.contains(QStringLiteral("Input/output error")),
                 qPrintable(patched.error().reason));
        COMPARE_FILE(fixture.current(), edited(fixture));
    }

    // Another program changes the file between the read and the replace: in place (same size,
    // even the same time), or by putting a new file under its name.
    void fileChangedSinceTheReadIsNotReplaced_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("written in place, time restored") << true;
        QTest::newRow("replaced by another file") << false;
    }
    void fileChangedSinceTheReadIsNotReplaced() {
        QFETCH(bool, inPlace);
        GameFixture fixture;
        FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(file.ok());
        const QByteArray theirs = withBytes(fixture.original(), FilePos(0x100), "theirs");
        if (inPlace) {
            const struct stat before = statOf(fixture.path());
            // flock is advisory: a program that does not ask for the lock can still write, so
            // holding it does not rule out this change.
            QFile other(fixture.path());
            QVERIFY(other.open(QIODevice::ReadWrite));
            // Offset 0xFF is FilePos(0x100), as positions count from one; both rows thus end in
            // the same bytes as theirs.
            QVERIFY(other.seek(0xFF));
            QCOMPARE(other.write("theirs"), qint64(6));
            other.close();
            // Access and modification time can be set back, the status change time cannot. Size
            // and modification time alone would miss this write.
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(fixture.path()).constData(), times, 0),
                     0);
        } else {
            const QString next = fixture.folder() + QStringLiteral("/next");
            writeFile(next, theirs);
            QVERIFY(::rename(QFile::encodeName(next).constData(),
                             QFile::encodeName(fixture.path()).constData()) == 0);
        }
        const FileResult<> replaced = file.value().replace(edited(fixture));
        QVERIFY(!replaced.ok());
        QVERIFY(replaced.error().reason.contains(QStringLiteral("changed by another program")));
        COMPARE_FILE(fixture.current(), theirs);
    }

    // A file of another user that this user may write is changed in place, where a replace
    // could not keep its owner: only the bytes that differ are written. A write that fails part
    // way says that the file is no longer as it was; one that fails at once, that it is.
    void failedChangeInPlaceTellsWhetherTheFileChanged_data() {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("fails at once") << qint64(0) << QByteArray();
        // Of the eleven bytes the disk takes three, so the file holds "All" followed by the
        // original bytes.
        QTest::newRow("fails part way") << qint64(3) << QByteArray("All");
    }
    void failedChangeInPlaceTellsWhetherTheFileChanged() {
        QFETCH(qint64, budget);
        QFETCH(QByteArray, written);
        if (::geteuid() != 0) {
            QSKIP("needs root, to act as another user");
        }
        GameFixture fixture;
        // Others may enter the folder but not create files in it, so no temporary file can be made
        // beside the game. The game file itself is opened to writing by everyone.
        QCOMPARE(::chmod(QFile::encodeName(fixture.folder()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(fixture.path()).constData(), 0666), 0);
        // A child takes on the other user because setuid by root cannot be undone; the test
        // process must stay root for the tests that follow. The child leaves through _exit, which
        // runs no destructors, so the fixture remains the parent's to clean up.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group goes first: once the user is no longer root, setgid would be refused. The
            // exit codes tell the stages apart: 2 for the user change, 3 for the opening, 1 for a
            // wrong result.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            FileResult<GameChange> change = GameChange::open(fixture.path());
            if (!change.ok()) {
                ::_exit(3);
            }
            // Set up after the opening, so the budget counts against the change alone. The error's
            // replaced flag must then be true exactly when some bytes were written.
            const FailingWrites full(budget);
            const FileResult<> done =
                change.value().write(edited(fixture), StepCause::change(QStringLiteral("test")));
            ::_exit(!done.ok() && done.error().replaced == !written.isEmpty() ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Checked first, as a child killed by a signal has no exit status to read.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), FilePos(kEditPosition), written));
        QCOMPARE(statOf(fixture.path()).st_uid, uid_t(0));
    }

    // A replace killed part way leaves its temporary file behind. The name it had is known for
    // what it is: the next change to the file removes it, under the file's lock, and leaves
    // every other file alone, however alike its name.
    void temporaryFileOfAKilledReplaceGoesWithTheNextChange() {
        GameFixture fixture;
        QString temporary;
        WriteSeam::Hooks spy;
        // Passes each write on to the system and notes which file the descriptor stands for. A
        // later write overwrites the note, so the name left at the end is that of the last file
        // written.
        spy.write = [&temporary](int descriptor, const char* data, qint64 size) {
            // readlink adds no terminating zero; the zeroed buffer and the one byte held back
            // supply it.
            char name[PATH_MAX] = {};
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
            if (::readlink(link.constData(), name, sizeof name - 1) > 0) {
                temporary = QFile::decodeName(name);
            }
            return qint64(::write(descriptor, data, std::size_t(size)));
        };
        WriteSeam::install(spy);
        {
            FileResult<GameChange> first = GameChange::open(fixture.path());
            QVERIFY(first.ok());
            const FileResult<> written =
                first.value().write(edited(fixture), StepCause::change(QStringLiteral("test")));
            // Empty hooks take the spy's place, so writes of the next change cannot alter the
            // noted name.
            WriteSeam::install({});
            QVERIFY(written.ok());
        }
        QVERIFY(QFileInfo(temporary).fileName().startsWith(QStringLiteral(".tc2e.exe.")));

        // The successful replace used up its temporary file; writing one under the same name again
        // gives the state that a killed replace leaves.
        writeFile(temporary, fixture.original());
        // Near misses: the right beginning with another ending, the real ending behind another
        // file's name, the real name with one character too many, and an ordinary backup name.
        const QStringList alike = {".tc2e.exe.XyZ123", ".other.exe" + temporary.right(15),
                                   QFileInfo(temporary).fileName() + "7", "tc2e.exe.bak"};
        for (const QString& name : alike) {
            writeFile(fixture.folder() + u'/' + name, "not Korvane's");
        }
        // Nothing is written through this change: opening it is enough to clear the leftover.
        const FileResult<GameChange> next = GameChange::open(fixture.path());
        QVERIFY(next.ok());
        QStringList expected = alike + QStringList{"tc2e.exe"};
        // Both lists are sorted the same way, because QDir ignores case in its order and
        // QStringList::sort does not.
        expected.sort();
        QStringList left = folderEntries(fixture.folder());
        left.sort();
        QCOMPARE(left, expected);
        COMPARE_FILE(fixture.current(), edited(fixture));
    }

    // A second holder of the lock: the whole-file open and a screen's field opening both wait,
    // then say the file is in use.
    void heldLockMakesOthersWaitThenRefuse() {
        GameFixture fixture;
        const ForeignLock held(fixture.path());
        QElapsedTimer waited;
        waited.start();
        const FileResult<LockedFile> file =
            LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
        // Somewhat below the 300 ms set in init, to allow for timer inaccuracy, yet far above what
        // an immediate refusal would take.
        QVERIFY(waited.elapsed() >= 250);
        QVERIFY(!file.ok());
        QVERIFY(file.error().reason.contains(QStringLiteral("in use by another program")));
        GameFile field(fixture.path());
        const FileResult<> opened = field.open();
        QVERIFY(!opened.ok());
        QVERIFY(opened.error().reason.contains(QStringLiteral("in use by another program")));
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    void lockIsReleasedWithTheFile() {
        GameFixture fixture;
        {
            const FileResult<LockedFile> file =
                LockedFile::open(fixture.path(), kEdition16Length, LockedFile::Access::Replace);
            QVERIFY(file.ok());
        }
        GameFile field(fixture.path());
        // Were the lock still held, this would wait out the 300 ms and fail as in use.
        QVERIFY(field.open().ok());
    }

    void onlyRegularFilesAreOpened_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << QStringLiteral("/tmp") << QStringLiteral("folder");
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("device");
        QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("pipe");
    }
    void onlyRegularFilesAreOpened() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        if (!path.startsWith(QLatin1Char('/'))) {
            path = folder.filePath(path);
            // Nobody opens the pipe for writing, and a plain blocking open for reading would wait
            // for a writer for ever; an answer at all shows that the opening does not hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const FileResult<LockedFile> file =
            LockedFile::open(path, kEdition16Length, LockedFile::Access::Replace);
        QVERIFY(!file.ok());
        QVERIFY2(file.error().reason.contains(reason), qPrintable(file.error().reason));
        GameFile field(path);
        const FileResult<> opened = field.open();
        QVERIFY(!opened.ok());
        QVERIFY2(opened.error().reason.contains(reason), qPrintable(opened.error().reason));
    }

    // A bounded read stops one byte past its limit, whatever the file: /dev/zero ends at once.
    void boundedReadStopsPastItsLimit() {
        const FileResult<QByteArray> zeros = readAtMost(QStringLiteral("/dev/zero"), 1000);
        QVERIFY(zeros.ok());
        // The one byte beyond the limit lets a caller tell a file of exactly 1000 bytes from a
        // longer one.
        QCOMPARE(zeros.value().size(), 1001);
        QTemporaryDir folder;
        const QString small = folder.filePath(QStringLiteral("mod.json"));
        writeFile(small, "{}");
        QCOMPARE(readAtMost(small, 1000).value(), QByteArray("{}"));
        QCOMPARE(readAtMost(folder.path(), 1000).error().reason,
                 QStringLiteral("this is a folder, not a file"));
    }

    void outputNeverLandsOnAnInputOrAGameFile_data() {
        QTest::addColumn<QString>("output");  // in the fixture's folder
        // Part of the reason expected; empty where the output is allowed.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the input itself")
            << QStringLiteral("tc2e.exe") << QStringLiteral("same file");
        QTest::newRow("a symlink to the input")
            << QStringLiteral("out.bps") << QStringLiteral("same file");
        // other.exe is not among the inputs. It is refused for being a game file itself, here a
        // copy of the fixture's bytes.
        QTest::newRow("another game file")
            << QStringLiteral("other.exe") << QStringLiteral("game file (1407137 bytes)");
        QTest::newRow("a new file") << QStringLiteral("new.bps") << QString();
        QTest::newRow("standard output") << QStringLiteral("-") << QString();
    }
    void outputNeverLandsOnAnInputOrAGameFile() {
        QFETCH(QString, output);
        QFETCH(QString, refusal);
        GameFixture fixture;
        QVERIFY(QFile::link(fixture.path(), fixture.folder() + QStringLiteral("/out.bps")));
        writeFile(fixture.folder() + QStringLiteral("/other.exe"), fixture.original());
        // "-" stands for standard output and must reach the check as it is; with the folder in
        // front it would be an ordinary file name.
        const QString path =
            output == QStringLiteral("-") ? output : fixture.folder() + u'/' + output;
        const std::optional<FileError> refused = outputRefusal(path, {fixture.path()});
        QCOMPARE(refused.has_value(), !refusal.isEmpty());
        if (refused) {
            QCOMPARE(refused->path, path);
            QVERIFY2(refused->reason.contains(refusal), qPrintable(refused->reason));
            // The write refuses by itself, even if the caller did not ask first. It is tried on
            // refused rows only, so the "-" row prints nothing into the test output.
            QVERIFY(!writeOutputFile(path, "patch", {fixture.path()}).ok());
        }
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    void newOutputGetsTheUsualMode() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mod.json"));
        // Fixed for the test so that the result does not depend on the caller's environment: 0666
        // without the bits of 022 is 0644. The mask belongs to the whole process and is put back
        // before the checks, which may return early.
        const mode_t mask = ::umask(022);
        const FileResult<> written = writeOutputFile(path, "{}", {});
        ::umask(mask);
        QVERIFY(written.ok());
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0644));
    }
};

// Runs without a graphical session. The moc file included after it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSafeReplace)
#include "tst_safe_replace.moc"
