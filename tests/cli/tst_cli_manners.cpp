/*
 * Runs the built command-line tool as a child process and checks what a terminal or a script would
 * see: exit status, the two output streams and the files left behind. Tests that need a game file
 * build their own GameFixture, so no state passes from one to the next. The usual path is to
 * prepare files, run any earlier commands, run the command under test, then compare its output and
 * the game's bytes. The table-driven tests write placeholder words such as GAME in their rows, and
 * the test body swaps in real paths just before the run, because the fixture's folder is not known
 * when the table is filled. In the checks here status 0 is success, 1 a refused argument and 2 a
 * file that could not be read or written.
 */
#include "cli_runner.h"
#include "patchformat/bps.h"
#include "patchformat/crc32.h"
#include "support/game_fixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <QtEndian>

namespace {

// One argument of the set command, FIELD=VALUE. The new text has 11 letters against the 14 of
// "Premier League", so a write that did not pad would leave "gue" behind it.
const char kEnglishPremier[] = "english.Text5=Allsvenskan";
// Where english.Text5 ("Premier League") stands.
constexpr FilePos kPremier(0x1401B5);

// Only standard output is parsed, so a stray line printed there beside the JSON makes the parse
// fail. A failure is a warning and a null document, not a stop: the caller's object() or array()
// is then empty, and its own comparisons fail, with the warning showing the output that caused it.
QJsonDocument parsed(const CliRun& run) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), qPrintable(run.out));
    }
    return document;
}

// A BPS patch of the pair carrying metadata: the maker writes none, so it is put in, and the
// patch's own checksum made anew.
QByteArray withMetadata(const QByteArray& patch, const QByteArray& metadata) {
    // "BPS1", then the two sizes and the metadata length as one-byte-ended numbers.
    qsizetype at = 4;
    // In a BPS number the last byte is the one with the high bit set, so the inner loop passes the
    // bytes without it and the step after it passes the last one. A size of 1407137 is stored as
    // 21 70 D4; two of those move the position from 4 to 10, where the metadata length stands.
    for (int number = 0; number < 2; ++number) {
        while (!(quint8(patch[at]) & 0x80)) {
            ++at;
        }
        ++at;
    }
    QByteArray made = patch.left(at);
    // A length fits in this single byte only up to 127, so the metadata must be no longer than
    // that. The 19 bytes used below give 0x93.
    made.append(char(0x80 | metadata.size()));
    made.append(metadata);
    // The copy resumes one byte after the position, past the old metadata length, which is a
    // single byte because the maker writes no metadata. It stops 4 bytes before the end, which
    // drops the old patch checksum but keeps the checksums of the source and target files in front
    // of it.
    made.append(patch.mid(at + 1, patch.size() - at - 1 - 4));
    char crc[4];
    // The checksum covers everything before it, the new metadata included, and BPS stores it
    // little-endian. With the old value the patch would count as damaged, and its metadata might
    // never be printed.
    qToLittleEndian(crc32(made), crc);
    return made + QByteArray(crc, 4);
}

}  // namespace

