#include "cli_runner.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// Filler bytes that no field reads or writes.
constexpr qint64 kOutsideEveryField = 0x1000;

// The original with every byte that differs in changed taken from it.
QByteArray withChangesOf(QByteArray bytes, const QByteArray& original, const QByteArray& changed) {
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (changed.at(at) != original.at(at)) {
            bytes[at] = changed.at(at);
        }
    }
    return bytes;
}

// Whether one line of the output names every one of parts.
bool hasLineWith(const QString& output, const QStringList& parts) {
    const QStringList lines = output.split('\n');
    return std::ranges::any_of(lines, [&](const QString& line) {
        return std::ranges::all_of(parts, [&](const QString& part) { return line.contains(part); });
    });
}

// Changes the fixture's game with korvane-cli commands, GAME standing for it. Empty, or what
// the first command that failed said.
QString change(const GameFixture& game, const QList<QStringList>& commands) {
    for (QStringList arguments : commands) {
        arguments.replaceInStrings("GAME", game.path());
        const CliRun run = runCli(arguments);
        if (run.status != 0) {
            return run.err;
        }
    }
    return {};
}

// A mod made with 'mod make' from original to changed, written to folder/name.
QString makeMod(const GameFixture& original, const GameFixture& changed, const QString& name,
                const QStringList& extra = {}) {
    const QString path = original.folder() + "/" + name;
    const CliRun run =
        runCli(QStringList{"mod", "make", original.path(), changed.path(), "-o", path} + extra);
    return run.status == 0 ? path : QString();
}

// The file after a Save of the English screen with two boxes changed: the screen writes every
// field of the screen, each text followed by spaces to its width (the text as its box shows it:
// up to its first zero byte); changed gives a box's new text by its box name.
QByteArray savedByEnglishScreen(const QByteArray& original,
                                const QMap<QString, QByteArray>& changed) {
    QByteArray bytes = original;
    for (const ListedField& field : listedScreen("english")) {
        QByteArray text = original.mid(field.read.offset(), field.width);
        text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
        text = changed.value(field.box, text).leftJustified(field.width, ' ');
        for (const FilePos position : field.writes) {
            bytes = withBytes(bytes, position, text);
        }
    }
    return bytes;
}

}  // namespace

// The mod commands end to end, through the built program: mods made from two copies of the
// game, stacked, refused and forced, and the whole file compared after each.
class TestCliMods : public QObject {
    Q_OBJECT
private slots:
    // Two mods of different fields made from two changed copies of one original stack on a
    // fresh copy: the file holds both sets of changes and nothing else, and the change list
    // names the mod of each change (its name, or its file's name when it has none).
    void modsOfDifferentFieldsStack() {
        GameFixture original;
        GameFixture swedish(QStringLiteral("swedish.exe"));
        GameFixture wages(QStringLiteral("wages.exe"));
        QCOMPARE(change(swedish, {{"set", "GAME", "english.Text5=Allsvenskan"},
                                  {"injuries", "GAME", "remove", "3"}}),
                 QString());
        QCOMPARE(change(wages,
                        {{"wages", "GAME", "100k"}, {"set", "GAME", "gameinfo.Text1=Trainer 98"}}),
                 QString());
        const QString first = makeMod(original, swedish, "swedish.json", {"--name", "Swedish"});
        const QString second = makeMod(original, wages, "wages.json");
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        GameFixture fresh;
        const CliRun checked = runCli({"mod", "check", fresh.path(), first, second});
        QCOMPARE(checked.status, 0);
        QVERIFY2(checked.out.contains("Import would write 4 changes"), qPrintable(checked.out));
        COMPARE_FILE(fresh.current(), fresh.original());
        const CliRun run = runCli({"import", fresh.path(), first, second});
        QCOMPARE(run.status, 0);
        QByteArray expected =
            withChangesOf(fresh.original(), original.original(), swedish.current());
        expected = withChangesOf(expected, original.original(), wages.current());
        QVERIFY(expected != fresh.original());
        COMPARE_FILE(fresh.current(), expected);
        for (const QStringList& line :
             {QStringList{"Premier league", "Swedish"}, QStringList{"Jory Pellingham", "Swedish"},
              QStringList{"Wage limit", "wages.json"},
              QStringList{"Name of the game", "wages.json"}}) {
            QVERIFY2(hasLineWith(run.out, line), qPrintable(run.out));
        }
    }

