#include "cli_runner.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

const QByteArray kMod(
    R"({"format": "korvane-mod", "version": 1,
        "texts": {"english": {"Text5": {"text": "Allsvenskan"}}}})");
const QByteArray kPremierLeague("Allsvenskan     ");
constexpr qint64 kPremierLeaguePosition = 0x1401B5;

QByteArray withPremierLeague(const QByteArray& game) {
    return withBytes(game, FilePos(kPremierLeaguePosition), kPremierLeague);
}

// A start whose data folder (where originals are kept) is folder.
CliStart withDataFolder(const QString& folder) {
    CliStart start;
    start.environment.insert(QStringLiteral("XDG_DATA_HOME"), folder);
    return start;
}

// A run of korvane-cli as the user "nobody", whose files these are not.
CliRun runCliAsNobody(const QStringList& arguments, const CliStart& start) {
    QProcess process;
    process.setProcessEnvironment(start.environment);
    process.start(
        QStringLiteral("setpriv"),
        QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", KORVANE_CLI} + arguments);
    process.closeWriteChannel();
    return finishCli(process);
}

// A run of korvane-cli from folder with a shell command line, where printf writes the bytes of
// a name that no QString could carry.
CliRun runCliInShell(const QString& command, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", "korvane() { \"$0\" \"$@\"; }; " + command, KORVANE_CLI});
    process.closeWriteChannel();
    return finishCli(process);
}