// How the tool behaves as a command of a terminal: its help wherever it is started from, quiet
// runs, JSON for scripts, text from a patch that cannot reach the terminal as escape sequences,
// and a failed write that says nothing was written.
class TestCliManners : public QObject {
    Q_OBJECT
private slots:
    // Started by name through PATH, the program's name stands in the usage line only, not
    // inside the help's own words.
    void helpThroughPath() {
        QProcess shell;
        CliStart start;
        // The folder of the built program goes in front of the inherited PATH, so the shell finds
        // this build before any installed one and still finds everything else. Going through the
        // shell gives the program its bare name, with no folder, as its own name.
        start.environment.insert(
            "PATH", QFileInfo(KORVANE_CLI).absolutePath() + ':' + start.environment.value("PATH"));
        shell.setProcessEnvironment(start.environment);
        shell.start("/bin/sh", {"-c", "korvane-cli set --help"});
        const CliRun run = finishCli(shell);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith("Usage: korvane-cli set [options]"), qPrintable(run.out));
        QVERIFY2(run.out.contains("as 'korvane-cli fields'\n"), qPrintable(run.out));
        // The help for set refers the reader to another command. If the usage line's "korvane-cli
        // set" were put wherever the program is named, that reference would turn into "korvane-cli
        // set fields", a command that does not exist.
        QVERIFY(!run.out.contains("korvane-cli set fields"));
    }

    void familyAndFullHelp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        // The blanks around "  make " and "  changes " tie the match to an indented entry of the
        // command list, so the same word inside a sentence of the help does not satisfy it.
        QTest::newRow("patch --help")
            << QStringList{"patch", "--help"}
            << QStringList{"Usage: korvane-cli patch COMMAND", "  make ", "  changes "};
        QTest::newRow("savegames --help")
            << QStringList{"savegames", "--help"}
            << QStringList{"Usage: korvane-cli savegames COMMAND", "  list ", "  rename "};
        QTest::newRow("--help-all")
            << QStringList{"--help-all"}
            << QStringList{"Usage: korvane-cli [--help]", "Usage: korvane-cli import [options]",
                           "Usage: korvane-cli patch info [options] PATCH"};
    }
    void familyAndFullHelp() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        // Help that was asked for is a result and not an error, so it must come on standard output
        // with status 0, where it can be piped to a pager.
        QVERIFY(run.err.isEmpty());
        for (const QString& text : expected) {
            QVERIFY2(run.out.contains(text), qPrintable(text + "\n---\n" + run.out));
        }
    }

    // --quiet prints nothing but errors: not the change list, not the kept original, not the
    // blank "Country:" warning.
    void quietPrintsOnlyErrors() {
        GameFixture game;
        const CliRun quiet =
            runCli({"set", game.path(), kEnglishPremier, "italian.Text10=     ", "--quiet"});
        QCOMPARE(quiet.status, 0);
        QCOMPARE(quiet.out, QString());
        QCOMPARE(quiet.err, QString());
        // Silence alone would also fit a run that did nothing, so the file itself has to show that
        // the change was made.
        QVERIFY(game.current() != game.original());
        // The other half of the rule, with the short form -q: a missing file must still be
        // reported and give status 2, or a script would lose the reason for the failure.
        const CliRun failing = runCli({"wages", game.path() + ".gone", "25k", "-q"});
        QCOMPARE(failing.status, 2);
        QVERIFY(failing.err.contains("does not exist"));
    }

    // Every output given as - goes to standard output, the same bytes the command writes to a
    // file, with nothing else there; a patch's format is the one --format names, BPS by default.
    void dashIsStandardOutput_data() {
        QTest::addColumn<QStringList>("toFile");  // OUT is the file
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("toStandardOutput");
        QTest::newRow("export") << QStringList{"export", "GAME", "-o", "OUT"} << "mod.json"
                                << QStringList{"export", "GAME", "-o", "-"};
        QTest::newRow("mod make") << QStringList{"mod", "make", "GAME", "CHANGED", "-o", "OUT"}
                                  << "mod.json"
                                  << QStringList{"mod", "make", "GAME", "CHANGED", "-o", "-"};
        QTest::newRow("patch make, BPS")
            << QStringList{"patch", "make", "GAME", "CHANGED", "-o", "OUT"} << "made.bps"
            << QStringList{"patch", "make", "GAME", "CHANGED", "-o", "-"};
        // With a file the ending .ips picks the format. Standard output has no ending, so this row
        // must name the format, while the row before it leaves it out to check that BPS is the
        // default.
        QTest::newRow("patch make, IPS")
            << QStringList{"patch", "make", "GAME", "CHANGED", "-o", "OUT"} << "made.ips"
            << QStringList{"patch", "make", "GAME", "CHANGED", "-o", "-", "--format", "ips"};
    }
    void dashIsStandardOutput() {
        QFETCH(QStringList, toFile);
        QFETCH(QString, file);
        QFETCH(QStringList, toStandardOutput);
        GameFixture game;
        GameFixture changed(QStringLiteral("changed.exe"));
        QCOMPARE(runCli({"set", changed.path(), kEnglishPremier}).status, 0);
        const QString out = game.folder() + "/" + file;
        // Both lists are filled in through pointers, so the fetched lists themselves change. This
        // form of replaceInStrings matches inside a string too, so no other argument in a row may
        // contain one of the placeholder words.
        for (QStringList* arguments : {&toFile, &toStandardOutput}) {
            arguments->replaceInStrings("GAME", game.path());
            arguments->replaceInStrings("CHANGED", changed.path());
            arguments->replaceInStrings("OUT", out);
        }
        const CliRun written = runCli(toFile);
        QVERIFY2(written.status == 0, qPrintable(written.err));
        // The process is read directly here because CliRun holds its output as text, and decoding
        // a binary patch to text would not give the same bytes back.
        QProcess process;
        startCli(process, toStandardOutput, {});
        QVERIFY(process.waitForFinished(120'000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray bytes = fileBytes(out);
        // Without this check two empty results would count as equal.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(process.readAllStandardOutput(), bytes);
        COMPARE_FILE(game.current(), game.original());
    }

    // A patch's format named twice must agree.
    void patchFormatNamedTwice() {
        GameFixture game;
        GameFixture changed(QStringLiteral("changed.exe"));
        QCOMPARE(runCli({"set", changed.path(), kEnglishPremier}).status, 0);
        const QString out = game.folder() + "/made.ips";
        const CliRun run =
            runCli({"patch", "make", game.path(), changed.path(), "-o", out, "--format", "bps"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("ends in .ips, not .bps, as --format says"), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));
        // With - as the output there is no file ending to disagree with, so the refusal can only
        // come from the format's name.
        const CliRun unknown =
            runCli({"patch", "make", game.path(), changed.path(), "-o", "-", "--format", "ups"});
        QCOMPARE(unknown.status, 1);
        QVERIFY2(unknown.err.contains("'ups' is neither bps nor ips"), qPrintable(unknown.err));
    }

    void jsonForScripts() {
        GameFixture game;
        const QJsonArray fields = parsed(runCli({"fields", "--json"})).array();
        QCOMPARE(fields.first().toObject()["screen"].toString(), QStringLiteral("english"));
        QCOMPARE(fields.first().toObject()["writes"].toArray().first().toString(),
                 QStringLiteral("0x1452F8"));

        const QJsonObject shown =
            parsed(runCli({"show", game.path(), "english", "--json"})).object();
        const QJsonObject english = shown["screens"].toArray().first().toObject();
        QCOMPARE(english["screen"].toString(), QStringLiteral("english"));
        // Boxes count from zero, so index 4 is the fifth one, which holds the text of
        // english.Text5.
        QCOMPARE(english["boxes"].toArray()[4].toObject()["text"].toString(),
                 QStringLiteral("Premier League"));

        writeFile(game.folder() + "/Gamess8.idx", QByteArray(500, 'q'));
        const QJsonArray saved =
            parsed(runCli({"savegames", "list", "--json", "--dir", game.folder()})).array();
        // Fourteen fits two editions of seven entries each, the same 1 to 7 that a rename accepts.
        // The edition of the file just written is expected last.
        QCOMPARE(saved.size(), 14);
        QCOMPARE(saved.last().toObject()["edition"].toString(), QStringLiteral("8"));

        GameFixture changed(QStringLiteral("changed.exe"));
        QCOMPARE(runCli({"set", changed.path(), kEnglishPremier}).status, 0);
        const QString patch = game.folder() + "/mod.bps";
        QCOMPARE(runCli({"patch", "make", game.path(), changed.path(), "-o", patch}).status, 0);
        const QJsonObject info = parsed(runCli({"patch", "info", patch, "--json"})).object();
        QCOMPARE(info["format"].toString(), QStringLiteral("BPS"));
        QCOMPARE(info["madeFor"]["size"].toInteger(), 1407137);
        const QJsonObject listed =
            parsed(runCli({"patch", "changes", patch, game.path(), "--json"})).object();
        // A patch must be read back as the same single change, at the same offset, that set
        // reports when it writes this text to the game.
        QCOMPARE(listed["changes"].toArray().size(), 1);
        QCOMPARE(listed["changes"][0]["offset"].toString(), QStringLiteral("0x1401B4"));
    }

    // The commands that change a file print, with --json, only what they wrote: the file, its
    // changes, and where its original is kept.
    void jsonOfWhatWasWritten() {
        GameFixture game;
        // The set command reports the path as it was typed, while original reports the canonical
        // one. The two differ where the temporary folder is reached through a symbolic link, so
        // each is compared with its own form.
        const QString copy = QFileInfo(game.path()).canonicalFilePath();
        const CliRun dryRun = runCli({"set", game.path(), kEnglishPremier, "--dry-run", "--json"});
        QCOMPARE(dryRun.status, 0);
        const QJsonObject planned = parsed(dryRun).object();
        // The default is true, the opposite of what is expected, so a missing key fails here
        // instead of passing as false. The later check of keptNow after wages does the same.
        QCOMPARE(planned["written"].toBool(true), false);
        QCOMPARE(planned["dryRun"].toBool(), true);
        // A missing key gives an undefined value, for which isNull() is false, so the key must be
        // present and hold null.
        QVERIFY(planned["keptOriginal"].isNull());
        QCOMPARE(game.current(), game.original());

        const CliRun set = runCli({"set", game.path(), kEnglishPremier, "--json"});
        QCOMPARE(set.status, 0);
        const QJsonObject written = parsed(set).object();
        QCOMPARE(written["file"].toString(), game.path());
        QCOMPARE(written["changes"].toArray().size(), 1);
        QCOMPARE(written["changes"][0]["offset"].toString(), QStringLiteral("0x1401B4"));
        QCOMPARE(written["written"].toBool(), true);
        QCOMPARE(written["keptNow"].toBool(), true);
        const QString kept = written["keptOriginal"].toString();
        QVERIFY(QFileInfo::exists(kept));
        // The text fills 16 bytes, 11 letters and 5 blanks, so nothing of the longer old name is
        // left. Comparing the whole file also shows that no byte outside the field was touched.
        COMPARE_FILE(game.current(), withBytes(game.original(), kPremier,
                                               QByteArray("Allsvenskan").leftJustified(16, ' ')));

        const QJsonObject original = parsed(runCli({"original", game.path(), "--json"})).object();
        QCOMPARE(original["file"].toString(), copy);
        QCOMPARE(original["keptOriginal"].toString(), kept);
        QCOMPARE(original["changes"].toArray(), written["changes"].toArray());

        // A second change must keep using the original saved by the first. If it saved the file
        // again, the copy would already hold the changed name and restore could not bring back the
        // real original.
        const QJsonObject wages = parsed(runCli({"wages", game.path(), "25k", "--json"})).object();
        QCOMPARE(wages["keptNow"].toBool(true), false);
        QCOMPARE(wages["keptOriginal"].toString(), kept);

        const CliRun restored = runCli({"restore", game.path(), "--json"});
        QCOMPARE(restored.status, 0);
        // One change is the league's name and the other the wages, so restore goes back past both
        // commands and not just the last.
        QCOMPARE(parsed(restored).object()["changes"].toArray().size(), 2);
        COMPARE_FILE(game.current(), game.original());

        const CliRun renamed = runCli(
            {"savegames", "rename", "--dir", game.folder(), "16", "2", "Derby day", "--json"});
        QCOMPARE(renamed.status, 0);
        const QJsonObject name = parsed(renamed).object();
        QCOMPARE(name["file"].toString(), game.folder() + "/gamess16.idx");
        QCOMPARE(name["changes"][0]["offset"].toString(), QStringLiteral("0x50"));
    }

    // A hostile patch's metadata cannot send escape sequences to the terminal.
    void patchMetadataIsShownSafely() {
        GameFixture game;
        const QByteArray changed = withBytes(game.original(), FilePos(0x1401B5), "Allsvenskan");
        const QString patch = game.folder() + "/hostile.bps";
        // The literal is split after \x9b because a hex escape takes every hex digit that follows,
        // and would swallow the "31". The bytes C2 9B are UTF-8 for U+009B, a single character
        // that some terminals read as the start of a control sequence, like escape and "[".
        writeFile(patch, withMetadata(Bps::make(game.original(), changed),
                                      "\x1b]0;owned\x07\x1b[2J\xc2\x9b"
                                      "31m"));
        const CliRun run = runCli({"patch", "info", patch});
        QCOMPARE(run.status, 0);
        QVERIFY2(!run.out.contains(QChar(0x1B)) && !run.out.contains(QChar(0x07)) &&
                     !run.out.contains(QChar(0x9B)),
                 qPrintable(run.out));
        // Escape and bell have visible symbols in Unicode and are shown as those, while U+009B has
        // none and becomes the replacement character. The harmless rest, such as "[2J", stays
        // readable.
        QVERIFY2(run.out.contains(QStringLiteral(u"Metadata: ␛]0;owned␇␛[2J\uFFFD31m")),
                 qPrintable(run.out));
    }

    // Whatever a file, its name, a mod or an argument holds, the tool's lines hold no control
    // character but the line ends (and tabs) it prints itself. The bytes go into english.Text5
    // and the first saved game's name. GAME, MISSING, MOD, PATCH and DIR stand for the game
    // file, a file beside it that does not exist, a mod and a patch beside it, and its folder.
    void nothingReachesTheTerminalRaw_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("steps");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("shown");

        const QByteArray undefined("\x81\x8d\x8f\x90\x9d");
        const QString undefinedShown = QString(5, QChar::ReplacementCharacter) + "er League";
        const QString undefinedEscaped = R"(\u0081\u008d\u008f\u0090\u009der League)";
        // Run as a step, this writes a mod file whose name holds an escape sequence and a C1
        // control, ready for the command under test to read.
        const QStringList hostileMod{"export", "GAME",   "-o",
                                     "MOD",    "--name", QStringLiteral(u"\x1b[2J\u009d")};
        QTest::newRow("escape sequence in the game's name")
            << QStringLiteral("tc\x1b]0;owned\x07.exe") << QByteArray() << QList<QStringList>()
            << QStringList{"set", "GAME", kEnglishPremier} << QStringLiteral(u"tc␛]0;owned␇.exe");
        // Printed raw, this name would end the line and start a second one that looks like the
        // tool's own report of a write. The character check lets line ends through, so it is the
        // expected text that catches this case.
        QTest::newRow("line break in the game's name")
            << QStringLiteral("tc\n1 change written to x.exe") << QByteArray()
            << QList<QStringList>() << QStringList{"set", "GAME", kEnglishPremier, "--dry-run"}
            << QStringLiteral(u"tc␊1 change written to x.exe");
        QTest::newRow("carriage return in a missing file's name")
            << QStringLiteral("tc\r.exe") << QByteArray() << QList<QStringList>()
            << QStringList{"show", "MISSING"} << QStringLiteral(u"tc␍.exe.gone");
        QTest::newRow("C1 controls in a missing patch's name")
            << QStringLiteral(u"tc\u009d]0;owned\u009c.exe") << QByteArray() << QList<QStringList>()
            << QStringList{"patch", "info", "MISSING"}
            << QStringLiteral(u"tc\uFFFD]0;owned\uFFFD.exe.gone");
        QTest::newRow("line break in an argument")
            << QStringLiteral("tc.exe") << QByteArray() << QList<QStringList>()
            << QStringList{"show", "GAME", "eng\nlish"} << QStringLiteral(u"'eng␊lish'");
        QTest::newRow("undefined code-page bytes shown")
            << QStringLiteral("tc.exe") << undefined << QList<QStringList>()
            << QStringList{"show", "GAME", "english"} << undefinedShown;
        QTest::newRow("undefined code-page bytes as JSON")
            << QStringLiteral("tc.exe") << undefined << QList<QStringList>()
            << QStringList{"show", "GAME", "english", "--json"} << undefinedEscaped;
        QTest::newRow("undefined code-page bytes exported")
            << QStringLiteral("tc.exe") << undefined << QList<QStringList>()
            << QStringList{"export", "GAME"} << undefinedEscaped;
        QTest::newRow("undefined code-page bytes in a patch's changes")
            << QStringLiteral("tc.exe") << undefined << QList<QStringList>()
            << QStringList{"patch", "changes", "PATCH", "GAME"} << undefinedShown;
        // The set step comes first because original lists what has changed since the kept copy,
        // and the undefined bytes then appear as the old text.
        QTest::newRow("undefined code-page bytes in the changes since the original")
            << QStringLiteral("tc.exe") << undefined
            << QList<QStringList>{{"set", "GAME", kEnglishPremier}}
            << QStringList{"original", "GAME"} << undefinedShown;
        QTest::newRow("undefined code-page bytes in a saved game's name")
            << QStringLiteral("tc.exe") << undefined << QList<QStringList>()
            << QStringList{"savegames", "list", "--dir", "DIR"}
            << QStringLiteral("16\t1\t") + QString(5, QChar::ReplacementCharacter) + "\n";
        QTest::newRow("a mod's name described")
            << QStringLiteral("tc.exe") << QByteArray() << QList<QStringList>{hostileMod}
            << QStringList{"mod", "info", "MOD"} << QStringLiteral(u"Name: ␛[2J\uFFFD");
        QTest::newRow("a mod's name in a check")
            << QStringLiteral("tc.exe") << QByteArray() << QList<QStringList>{hostileMod}
            << QStringList{"mod", "check", "GAME", "MOD"} << QStringLiteral(u"[from ␛[2J\uFFFD]");
        // The mod is exported before set changes the name, so importing it afterwards has
        // something to put back and adds a step to the history that carries the mod's name.
        QTest::newRow("a mod's name in the history")
            << QStringLiteral("tc.exe") << QByteArray()
            << QList<QStringList>{hostileMod,
                                  {"set", "GAME", kEnglishPremier},
                                  {"import", "GAME", "MOD"}}
            << QStringList{"history", "GAME"} << QStringLiteral(u"(from ␛[2J\uFFFD)");
        // The expected text begins inside the path, as the folder varies, and takes in the closing
        // quote, so the path must be shown as one quoted argument.
        QTest::newRow("the command line of a step")
            << QStringLiteral("tc\nx.exe") << QByteArray()
            << QList<QStringList>{{"set", "GAME", kEnglishPremier}}
            << QStringList{"history", "GAME"}
            << QStringLiteral(u"tc␊x.exe' english.Text5=Allsvenskan");
    }

    void nothingReachesTheTerminalRaw() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, steps);
        QFETCH(QStringList, command);
        QFETCH(QString, shown);
        GameFixture game(name);
        // The bytes are placed before any step or patch is made, so whatever those derive from the
        // game already meets them. The .idx file holds nothing else, which is why the saved game's
        // name is expected to end right after five characters.
        if (!bytes.isEmpty()) {
            game.place(kPremier, bytes);
            writeFile(game.folder() + "/Gamess16.idx", bytes);
        }
        // The patterns match whole arguments only, so a path filled in by one line is not changed
        // by the next if it happens to contain a placeholder word. The list is taken by value and
        // the row stays as it was.
        const auto filledIn = [&](QStringList arguments) {
            arguments.replaceInStrings(QRegularExpression("^GAME$"), game.path());
            arguments.replaceInStrings(QRegularExpression("^MISSING$"), game.path() + ".gone");
            arguments.replaceInStrings(QRegularExpression("^MOD$"), game.path() + ".mod");
            arguments.replaceInStrings(QRegularExpression("^PATCH$"), game.path() + ".bps");
            arguments.replaceInStrings(QRegularExpression("^DIR$"), game.folder());
            return arguments;
        };
        if (command.contains("PATCH")) {
            writeFile(
                game.path() + ".bps",
                Bps::make(game.original(), withBytes(game.original(), kPremier, "Allsvenskan")));
        }
        for (const QStringList& step : steps) {
            const CliRun prepared = runCli(filledIn(step));
            QVERIFY2(prepared.status == 0, qPrintable(prepared.err));
        }
        // The status is not checked because some rows are meant to fail, such as those with a
        // missing file. Both streams are joined, as a terminal shows both.
        const CliRun run = runCli(filledIn(command));
        const QString printed = run.out + run.err;
        // What passes is the line end, the tab, 0x20 to 0x7E and everything from 0xA0 up. Escape
        // (0x1B), carriage return (0x0D), delete (0x7F) and the C1 range 0x80 to 0x9F fail, while
        // the replacement character U+FFFD passes.
        for (QChar character : printed) {
            const char16_t code = character.unicode();
            QVERIFY2(
                code == u'\n' || code == u'\t' || (code >= 0x20 && (code < 0x7F || code >= 0xA0)),
                qPrintable(QStringLiteral("U+%1 in: %2")
                               .arg(int(code), 4, 16, QLatin1Char('0'))
                               .arg(printed)));
        }
        QVERIFY2(printed.contains(shown), qPrintable(printed));
    }

    // A "%1" in the game file's name or in an argument is shown as typed, and every number of
    // the message still stands in its place. GAME, CHANGED, OUT and DIR stand for the game file,
    // a copy of it with english.Text5 changed, a patch beside it named with a "%1", and its folder.
    void percentSignsAreShownAsTyped_data() {
        QTest::addColumn<QList<QStringList>>("steps");
        QTest::addColumn<bool>("changedOutside");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("shown");
        // The risk is in chained QString::arg() calls. If "%1 ... (%2)" first receives the name
        // tc2e%1.exe, the next call fills the lowest marker left, the one inside the name: it
        // would read tc2e1.exe, and (%2) would stay unfilled.
        QTest::newRow("a file changed outside Korvane")
            << QList<QStringList>{{"set", "GAME", kEnglishPremier}} << true
            << QStringList{"undo", "GAME", "--to", "original"}
            << QStringLiteral("tc2e%1.exe is not what Korvane's last step (1) left");
        QTest::newRow("a patch written")
            << QList<QStringList>() << false
            << QStringList{"patch", "make", "GAME", "CHANGED", "-o", "OUT"}
            << QStringLiteral("tc2e%1.bps: a BPS patch of ");
        QTest::newRow("an injury slot")
            << QList<QStringList>() << false << QStringList{"injuries", "GAME", "remove", "%1"}
            << QStringLiteral("'%1' is not a slot; use 1 to 20 or all");
        QTest::newRow("a saved game's entry")
            << QList<QStringList>() << false
            << QStringList{"savegames", "rename", "--dir", "DIR", "16", "%1", "Cup"}
            << QStringLiteral("'%1' is not an entry; use 1 to 7");
    }

    void percentSignsAreShownAsTyped() {
        QFETCH(QList<QStringList>, steps);
        QFETCH(bool, changedOutside);
        QFETCH(QStringList, command);
        QFETCH(QString, shown);
        GameFixture game(QStringLiteral("tc2e%1.exe"));
        const QString changed = game.folder() + "/changed.exe";
        writeFile(changed, withBytes(game.original(), kPremier, "Allsvenskan"));
        const auto filledIn = [&](QStringList arguments) {
            arguments.replaceInStrings(QRegularExpression("^GAME$"), game.path());
            arguments.replaceInStrings(QRegularExpression("^CHANGED$"), changed);
            arguments.replaceInStrings(QRegularExpression("^OUT$"), game.folder() + "/tc2e%1.bps");
            arguments.replaceInStrings(QRegularExpression("^DIR$"), game.folder());
            return arguments;
        };
        for (const QStringList& step : steps) {
            const CliRun prepared = runCli(filledIn(step));
            QVERIFY2(prepared.status == 0, qPrintable(prepared.err));
        }
        // This has to follow the steps and precede the command: the file must differ from what the
        // last recorded step left, or undo would have nothing to refuse.
        if (changedOutside) {
            writeFile(game.path(), withBytes(game.current(), kPremier, "Eliteserien"));
        }
        const CliRun run = runCli(filledIn(command));
        QVERIFY2((run.out + run.err).contains(shown), qPrintable(run.out + run.err));
    }

    // A write that fails after the change list was printed ends with "nothing was written", as
    // a refused mod does. The file-size limit makes the disk refuse the new file.
    void failedWriteSaysNothingWasWritten() {
        GameFixture game;
        QProcess shell;
        // Ignoring XFSZ makes a write past the limit return an error instead of killing the
        // process, and exec passes that on to the tool. The limit of 64 blocks is at most 64 KiB,
        // far below the game's 1407137 bytes. The program is $0 and its arguments $@, so the path
        // needs no quoting, and exec makes the exit status the tool's own. With --no-backup no
        // kept copy can meet the limit before the game file does.
        shell.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", KORVANE_CLI,
                                "set", game.path(), kEnglishPremier, "--no-backup"});
        const CliRun run = finishCli(shell);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.out.contains("'Premier League' to 'Allsvenskan"), qPrintable(run.out));
        // The system's reason must be there, but the last line has to be the one on the outcome,
        // since the change list already printed reads as if the change had been made.
        QVERIFY2(
            run.err.contains("File too large") &&
                run.err.endsWith(
                    QStringLiteral("korvane-cli: nothing was written to %1\n").arg(game.path())),
            qPrintable(run.err));
        COMPARE_FILE(game.current(), game.original());
    }
};

// The tests start processes and compare files, so a core application without a display is enough.
// The .moc include must stay below the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code compiled in the same unit.
QTEST_GUILESS_MAIN(TestCliManners)
#include "tst_cli_manners.moc"