    // Two mods that set one field to different values clash: both mods and the field are
    // named and nothing is written; with --force the later mod wins.
    void modsOfOneFieldClash() {
        GameFixture original;
        GameFixture swedish(QStringLiteral("swedish.exe"));
        GameFixture norwegian(QStringLiteral("norwegian.exe"));
        QCOMPARE(change(swedish, {{"set", "GAME", "english.Text5=Allsvenskan"}}), QString());
        QCOMPARE(change(norwegian, {{"set", "GAME", "english.Text5=Eliteserien"}}), QString());
        const QString first = makeMod(original, swedish, "swedish.json", {"--name", "Swedish"});
        const QString second = makeMod(original, norwegian, "norwegian.json");
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        GameFixture fresh;
        const CliRun refused = runCli({"import", fresh.path(), first, second});
        QCOMPARE(refused.status, 1);
        QVERIFY2(hasLineWith(refused.err, {"english.Text5", "Swedish", "norwegian.json"}),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.endsWith("--force writes anyway, the later mod winning\n"),
                 qPrintable(refused.err));
        COMPARE_FILE(fresh.current(), fresh.original());

        const CliRun forced = runCli({"import", fresh.path(), first, second, "--force"});
        QCOMPARE(forced.status, 0);
        COMPARE_FILE(fresh.current(), norwegian.current());
    }