QByteArray readBytes(const QByteArray& path) {
    QByteArray bytes;
    if (FILE* file = std::fopen(path.constData(), "rb")) {
        char chunk[65536];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            bytes.append(chunk, qsizetype(got));
        }
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

// What stands between the player's game file and the world around it: outputs that would land
// on an input, inputs of any kind, the kept original, and a second program at the same time.
class TestCliSafety : public QObject {
    Q_OBJECT
private slots:
    void outputOverAnInputOrAGameFileIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");  // GAME, OTHER and LINK stand for files
        QTest::addColumn<QString>("refusal");
        QTest::newRow("export over its game file")
            << QStringList{"export", "GAME", "-o", "GAME"} << "is the same file as";
        QTest::newRow("patch over the changed file through a symlink")
            << QStringList{"patch", "make", "OTHER", "GAME", "-o", "LINK"} << "is the same file as";
        QTest::newRow("export over another game file")
            << QStringList{"export", "GAME", "-o", "OTHER"} << "this is a game file";
    }
    void outputOverAnInputOrAGameFileIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, refusal);
        GameFixture game;
        GameFixture other(QStringLiteral("other.exe"));
        const QByteArray changed = withPremierLeague(game.original());
        writeFile(game.path(), changed);
        const QString link = game.folder() + QStringLiteral("/out.bps");
        QVERIFY(QFile::link(game.path(), link));
        arguments.replaceInStrings(QStringLiteral("GAME"), game.path());
        arguments.replaceInStrings(QStringLiteral("OTHER"), other.path());
        arguments.replaceInStrings(QStringLiteral("LINK"), link);

        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(refusal), qPrintable(run.err));
        COMPARE_FILE(game.current(), changed);
        COMPARE_FILE(other.current(), other.original());
    }

    // Standard output is checked too: appending a mod to the game file it was read from.
    void standardOutputOntoItsInputIsRefused() {
        GameFixture game;
        QProcess shell;
        shell.start("/bin/sh",
                    {"-c", "exec \"$0\" export \"$1\" >> \"$1\"", KORVANE_CLI, game.path()});
        const CliRun run = finishCli(shell);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("is the same file as"), qPrintable(run.err));
        COMPARE_FILE(game.current(), game.original());
    }

    // Read with a hard limit: an endless input is refused at once, never read to its end.
    void endlessInputIsRefusedAtOnce_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("patch info") << QStringList{"patch", "info", "/dev/zero"};
        QTest::newRow("patch apply") << QStringList{"patch", "apply", "/dev/zero", "GAME"};
        QTest::newRow("import") << QStringList{"import", "GAME", "/dev/zero"};
    }
    void endlessInputIsRefusedAtOnce() {
        QFETCH(QStringList, arguments);
        GameFixture game;
        arguments.replaceInStrings(QStringLiteral("GAME"), game.path());
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("/dev/zero: the file is larger than"), qPrintable(run.err));
        COMPARE_FILE(game.current(), game.original());
    }

    void gameFileMustBeARegularFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("device") << "/dev/zero"
                                << "this is a device, not a regular file";
        QTest::newRow("pipe") << "fifo"
                              << "this is a pipe, not a regular file";
        QTest::newRow("folder") << ""
                                << "this is a folder, not a file";
    }
    void gameFileMustBeARegularFile() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        if (path.isEmpty()) {
            path = folder.path();
        } else if (!path.startsWith(u'/')) {
            path = folder.filePath(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const CliRun run = runCli({"set", path, "english.Text5=Allsvenskan"});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    }

    // "-" is standard input for a mod and a patch, and standard output for export.
    void standardInputAndOutput() {
        GameFixture game;
        const CliRun exported = runCli({"export", game.path()});
        QCOMPARE(runCli({"export", game.path(), "-o", "-"}).out, exported.out);

        const CliRun imported = runCli({"import", game.path(), "-"}, CliStart{{}, kMod});
        QCOMPARE(imported.status, 0);
        COMPARE_FILE(game.current(), withPremierLeague(game.original()));

        GameFixture target(QStringLiteral("target.exe"));
        const QString patch = game.folder() + QStringLiteral("/mod.bps");
        QCOMPARE(runCli({"patch", "make", target.path(), game.path(), "-o", patch}).status, 0);
        QFile patchFile(patch);
        QVERIFY(patchFile.open(QIODevice::ReadOnly));
        const CliRun applied =
            runCli({"patch", "apply", "-", target.path()}, CliStart{{}, patchFile.readAll()});
        QCOMPARE(applied.status, 0);
        COMPARE_FILE(target.current(), withPremierLeague(game.original()));
    }

    // The first change keeps the file as it was; a later one does not keep it again; restore
    // puts it back byte for byte; forgotten, the next change keeps the file as it is then.
    void originalIsKeptRestoredAndForgotten() {
        GameFixture game;
        const CliRun first = runCli({"set", game.path(), "english.Text5=Allsvenskan"});
        QCOMPARE(first.status, 0);
        QVERIFY2(first.out.contains("The original of"), qPrintable(first.out));
        const CliRun second = runCli({"wages", game.path(), "25k"});
        QCOMPARE(second.status, 0);
        QVERIFY(!second.out.contains("The original of"));

        const CliRun shown = runCli({"original", game.path()});
        QCOMPARE(shown.status, 0);
        QVERIFY2(shown.out.contains("'Premier League' to 'Allsvenskan"), qPrintable(shown.out));
        QVERIFY2(shown.out.contains("Wage limit: 50K to 25K"), qPrintable(shown.out));

        const CliRun restored = runCli({"restore", game.path()});
        QCOMPARE(restored.status, 0);
        QVERIFY2(restored.out.contains("to 'Premier League'"), qPrintable(restored.out));
        COMPARE_FILE(game.current(), game.original());
        QVERIFY(runCli({"original", game.path()}).out.contains("The file is as it was kept."));

        QCOMPARE(runCli({"original", game.path(), "--forget"}).status, 0);
        const CliRun none = runCli({"restore", game.path()});
        QCOMPARE(none.status, 1);
        QVERIFY2(none.err.contains("no original is kept"), qPrintable(none.err));
        writeFile(game.path(), withPremierLeague(game.original()));
        QCOMPARE(runCli({"wages", game.path(), "25k"}).status, 0);
        QCOMPARE(runCli({"restore", game.path()}).status, 0);
        COMPARE_FILE(game.current(), withPremierLeague(game.original()));
    }

    void failureToKeepTheOriginalStopsTheTool() {
        GameFixture game;
        const QString notAFolder = game.folder() + QStringLiteral("/data");
        writeFile(notAFolder, "a file where the data folder should be");
        const CliStart blocked = withDataFolder(notAFolder);

        const CliRun stopped = runCli({"set", game.path(), "english.Text5=Allsvenskan"}, blocked);
        QCOMPARE(stopped.status, 2);
        QVERIFY2(stopped.err.contains("no copy of the original could be kept"),
                 qPrintable(stopped.err));
        QVERIFY(stopped.err.contains("--no-backup"));
        COMPARE_FILE(game.current(), game.original());

        const CliRun anyway =
            runCli({"set", game.path(), "english.Text5=Allsvenskan", "--no-backup"}, blocked);
        QCOMPARE(anyway.status, 0);
        QVERIFY(anyway.err.contains("warning: no copy of the original could be kept"));
        COMPARE_FILE(game.current(), withPremierLeague(game.original()));
    }

    // A game file of another user that this user may write (a shared folder): a replace could
    // not give the new file its owner, so the changed bytes are written in place, the owner,
    // the file and its mode stay, and the original is kept all the same.
    void aFileOfAnotherUserIsChangedInPlace() {
        if (::geteuid() != 0) {
            QSKIP("needs root, to act as another user");
        }
        GameFixture game;
        QTemporaryDir data;
        for (const QString& folder : {game.folder(), data.path()}) {
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(game.path()).constData(), 0666), 0);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(game.path()).constData(), &before), 0);

        const CliStart start = withDataFolder(data.path());
        const CliRun changed =
            runCliAsNobody({"set", game.path(), "english.Text5=Allsvenskan"}, start);
        QVERIFY2(changed.status == 0, qPrintable(changed.err));
        COMPARE_FILE(game.current(), withPremierLeague(game.original()));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(game.path()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(after.st_mode, before.st_mode);

        const CliRun restored = runCliAsNobody({"restore", game.path()}, start);
        QVERIFY2(restored.status == 0, qPrintable(restored.err));
        COMPARE_FILE(game.current(), game.original());
    }

    // Folders whose names are no UTF-8 and differ in one byte (an old archive's "Spiel\xe4nde"
    // and "Spiel\xe5nde"): each game file is changed under its own name, and each keeps its
    // own original, which restore puts back.
    void foldersNamedInAnotherCodePageStayApart() {
        QTemporaryDir top;
        const QByteArray base = QFile::encodeName(top.path());
        const QByteArray first = base + "/Spiel\xe4nde/tc2e.exe";
        const QByteArray second = base + "/Spiel\xe5nde/tc2e.exe";
        const QByteArray firstGame = GameFixture::edition16Bytes();
        const QByteArray secondGame = withBytes(firstGame, FilePos(0x1412B1), "Korvane Ltd");
        for (const auto& [path, bytes] : {std::pair{first, firstGame}, {second, secondGame}}) {
            QCOMPARE(::mkdir(path.left(path.lastIndexOf('/')).constData(), 0755), 0);
            FILE* file = std::fopen(path.constData(), "wb");
            QVERIFY(file);
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file),
                     size_t(bytes.size()));
            std::fclose(file);
        }
        const QString firstName = "\"$(printf 'Spiel\\344nde')/tc2e.exe\"";
        const QString secondName = "\"$(printf 'Spiel\\345nde')/tc2e.exe\"";
        const CliRun set =
            runCliInShell("korvane set " + firstName + " english.Text5=Allsvenskan", top.path());
        QVERIFY2(set.status == 0, qPrintable(set.err));
        const CliRun wages = runCliInShell("korvane wages " + secondName + " 25k", top.path());
        QVERIFY2(wages.status == 0, qPrintable(wages.err));
        COMPARE_FILE(readBytes(first), withPremierLeague(firstGame));
        QVERIFY(readBytes(second) != secondGame);

        for (const QString& name : {firstName, secondName}) {
            const CliRun restored = runCliInShell("korvane restore " + name, top.path());
            QVERIFY2(restored.status == 0, qPrintable(restored.err));
        }
        COMPARE_FILE(readBytes(first), firstGame);
        COMPARE_FILE(readBytes(second), secondGame);
        // QTemporaryDir lists its folder through Qt, which cannot name these two.
        for (const QByteArray& path : {first, second}) {
            QCOMPARE(::unlink(path.constData()), 0);
            QCOMPARE(::rmdir(path.left(path.lastIndexOf('/')).constData()), 0);
        }
    }

    // A saved-game index is found by listing its folder: a folder that cannot be listed is
    // refused with the reason, and no second index is made beside the one it holds.
    void unlistableSavedGameFolderIsRefused() {
        if (::geteuid() != 0) {
            QSKIP("needs root, to act as another user");
        }
        QTemporaryDir top;
        QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        const QString folder = top.path() + QStringLiteral("/game");
        QVERIFY(QDir().mkdir(folder));
        const QByteArray index(560, 'x');
        writeFile(folder + QStringLiteral("/GAMESS16.IDX"), index);
        QCOMPARE(::chmod(QFile::encodeName(folder + "/GAMESS16.IDX").constData(), 0666), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0333), 0);

        const CliRun renamed =
            runCliAsNobody({"savegames", "rename", "16", "1", "Derby", "--dir", folder}, {});
        QCOMPARE(renamed.status, 2);
        QVERIFY2(renamed.err.contains(folder) && renamed.err.contains("cannot be listed"),
                 qPrintable(renamed.err));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"GAMESS16.IDX"});
        COMPARE_FILE(readBytes(QFile::encodeName(folder + "/GAMESS16.IDX")), index);
    }

    // Two tools changing different fields of one file at the same time: both changes end in
    // the file, or one is refused and says why; never is one silently lost.
    void concurrentChangesAreNeverLost() {
        for (int round = 0; round < 10; ++round) {
            GameFixture game;
            QProcess english;
            QProcess wages;
            startCli(english, {"set", game.path(), "english.Text5=Allsvenskan"}, CliStart{});
            startCli(wages, {"wages", game.path(), "25k"}, CliStart{});
            const CliRun first = finishCli(english);
            const CliRun second = finishCli(wages);
            const QByteArray now = game.current();
            const bool englishIn = now.mid(kPremierLeaguePosition - 1, 16) == kPremierLeague;
            const bool wagesIn = runCli({"original", game.path()}).out.contains("50K to 25K");
            QVERIFY2(englishIn || (first.status == 2 && first.err.contains("in use")),
                     qPrintable(first.err));
            QVERIFY2(wagesIn || (second.status == 2 && second.err.contains("in use")),
                     qPrintable(second.err));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