    // --skip-conflicts writes every entry but those in the way and lists what it left, under
    // its heading, as mod check tells it; the history's step names only what was written.
    // mod check lists the same changes beside the conflicts, and still exits 1.
    void skipConflictsWritesTheRest_data() {
        QTest::addColumn<QList<QStringList>>("game");  // commands that make the copy imported to
        QTest::addColumn<QList<QStringList>>("mods");  // each mod's commands, from the original
        QTest::addColumn<QList<QStringList>>("kept");  // the commands of what is written
        QTest::addColumn<QStringList>("left");         // words of each line of what was left
        QTest::addColumn<QStringList>("keys");         // the fields of the history's step
        QTest::newRow("a mod with one entry in conflict")
            << QList<QStringList>{{"set", "GAME", "english.Text5=Eliteserien"}}
            << QList<QStringList>{{"set", "GAME", "english.Text5=Allsvenskan"},
                                  {"injuries", "GAME", "remove", "3"}}
            << QList<QStringList>{{"injuries", "GAME", "remove", "3"}}
            << QStringList{"Conflict: english.Text5 (Premier league): the mod \"mod0.json\" "
                           "expects \"Premier League\" and brings \"Allsvenskan\"; the file "
                           "holds \"Eliteserien\"."}
            << QStringList{"injuries.Command6"};
        QTest::newRow("two mods clashing on one field, each with another")
            << QList<QStringList>()
            << QList<QStringList>{{"set", "GAME", "english.Text5=Allsvenskan"},
                                  {"injuries", "GAME", "remove", "3"},
                                  {},
                                  {"set", "GAME", "english.Text5=Eliteserien"},
                                  {"wages", "GAME", "100k"}}
            << QList<QStringList>{{"injuries", "GAME", "remove", "3"}, {"wages", "GAME", "100k"}}
            << QStringList{"Conflict: english.Text5 (Premier league): the mod \"mod1.json\" "
                           "expects \"Premier League\" and brings \"Eliteserien\"; the file as "
                           "\"mod0.json\" leaves it holds \"Allsvenskan\".",
                           "Clash: the mods \"mod0.json\" and \"mod1.json\" both set "
                           "english.Text5, to different values."}
            << QStringList{"injuries.Command6", "wageLimit"};
    }
    void skipConflictsWritesTheRest() {
        QFETCH(QList<QStringList>, game);
        QFETCH(QList<QStringList>, mods);
        QFETCH(QList<QStringList>, kept);
        QFETCH(QStringList, left);
        QFETCH(QStringList, keys);
        GameFixture original;
        GameFixture copy(QStringLiteral("copy.exe"));
        GameFixture expected(QStringLiteral("expected.exe"));
        QCOMPARE(change(copy, game), QString());
        QCOMPARE(change(expected, game + kept), QString());
        // Each mod's commands end at an empty one.
        QStringList modPaths;
        QList<QStringList> commands;
        for (const QStringList& command : mods + QList<QStringList>{{}}) {
            if (!command.isEmpty()) {
                commands.append(command);
                continue;
            }
            const QString name = QStringLiteral("mod%1").arg(modPaths.size());
            GameFixture changed(name + ".exe");
            QCOMPARE(change(changed, commands), QString());
            modPaths.append(makeMod(original, changed, name + ".json"));
            QVERIFY(!modPaths.last().isEmpty());
            commands.clear();
        }
        const QByteArray before = copy.current();

        const CliRun checked = runCli(QStringList{"mod", "check", copy.path()} + modPaths);
        QCOMPARE(checked.status, 1);
        const CliRun json =
            runCli(QStringList{"mod", "check", copy.path()} + modPaths + QStringList{"--json"});
        QCOMPARE(json.status, 1);
        const QJsonObject plan = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(plan["applies"], false);
        QCOMPARE(plan["changes"].toArray().size(), keys.size());
        QCOMPARE(plan["conflicts"].toArray().size() + plan["clashes"].toArray().size(),
                 left.size());
        COMPARE_FILE(copy.current(), before);

        const CliRun run =
            runCli(QStringList{"import", copy.path()} + modPaths + QStringList{"--skip-conflicts"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        COMPARE_FILE(copy.current(), expected.current());
        const QStringList lines = run.out.split('\n');
        const qsizetype heading = lines.indexOf("Left as it is:");
        QVERIFY2(heading > 0, qPrintable(run.out));
        QCOMPARE(lines.mid(heading + 1, left.size()), left);
        // What was written is listed before the heading as mod check lists it, with its mod.
        for (const QString& key : keys) {
            const QString change =
                plan["changes"].toArray().at(keys.indexOf(key))["text"].toString();
            QVERIFY2(lines.mid(0, heading).filter(change).size() == 1, qPrintable(run.out));
            QVERIFY2(checked.out.contains(change), qPrintable(checked.out));
        }
        for (const QString& line : left) {
            QVERIFY2(checked.out.contains(line), qPrintable(checked.out));
        }

        const CliRun history = runCli({"history", copy.path(), "--json"});
        const QJsonArray steps =
            QJsonDocument::fromJson(history.out.toUtf8()).object()["steps"].toArray();
        QVERIFY(!steps.isEmpty());
        QStringList stepKeys;
        for (const QJsonValue each : steps.at(0)["changes"].toArray()) {
            stepKeys.append(each["key"].toString());
            QVERIFY2(each["source"]["mod"].toString().startsWith("mod"), qPrintable(history.out));
        }
        QCOMPARE(stepKeys, keys);
    }

    // A copy whose field holds a third text: the conflict names the field and the three
    // values, import and mod check write nothing and exit 1, and --force writes.
    void conflictWithTheFile() {
        GameFixture original;
        GameFixture swedish(QStringLiteral("swedish.exe"));
        QCOMPARE(change(swedish, {{"set", "GAME", "english.Text5=Allsvenskan"}}), QString());
        const QString mod = makeMod(original, swedish, "swedish.json");
        QVERIFY(!mod.isEmpty());
        GameFixture norwegian;
        QCOMPARE(change(norwegian, {{"set", "GAME", "english.Text5=Eliteserien"}}), QString());
        const QByteArray before = norwegian.current();

        const CliRun checked = runCli({"mod", "check", norwegian.path(), mod});
        const CliRun refused = runCli({"import", norwegian.path(), mod});
        for (const QString& said : {checked.out, refused.err}) {
            QVERIFY2(hasLineWith(said,
                                 {"english.Text5", "Premier League", "Allsvenskan", "Eliteserien"}),
                     qPrintable(said));
        }
        QCOMPARE(checked.status, 1);
        QCOMPARE(refused.status, 1);
        const CliRun json = runCli({"mod", "check", norwegian.path(), mod, "--json"});
        QCOMPARE(json.status, 1);
        const QJsonObject plan = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(plan["applies"], false);
        QCOMPARE(plan["conflicts"].toArray(),
                 QJsonArray({QJsonObject{{"mod", "swedish.json"},
                                         {"key", "english.Text5"},
                                         {"label", "Premier league"},
                                         {"offset", "0x1401B4"},
                                         {"old", "Premier League"},
                                         {"new", "Allsvenskan"},
                                         {"text", "english.Text5 (Premier league): \"Premier "
                                                  "League\" -> \"Allsvenskan\""},
                                         {"holds", "Eliteserien"},
                                         {"leftBy", QJsonValue()}}}));
        QCOMPARE(refused.out, QString());
        COMPARE_FILE(norwegian.current(), before);

        const CliRun forced = runCli({"import", norwegian.path(), mod, "--force"});
        QCOMPARE(forced.status, 0);
        COMPARE_FILE(norwegian.current(), swedish.current());
    }

    // Bytes outside every field travel as a raw entry: applied where the old bytes are, left
    // alone where the new ones are already, refused where neither is.
    // What the tool writes, it reads: the largest mod it makes, of two unrelated files (every
    // byte as hexadecimal digits, old and new, some 5.7 MB), imports and gives the other file.
    void modOfUnrelatedFilesImports() {
        GameFixture original;
        GameFixture unrelated(QStringLiteral("unrelated.exe"));
        QByteArray noise(original.original().size(), '\0');
        QRandomGenerator generator(1997);
        for (char& byte : noise) {
            byte = char(generator.bounded(256));
        }
        unrelated.place(FilePos(1), noise);
        const QString mod = makeMod(original, unrelated, "unrelated.json");
        QVERIFY(!mod.isEmpty());
        QVERIFY2(QFileInfo(mod).size() > 5 * 1000 * 1000, qPrintable(mod));
        const CliRun run = runCli({"import", original.path(), mod, "--quiet"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        COMPARE_FILE(original.current(), noise);
    }

    void rawBytesOutsideEveryField_data() {
        QTest::addColumn<QByteArray>("held");  // at the raw entry's place in the copy
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::newRow("old bytes") << QByteArray() << 0 << true;
        QTest::newRow("new bytes already") << QByteArray("NEW!") << 0 << false;
        QTest::newRow("third bytes") << QByteArray("ELSE") << 1 << false;
    }
    void rawBytesOutsideEveryField() {
        QFETCH(QByteArray, held);
        QFETCH(int, status);
        QFETCH(bool, written);
        GameFixture original;
        GameFixture changed(QStringLiteral("changed.exe"));
        changed.place(FilePos(kOutsideEveryField + 1), "NEW!");
        const QString mod = makeMod(original, changed, "raw.json");
        QVERIFY(!mod.isEmpty());
        // The mod, its description, the change list and a conflict name the bytes by one
        // offset, counted from 0.
        const QString offset = QStringLiteral("0x") + QString::number(kOutsideEveryField, 16);
        QFile modFile(mod);
        QVERIFY(modFile.open(QIODevice::ReadOnly));
        QVERIFY(
            modFile.readAll().contains(QStringLiteral("\"offset\": \"%1\"").arg(offset).toUtf8()));
        const QString info = runCli({"mod", "info", mod}).out;
        QVERIFY2(info.contains(QStringLiteral("  %1 (4 bytes): ").arg(offset)), qPrintable(info));

        GameFixture copy;
        if (!held.isEmpty()) {
            copy.place(FilePos(kOutsideEveryField + 1), held);
        }
        const CliRun run = runCli({"import", copy.path(), mod});
        QCOMPARE(run.status, status);
        COMPARE_FILE(copy.current(), written ? changed.current() : copy.original());
        if (written) {
            QVERIFY2(run.out.startsWith(QStringLiteral("4 bytes at %1: ").arg(offset)),
                     qPrintable(run.out));
        }
        if (status == 1) {
            QVERIFY2(
                run.err.contains(QStringLiteral("Conflict: the bytes at offset %1: ").arg(offset)),
                qPrintable(run.err));
        }
    }

    // A mod as the tool wrote it before mods named their fields still imports.
    void versionOneModImports() {
        GameFixture game;
        const QString mod = game.folder() + "/old.json";
        writeFile(mod, R"({"format": "korvane-mod", "version": 1,
            "texts": {"english": {"Text5": {"label": "Premier league", "text": "Allsvenskan"}}},
            "injuries": {"3": {"player": "Jory Pellingham", "state": "removed"}},
            "wageLimit": "100k"})");
        GameFixture expected;
        QCOMPARE(change(expected, {{"set", "GAME", "english.Text5=Allsvenskan"},
                                   {"injuries", "GAME", "remove", "3"},
                                   {"wages", "GAME", "100k"}}),
                 QString());
        const CliRun run = runCli({"import", game.path(), mod});
        QCOMPARE(run.status, 0);
        COMPARE_FILE(game.current(), expected.current());
    }

    // A mod that cannot be used is told with its file name, and nothing is written, though
    // another mod of the same import is good.
    void badModWritesNothing_data() {
        QTest::addColumn<QByteArray>("mod");
        QTest::addColumn<QString>("said");
        const QByteArray start = R"({"format": "korvane-mod", "version": 2, )";
        QTest::newRow("key twice at the top")
            << start + R"("name": "a", "name": "b", "changes": []})"
            << "\"name\"";
        QTest::newRow("key twice in a change")
            << start + R"("changes": [{"field": "english.Text5", "new": "A", "new": "B"}]})"
            << "\"new\"";
        QTest::newRow("field twice") << start +
                                            R"("changes": [{"field": "english.Text5", "new": "A"},
                                  {"field": "english.Text5", "new": "B"}]})"
                                     << "english.Text5";
        QTest::newRow("unknown field")
            << start + R"("changes": [{"field": "english.Text99", "new": "A"}]})"
            << "english.Text99";
    }
    void badModWritesNothing() {
        QFETCH(QByteArray, mod);
        QFETCH(QString, said);
        GameFixture game;
        const QString good = game.folder() + "/good.json";
        const QString bad = game.folder() + "/bad.json";
        writeFile(good, R"({"format": "korvane-mod", "version": 2,
            "changes": [{"field": "english.Text5", "new": "Allsvenskan"}]})");
        writeFile(bad, mod);
        const CliRun run = runCli({"import", game.path(), good, bad});
        QCOMPARE(run.status, 1);
        QVERIFY2(hasLineWith(run.err, {bad + ": ", said}), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("nothing was written to %1\n").arg(game.path())),
                 qPrintable(run.err));
        COMPARE_FILE(game.current(), game.original());
    }

    // The English screen saved with two boxes changed pads every other field of the screen with
    // spaces: mod make carries the two, names the fields that differ only in padding and says
    // how many; --padding keeps them as raw bytes, so its mod gives the saved copy exactly.
    void paddingOnlyFieldsAreLeftOutOfAMadeMod() {
        // Every other field of the screen holds a short text padded with zero bytes, the same at
        // each of its places, as in a copy of the game that no screen has saved.
        GameFixture original;
        for (const ListedField& field : listedScreen("english")) {
            if (field.box != "Text1" && field.box != "Text5") {
                for (const FilePos position : field.writes) {
                    original.place(position, field.box.toLatin1().leftJustified(field.width, '\0'));
                }
            }
        }
        GameFixture saved(QStringLiteral("saved.exe"));
        const QByteArray bytes = savedByEnglishScreen(
            original.original(), {{"Text1", "Svensk"}, {"Text5", "Allsvenskan"}});
        writeFile(saved.path(), bytes);
        qsizetype padded = 0;
        for (const ListedField& field : listedScreen("english")) {
            const bool differs = std::ranges::any_of(field.writes, [&](FilePos position) {
                return bytes.mid(position.offset(), field.width) !=
                       original.original().mid(position.offset(), field.width);
            });
            padded += differs && field.box != "Text1" && field.box != "Text5" ? 1 : 0;
        }
        QVERIFY(padded > 1);

        const QString left = original.folder() + "/left.json";
        const CliRun run = runCli({"mod", "make", original.path(), saved.path(), "-o", left});
        QCOMPARE(run.status, 0);
        QCOMPARE(fileBytes(left),
                 QByteArray("{\n"
                            "  \"format\": \"korvane-mod\",\n"
                            "  \"version\": 2,\n"
                            "  \"changes\": [\n"
                            "    {\"field\": \"english.Text1\", \"label\": \"Nationality\", "
                            "\"old\": \"English\", \"new\": \"Svensk\"},\n"
                            "    {\"field\": \"english.Text5\", \"label\": \"Premier league\", "
                            "\"old\": \"Premier League\", \"new\": \"Allsvenskan\"}\n"
                            "  ]\n"
                            "}\n"));
        const QStringList lines = run.out.split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("Wrote %1: a mod of 2 changes.").arg(left));
        QCOMPARE(
            lines.value(1),
            QStringLiteral("%1 fields differ only in padding (not counted as changes; --padding "
                           "includes them)")
                .arg(padded));
        QVERIFY2(lines.value(2).startsWith("Left out: ") &&
                     lines.value(2).contains("english.Text4 (Transfers button)") &&
                     lines.value(2).count("english.") == padded,
                 qPrintable(run.out));

        // Without the padding, the mod gives the two texts and nothing else.
        GameFixture fresh(QStringLiteral("fresh.exe"));
        writeFile(fresh.path(), original.original());
        QCOMPARE(runCli({"import", fresh.path(), left}).status, 0);
        QByteArray expected = withBytes(original.original(), FilePos(0x1401B5), "Allsvenskan     ");
        for (const FilePos position : {FilePos(0x1452F9), FilePos(0x1424C5)}) {
            expected = withBytes(expected, position, "Svensk ");
        }
        COMPARE_FILE(fresh.current(), expected);

        const QString kept = original.folder() + "/kept.json";
        const CliRun keeping =
            runCli({"mod", "make", original.path(), saved.path(), "-o", kept, "--padding"});
        QCOMPARE(keeping.status, 0);
        QVERIFY2(!keeping.out.contains("padding"), qPrintable(keeping.out));
        GameFixture whole(QStringLiteral("whole.exe"));
        writeFile(whole.path(), original.original());
        QCOMPARE(runCli({"import", whole.path(), kept}).status, 0);
        COMPARE_FILE(whole.current(), bytes);

        // To standard output, the mod is all that goes there; the fields left out are told on
        // standard error.
        const CliRun piped = runCli({"mod", "make", original.path(), saved.path()});
        QCOMPARE(piped.status, 0);
        QCOMPARE(piped.out.toUtf8(), fileBytes(left));
        QVERIFY2(piped.err.contains("fields differ only in padding (not counted as changes; "
                                    "--padding includes them)"),
                 qPrintable(piped.err));
    }

    // The change lists of a patch and of the file since its original count the fields that
    // differ only in padding in one line, and list them with --padding.
    void changeListsCountPaddingOnly_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("patch make")
            << QStringList{"patch", "make", "ORIGINAL", "SAVED", "-o", "PATCH"};
        QTest::newRow("patch changes") << QStringList{"patch", "changes", "PATCH", "ORIGINAL"};
        QTest::newRow("original") << QStringList{"original", "SAVED"};
    }
    void changeListsCountPaddingOnly() {
        QFETCH(QStringList, command);
        GameFixture original;
        GameFixture saved(QStringLiteral("saved.exe"));
        const QByteArray renamed =
            withBytes(original.original(), FilePos(0x1401B5), "Allsvenskan     ");
        QByteArray bytes = renamed;
        for (const qint64 position : {0x140721, 0x14A85D}) {
            bytes = withBytes(bytes, FilePos(position), "Transfers        ");
        }
        // The original kept is the fixture's, then the saved copy gets its bytes.
        QCOMPARE(change(saved, {{"set", "GAME", "english.Text5=Allsvenskan"}}), QString());
        writeFile(saved.path(), bytes);
        const QString patch = original.folder() + "/saved.bps";
        QCOMPARE(runCli({"patch", "make", original.path(), saved.path(), "-o", patch}).status, 0);
        const QMap<QString, QString> paths = {
            {"ORIGINAL", original.path()}, {"SAVED", saved.path()}, {"PATCH", patch}};
        for (QString& argument : command) {
            argument = paths.value(argument, argument);
        }
        const QString renaming =
            "English leagues / Premier league: 'Premier League' to 'Allsvenskan     '\n";
        const QString padded =
            "English leagues / Transfers button and Scottish Leagues / "
            "Transfers button: 'Transfers' to 'Transfers        '\n";
        const CliRun left = runCli(command);
        QCOMPARE(left.status, 0);
        QVERIFY2(left.out.contains(renaming + "1 field differs only in padding (not counted as "
                                              "a change; --padding includes it)\n"),
                 qPrintable(left.out));
        QVERIFY2(!left.out.contains(padded), qPrintable(left.out));
        const CliRun kept = runCli(command << "--padding");
        QCOMPARE(kept.status, 0);
        QVERIFY2(kept.out.contains(renaming + padded), qPrintable(kept.out));
        QVERIFY2(!kept.out.contains("padding;"), qPrintable(kept.out));
        QCOMPARE(runCli({"original", saved.path(), "--forget"}).status, 0);
    }

    // mod info: who made the mod, and each entry with its old and new value; --json the same.
    void modInfo() {
        GameFixture original;
        GameFixture changed(QStringLiteral("changed.exe"));
        QCOMPARE(change(changed, {{"set", "GAME", "english.Text5=Allsvenskan"},
                                  {"injuries", "GAME", "remove", "3"}}),
                 QString());
        const QString mod = makeMod(original, changed, "swedish.json",
                                    {"--name", "Swedish league", "--author", "A. Maker",
                                     "--description", "Swedish leagues, 100%1 and %2."});
        QVERIFY(!mod.isEmpty());
        const CliRun run = runCli({"mod", "info", mod});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, "Mod: " + mod +
                              "\n"
                              "Name: Swedish league\n"
                              "Author: A. Maker\n"
                              "Description: Swedish leagues, 100%1 and %2.\n"
                              "Version: 2\n"
                              "Changes: 2\n"
                              "  english.Text5 (Premier league): \"Premier League\" -> "
                              "\"Allsvenskan\"\n"
                              "  injuries.Command6 (slot 3 (Jory Pellingham)): "
                              "\"injured\" -> \"removed\"\n");

        const CliRun json = runCli({"mod", "info", mod, "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(object["name"].toString(), "Swedish league");
        QCOMPARE(object["changes"].toArray().at(0).toObject(),
                 QJsonObject({{"key", "english.Text5"},
                              {"label", "Premier league"},
                              {"offset", "0x1401B4"},
                              {"old", "Premier League"},
                              {"new", "Allsvenskan"},
                              {"text", "english.Text5 (Premier league): \"Premier League\" -> "
                                       "\"Allsvenskan\""}}));
    }

    // A mod's name and texts come from whoever made it: what the tool prints of them cannot
    // send escape sequences to the terminal.
    void modTextsReachTheTerminalAsPictures() {
        GameFixture game;
        const QString mod = game.folder() + "/evil.json";
        writeFile(mod,
                  "{\"format\": \"korvane-mod\", \"version\": 2, "
                  "\"name\": \"\\u001b]0;owned\\u0007\", \"changes\": "
                  "[{\"field\": \"english.Text5\", \"new\": \"A\\u009d]0;owned\"}]}");
        for (const QStringList& arguments :
             {QStringList{"mod", "info", mod}, QStringList{"mod", "check", game.path(), mod},
              QStringList{"import", game.path(), mod}}) {
            const CliRun run = runCli(arguments);
            QCOMPARE(run.status, 0);
            QVERIFY2(run.out.contains(QStringLiteral(u"\u241B]0;owned\u2407")),
                     qPrintable(run.out));
            QVERIFY2(!run.out.contains(QChar(0x1B)) && !run.out.contains(QChar(0x07)) &&
                         !run.out.contains(QChar(0x9D)),
                     qPrintable(run.out));
        }
        // A problem quotes the mod's own key and field: pictures there too.
        writeFile(mod,
                  "{\"format\": \"korvane-mod\", \"version\": 2, \"\\u001b]0;k\\u0007\": 1, "
                  "\"changes\": [{\"field\": \"x\\u001b[31m\", \"new\": \"A\"}]}");
        for (const QStringList& arguments :
             {QStringList{"mod", "info", mod}, QStringList{"import", game.path(), mod}}) {
            const CliRun run = runCli(arguments);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral(u"\u241B]0;k\u2407")) &&
                         run.err.contains(QStringLiteral(u"x\u241B[31m")),
                     qPrintable(run.err));
            QVERIFY2(!run.err.contains(QChar(0x1B)) && !run.err.contains(QChar(0x07)),
                     qPrintable(run.err));
        }
        // And the names of the mods' files, whether they hold a problem or cannot be read.
        const QString named = game.folder() + "/bad\x1b[31m.json";
        writeFile(named, "{");
        for (const QString& path : {named, game.folder() + "/gone\x1b[31m.json"}) {
            const CliRun run = runCli({"mod", "check", game.path(), path});
            QVERIFY(run.status != 0);
            QVERIFY2(run.err.contains(QStringLiteral(u"\u241B[31m.json")), qPrintable(run.err));
            QVERIFY2(!run.err.contains(QChar(0x1B)), qPrintable(run.err));
        }
    }

    // An old patch becomes the mod that mod make gives of the copy it makes: fields by name,
    // the bytes outside every field raw, the same file byte for byte; the game file is only read.
    void modFromPatch_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bps") << "old.bps";
        QTest::newRow("ips") << "old.ips";
    }
    void modFromPatch() {
        QFETCH(QString, name);
        GameFixture original;
        GameFixture changed(QStringLiteral("changed.exe"));
        changed.place(FilePos(kOutsideEveryField + 1), "NEW!");
        QCOMPARE(change(changed, {{"set", "GAME", "english.Text5=Allsvenskan"},
                                  {"injuries", "GAME", "remove", "3"},
                                  {"wages", "GAME", "100k"}}),
                 QString());
        const QString patch = original.folder() + "/" + name;
        QCOMPARE(runCli({"patch", "make", original.path(), changed.path(), "-o", patch}).status, 0);

        const QString fromPatch = original.folder() + "/from-patch.json";
        const CliRun run = runCli({"mod", "make", "--from-patch", patch, original.path(), "-o",
                                   fromPatch, "--name", "Old league"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, "Wrote " + fromPatch + ": a mod of 4 changes.\n");
        const QString ofCopies =
            makeMod(original, changed, "of-copies.json", {"--name", "Old league"});
        QVERIFY(!ofCopies.isEmpty());
        QCOMPARE(fileBytes(fromPatch), fileBytes(ofCopies));
        QVERIFY(fileBytes(fromPatch).contains("\"field\": \"injuries.Command6\""));
        COMPARE_FILE(original.current(), original.original());
    }

    // A patch made by another editor pads its texts with zero bytes: the mod made from it names
    // them as texts, which the import pads with the screens' spaces.
    void modFromAZeroPaddingPatchNamesItsTexts() {
        GameFixture original;
        GameFixture changed(QStringLiteral("changed.exe"));
        changed.place(FilePos(0x1401B5), QByteArray("Allsvenskan\0\0\0\0\0", 16));
        const QString patch = original.folder() + "/other-editor.ips";
        QCOMPARE(runCli({"patch", "make", original.path(), changed.path(), "-o", patch}).status, 0);

        const QString mod = original.folder() + "/from-patch.json";
        const CliRun run =
            runCli({"mod", "make", "--from-patch", patch, original.path(), "-o", mod});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QByteArray text = fileBytes(mod);
        QVERIFY2(text.contains("\"field\": \"english.Text5\"") &&
                     text.contains("\"new\": \"Allsvenskan\"") && !text.contains("\"offset\""),
                 text.constData());
        QCOMPARE(runCli({"import", original.path(), mod, "--quiet"}).status, 0);
        COMPARE_FILE(original.current(),
                     withBytes(original.original(), FilePos(0x1401B5), "Allsvenskan     "));
    }

    // The mod of everything since the kept original is the mod of the two copies; without a kept
    // original, refusals_data says so.
    void modSinceOriginal() {
        GameFixture game;
        GameFixture pristine(QStringLiteral("pristine.exe"));
        QCOMPARE(change(game, {{"set", "GAME", "english.Text5=Allsvenskan"},
                               {"injuries", "GAME", "remove", "3"}}),
                 QString());
        const QByteArray before = game.current();
        const QString since = game.folder() + "/since.json";
        const CliRun run =
            runCli({"mod", "make", "--since-original", game.path(), "-o", since, "--author", "Me"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString ofCopies = makeMod(pristine, game, "of-copies.json", {"--author", "Me"});
        QVERIFY(!ofCopies.isEmpty());
        QCOMPARE(fileBytes(since), fileBytes(ofCopies));
        COMPARE_FILE(game.current(), before);

        // Back as it was kept: nothing to put in a mod.
        QCOMPARE(change(game, {{"restore", "GAME"}}), QString());
        const CliRun same = runCli({"mod", "make", "--since-original", game.path(), "-o", since});
        QCOMPARE(same.status, 1);
        QVERIFY2(same.err.contains("is as its original was kept: there is nothing to put in a mod"),
                 qPrintable(same.err));
        QCOMPARE(fileBytes(since), fileBytes(ofCopies));
    }

    // What mod make and the mod commands refuse before they write anything.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");  // GAME, OTHER, MOD stand for files
        QTest::addColumn<QString>("said");
        QTest::newRow("identical files")
            << QStringList{"mod", "make", "GAME", "GAME", "-o", "MOD"} << "there is nothing";
        QTest::newRow("output over the changed file")
            << QStringList{"mod", "make", "OTHER", "GAME", "-o", "GAME"} << "is the same file as";
        QTest::newRow("standard input twice") << QStringList{"import", "GAME", "-", "-"}
                                              << "standard input (-) can be read only once";
        QTest::newRow("force and skip the conflicts")
            << QStringList{"import", "GAME", "OTHER", "--force", "--skip-conflicts"}
            << "--force and --skip-conflicts cannot be given together";
        // A patch is checked as patch apply checks it, and told with its messages.
        QTest::newRow("damaged patch")
            << QStringList{"mod", "make", "--from-patch", "DAMAGED", "GAME", "-o", "MOD"}
            << "The patch file is damaged";
        QTest::newRow("patch the file has already")
            << QStringList{"mod", "make", "--from-patch", "PATCH", "GAME", "-o", "MOD"}
            << "This file already has the changes of this patch.";
        QTest::newRow("no kept original")
            << QStringList{"mod", "make", "--since-original", "OTHER", "-o", "MOD"}
            << "OTHER: no original is kept for this file; the first command that changes it "
               "keeps it as it is then";
        QTest::newRow("two sources")
            << QStringList{"mod", "make", "--since-original", "--from-patch", "PATCH", "GAME"}
            << "--from-patch and --since-original cannot be given together";
        QTest::newRow("a source and two files")
            << QStringList{"mod", "make", "--since-original", "OTHER", "GAME"}
            << "--since-original takes one game file";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        GameFixture game;
        GameFixture other(QStringLiteral("other.exe"));
        QCOMPARE(change(game, {{"set", "GAME", "english.Text5=Allsvenskan"}}), QString());
        const QByteArray before = game.current();
        const QString mod = game.folder() + "/made.json";
        const QString patch = game.folder() + "/swedish.bps";
        QCOMPARE(runCli({"patch", "make", other.path(), game.path(), "-o", patch}).status, 0);
        const QString damaged = game.folder() + "/damaged.bps";
        writeFile(damaged, fileBytes(patch).chopped(20));
        arguments.replaceInStrings("GAME", game.path());
        arguments.replaceInStrings("OTHER", other.path());
        arguments.replaceInStrings("MOD", mod);
        arguments.replaceInStrings("DAMAGED", damaged);
        arguments.replaceInStrings("PATCH", patch);
        said.replace("OTHER", other.path());
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        COMPARE_FILE(game.current(), before);
        QVERIFY(!QFile::exists(mod));
    }
};

QTEST_GUILESS_MAIN(TestCliMods)
#include "tst_cli_mods.moc"
