/*
 * Runs the command-line tool with --json on fresh game files and checks what it prints: the keys
 * throughout, and the values for a few known changes. The table in rows() drives the main test,
 * which runs a row's preparing commands, then the checked one, and walks the answer with reached()
 * and collectKeys(). The mod and patch that many rows name are made once by initTestCase(), which
 * Qt Test runs before the other tests. The last test holds the table against the tool's own
 * --help, so a command that is listed but has no row makes it fail.
 */
#include "cli_runner.h"
#include "history/game_history.h"
#include "support/game_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Names the JSON of an earlier version used for what the vocabulary names otherwise.
const QStringList kOldNames = {"game", "position", "change", "field", "expected", "brings"};

// The least a change item must hold. vocabulary() asks only that each key is present, so further
// keys pass, and so does a key whose value is null.
const QStringList kChangeItem = {"key", "label", "offset", "old", "new", "text"};
// "mod" is asked for even where no mod was involved: the history row checks the sources of a plain
// set and an injury removal against this list too.
const QStringList kSource = {"step", "at", "cause", "mod"};
// The top-level keys of a command that writes. A dry run must give the same ones, "written"
// included.
const QStringList kWriteSummary = {"file",   "changes",      "written",
                                   "dryRun", "keptOriginal", "keptNow"};

// A check of one document: the objects a path reaches must hold the keys. A path is keys and
// "[]" (every element of an array), joined by "/"; an element without the next key is passed
// over, but the path must reach at least one object.
struct Reach {
    // An empty path means the document itself: split without empty parts it has no steps, so
    // reached() stops at the root.
    QString path;
    QStringList keys;
};

// Takes one step off the path in each call and gathers the objects found below. The path is passed
// by value, so every array element goes on with the same remaining steps. With
// "screens/[]/boxes/[]/source" and two boxes of which one has a source, the result is that one
// object.
QList<QJsonObject> reached(const QJsonValue& value, QStringList path) {
    if (path.isEmpty()) {
        // A path that ends at a string, a null or an array yields nothing, so a value of the wrong
        // kind is not taken for an object that was reached.
        return value.isObject() ? QList<QJsonObject>{value.toObject()} : QList<QJsonObject>{};
    }
    const QString step = path.takeFirst();
    QList<QJsonObject> found;
    if (step == "[]") {
        // toArray() gives an empty array for anything else, so "[]" on an object finds nothing.
        for (const QJsonValue element : value.toArray()) {
            found += reached(element, path);
        }
    } else if (value.isObject() && value.toObject().contains(step)) {
        found += reached(value.toObject().value(step), path);
    }
    return found;
}

// Every key of every object in the document, and each "source" that is not an object.
void collectKeys(const QJsonValue& value, QStringList& keys, QStringList& badSources) {
    if (value.isArray()) {
        for (const QJsonValue element : value.toArray()) {
            collectKeys(element, keys, badSources);
        }
        return;
    }
    // A string, number or null becomes an empty object here, which ends the recursion without a
    // case of its own.
    const QJsonObject object = value.toObject();
    for (auto item = object.begin(); item != object.end(); ++item) {
        keys.append(item.key());
        if (item.key() == "source" && !item.value().isObject()) {
            // The enclosing object is kept, not the bad value alone, so the failure message shows
            // which item it belongs to. A null source counts as bad: an item without a source has
            // to leave the key out.
            badSources.append(QString::fromUtf8(QJsonDocument(object).toJson()));
        }
        collectKeys(item.value(), keys, badSources);
    }
}

// Text that is not JSON comes out as an empty object. vocabulary() therefore looks at the parse
// error itself before it relies on this.
QJsonValue parsed(const CliRun& run) {
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A row: the commands run first on a fresh game file, the command whose JSON is checked, and
// what its JSON must hold.
struct Row {
    const char* name;
    // Each of these must exit with 0, or the row fails before its own command runs.
    QList<QStringList> before;
    // Written without --json, which vocabulary() adds. Its first words are also what
    // everyCommandHasARow() matches a listed command against.
    QStringList command;
    QList<Reach> reaches;
};

// The capital words stay placeholders here because the paths are known only once a test has made
// its game file; filled() puts them in.
QList<Row> rows() {
    QList<Row> rows;

    // Sets the field that the mod also changes, to a value that is neither the game's own nor the
    // mod's. Run before a mod command, it makes a conflict: the game holds Eliteserien where the
    // mod goes from Premier League to Allsvenskan.
    const QStringList set = {"set", "GAME", "english.Text5=Eliteserien"};
    // Run before the --source rows, so that at least one value has a step and a mod to name.
    const QStringList import = {"import", "GAME", "MOD"};
    const Reach items{"changes/[]", kChangeItem};
    const Reach modItems{"changes/[]", kChangeItem + QStringList{"mod"}};
    const Reach summary{"", kWriteSummary};
    const QStringList entry = kChangeItem + QStringList{"mod"};

    rows.append({"fields", QList<QStringList>{}, QStringList{"fields"},
                 QList<Reach>{{"[]", {"screen", "label", "box", "width", "read", "writes"}}}});
    rows.append({"show", QList<QStringList>{}, QStringList{"show", "GAME"},
                 QList<Reach>{{"", {"file", "screens"}},
                              {"screens/[]", {"screen", "title", "boxes"}},
                              {"screens/[]/boxes/[]", {"box", "key", "label", "text"}}}});
    rows.append({"show injuries", QList<QStringList>{}, QStringList{"show", "GAME", "injuries"},
                 QList<Reach>{{"", {"file", "screens"}},
                              {"screens/[]/boxes/[]", {"box", "key", "label", "text"}}}});
    // Boxes that no step set have no source, and reached() passes over them; one box with a source
    // is enough for this row.
    rows.append({"show --source", QList<QStringList>{import},
                 QStringList{"show", "GAME", "--source"},
                 QList<Reach>{{"screens/[]/boxes/[]/source", kSource}}});
    rows.append({"show --all", QList<QStringList>{}, QStringList{"show", "GAME", "--all"},
                 QList<Reach>{
                     {"[]", {"screen", "key", "label", "offsets", "width", "roomLeft", "value"}}}});
    rows.append({"show --all --source", QList<QStringList>{import},
                 QStringList{"show", "GAME", "--all", "--source"},
                 QList<Reach>{{"[]/source", kSource}}});
    rows.append({"patch info", QList<QStringList>{}, QStringList{"patch", "info", "PATCH"},
                 QList<Reach>{{"", {"patch", "size", "format", "madeFor", "makes", "metadata"}},
                              {"madeFor", {"size", "crc32"}},
                              {"makes", {"size", "crc32"}}}});
    rows.append({"patch changes", QList<QStringList>{},
                 QStringList{"patch", "changes", "PATCH", "GAME"},
                 QList<Reach>{{"", {"patch", "file", "changes", "paddingOnly"}}, items}});
    rows.append({"mod info", QList<QStringList>{}, QStringList{"mod", "info", "MOD"},
                 QList<Reach>{{"", {"mod", "version", "name", "author", "description", "changes"}},
                              items}});
    // On a fresh game the lists of conflicts and left-out changes may be empty, so only their keys
    // are asked for. The next row makes a conflict to look at the entries themselves.
    rows.append({"mod check", QList<QStringList>{}, QStringList{"mod", "check", "GAME", "MOD"},
                 QList<Reach>{{"",
                               {"file", "applies", "changes", "conflicts", "clashes", "leftOut",
                                "alreadyThere"}},
                              modItems}});
    rows.append({"mod check, a conflict", QList<QStringList>{set},
                 QStringList{"mod", "check", "GAME", "MOD"},
                 QList<Reach>{{"conflicts/[]", entry + QStringList{"holds", "leftBy"}},
                              {"leftOut/[]", entry},
                              modItems}});
    rows.append({"import", QList<QStringList>{}, import,
                 QList<Reach>{{"", kWriteSummary + QStringList{"conflicts", "clashes", "leftOut"}},
                              modItems}});
    // The same conflict as in the check above, now with a write: the conflicting change has to
    // appear both as a conflict and as left out, while "changes" still holds at least one item.
    rows.append({"import --skip-conflicts", QList<QStringList>{set},
                 QStringList{"import", "GAME", "MOD", "--skip-conflicts"},
                 QList<Reach>{summary,
                              modItems,
                              {"conflicts/[]", entry + QStringList{"holds", "leftBy"}},
                              {"leftOut/[]", entry}}});
    rows.append({"set", QList<QStringList>{}, set, QList<Reach>{summary, items}});
    rows.append({"set --dry-run", QList<QStringList>{}, set + QStringList{"--dry-run"},
                 QList<Reach>{summary, items}});
    rows.append({"injuries", QList<QStringList>{}, QStringList{"injuries", "GAME", "remove", "all"},
                 QList<Reach>{summary, items}});
    rows.append({"wages", QList<QStringList>{}, QStringList{"wages", "GAME", "25k"},
                 QList<Reach>{summary, items}});
    rows.append({"patch apply", QList<QStringList>{},
                 QStringList{"patch", "apply", "PATCH", "GAME"}, QList<Reach>{summary, modItems}});
    rows.append(
        {"original", QList<QStringList>{set}, QStringList{"original", "GAME"},
         QList<Reach>{
             {"", {"file", "keptOriginal", "keptAt", "fileMissing", "changes", "paddingOnly"}},
             items}});
    rows.append({"restore", QList<QStringList>{set}, QStringList{"restore", "GAME"},
                 QList<Reach>{{"", kWriteSummary + QStringList{"paddingOnly"}}, items}});
    // Two different kinds of change are made first, and the keys must be there in both steps.
    rows.append(
        {"history", QList<QStringList>{set, {"injuries", "GAME", "remove", "3"}},
         QStringList{"history", "GAME"},
         QList<Reach>{{"", {"file", "standing", "folder", "storeBytes", "original", "steps"}},
                      {"steps/[]",
                       {"number", "at", "kind", "cause", "changes", "before", "after", "ranges"}},
                      {"steps/[]/changes/[]", kChangeItem + QStringList{"source"}},
                      {"steps/[]/changes/[]/source", kSource}}});
    rows.append({"undo", QList<QStringList>{set}, QStringList{"undo", "GAME"},
                 QList<Reach>{summary, items}});
    // Redo has something to make again only after an undo, so both commands come first.
    rows.append({"redo", QList<QStringList>{set, {"undo", "GAME"}}, QStringList{"redo", "GAME"},
                 QList<Reach>{summary, items}});
    // These commands work on a folder instead of a game file. The rename comes first so that the
    // list has an entry to check.
    rows.append({"savegames list",
                 QList<QStringList>{{"savegames", "rename", "--dir", "FOLDER", "16", "1", "Cup"}},
                 QStringList{"savegames", "list", "--dir", "FOLDER"},
                 QList<Reach>{{"[]", {"edition", "entry", "name"}}}});
    rows.append({"savegames rename", QList<QStringList>{},
                 QStringList{"savegames", "rename", "--dir", "FOLDER", "16", "2", "Derby day"},
                 QList<Reach>{summary, items}});
    return rows;
}

}  // namespace

// Test data columns hold their values through Qt's meta-type system, which has to know these list
// types. The macro specialises a template of Qt's, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<QStringList>)
Q_DECLARE_METATYPE(QList<Reach>)

// The --json of every command speaks one vocabulary: the game file is "file", a change is a
// change item, a source is a source object, and none of the old names is left.
class TestCliJson : public QObject {
    Q_OBJECT
private:
    // Holds the mod and the patch for the whole run, since the game files they are made from are
    // gone when initTestCase() returns. The folder is deleted with the test object.
    QTemporaryDir files_;
    QString mod_;
    QString patch_;

    // The arguments with the placeholders filled in.
    QStringList filled(QStringList arguments, const GameFixture& game) const {
        // The match is case-sensitive, so the command word "savegames" is left as it is.
        arguments.replaceInStrings("GAME", game.path());
        arguments.replaceInStrings("FOLDER", game.folder());
        arguments.replaceInStrings("MOD", mod_);
        arguments.replaceInStrings("PATCH", patch_);
        return arguments;
    }

private slots:
    void initTestCase() {
        QVERIFY(files_.isValid());
        GameFixture original;
        GameFixture changed(QStringLiteral("changed.exe"));
        // Only one of the two games is changed, so the mod and the patch each carry two
        // differences: a text field and an injury. The conflict rows need both, one to clash and
        // one that does not.
        for (const QStringList& command :
             {QStringList{"set", changed.path(), "english.Text5=Allsvenskan"},
              QStringList{"injuries", changed.path(), "remove", "3"}}) {
            const CliRun run = runCli(command);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        mod_ = files_.filePath("swedish.json");
        patch_ = files_.filePath("swedish.bps");
        for (const QStringList& command :
             {QStringList{"mod", "make", original.path(), changed.path(), "-o", mod_},
              QStringList{"patch", "make", original.path(), changed.path(), "-o", patch_}}) {
            const CliRun run = runCli(command);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
    }

    void vocabulary_data() {
        QTest::addColumn<QList<QStringList>>("before");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QList<Reach>>("reaches");
        for (const Row& row : rows()) {
            QTest::newRow(row.name) << row.before << row.command << row.reaches;
        }
    }

    void vocabulary() {
        QFETCH(QList<QStringList>, before);
        QFETCH(QStringList, command);
        QFETCH(QList<Reach>, reaches);
        GameFixture game;
        // The game file is new for each row, so these commands are its whole history and rows
        // cannot affect one another.
        for (const QStringList& each : before) {
            const CliRun run = runCli(filled(each, game));
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        const CliRun run = runCli(filled(command, game) + QStringList{"--json"});
        // Status 1 is accepted too, as a command that declines to act must still answer in the
        // same vocabulary. Any other status fails.
        QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));
        QJsonParseError error;
        QJsonDocument::fromJson(run.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out + run.err));
        const QJsonValue document = parsed(run);
        for (const Reach& reach : reaches) {
            const QList<QJsonObject> objects =
                reached(document, reach.path.split('/', Qt::SkipEmptyParts));
            // Without this, a path that reaches nothing would pass, as the loop below would have
            // no object to check.
            QVERIFY2(!objects.isEmpty(), qPrintable(reach.path + ": nothing in\n" + run.out));
            for (const QJsonObject& object : objects) {
                for (const QString& key : reach.keys) {
                    QVERIFY2(object.contains(key), qPrintable(reach.path + ": no " + key + " in\n" +
                                                              QJsonDocument(object).toJson()));
                }
            }
        }
        QStringList keys;
        QStringList badSources;
        collectKeys(document, keys, badSources);
        // Whole keys are compared, so "changes" passes although "change" is an old name. Values
        // are not looked at.
        for (const QString& old : kOldNames) {
            QVERIFY2(!keys.contains(old), qPrintable(old + " in\n" + run.out));
        }
        QVERIFY2(badSources.isEmpty(), qPrintable(badSources.join('\n')));
    }

    // A change item names its field and both values as a mod writes them, wherever a change is
    // told: as it is written, in the history the step keeps, and as undo takes it back.
    void changeItemsNameTheirValues() {
        GameFixture game;
        // The offset counts from 0, one less than the position 0x1401B5 that counts from 1. The
        // values come without the spaces that fill the field in the file.
        const QJsonObject item{{"key", "english.Text5"},
                               {"label", "Premier league"},
                               {"offset", "0x1401B4"},
                               {"old", "Premier League"},
                               {"new", "Allsvenskan"}};
        // Drops the two keys that are not compared here, so one expected item serves for the
        // write, the history and the undo. Removing a key that is absent does nothing.
        const auto withoutText = [](QJsonObject object) {
            object.remove("text");
            object.remove("source");
            return object;
        };
        const CliRun set = runCli({"set", game.path(), "english.Text5=Allsvenskan", "--json"});
        QCOMPARE(withoutText(parsed(set)["changes"][0].toObject()), item);
        const CliRun injury = runCli({"injuries", game.path(), "remove", "3", "--json"});
        QCOMPARE(parsed(injury)["changes"][0]["old"].toString(), "injured");
        QCOMPARE(parsed(injury)["changes"][0]["new"].toString(), "removed");

        const QJsonArray steps =
            parsed(runCli({"history", game.path(), "--json"}))["steps"].toArray();
        QCOMPARE(steps.size(), 2);
        // Steps come newest first: the injury is at 0 and the set, made before it, at 1.
        QCOMPARE(withoutText(steps.at(1)["changes"][0].toObject()), item);
        QCOMPARE(steps.at(0)["changes"][0]["new"].toString(), "removed");

        // This undo takes back the injury, so that the next one reaches the set. Its item then has
        // old and new exchanged, with key, label and offset unchanged.
        QCOMPARE(runCli({"undo", game.path()}).status, 0);
        QJsonObject back = item;
        back["old"] = "Allsvenskan";
        back["new"] = "Premier League";
        const CliRun undo = runCli({"undo", game.path(), "--json"});
        QCOMPARE(withoutText(parsed(undo)["changes"][0].toObject()), back);
    }

    // A step recorded without its change items' values (as before Korvane kept them) gives
    // null offset and values in history --json, its field's label still named; a step is
    // written newest first whatever the history's length.
    void historyJsonOfAStepWithoutValues() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QByteArray next = withBytes(game.current(), FilePos(0x1401C6), "Superettan  ");
        // Recorded directly, because a set through the tool would store the values as well.
        // Recording leaves the game file alone, so the same bytes are written to it afterwards;
        // otherwise the step would count as one that did not land.
        QVERIFY(
            GameHistory::record(game.path(), game.current(), next,
                                StepCause::change("before values", {{"english.Text7", "x", ""}}))
                .ok());
        writeFile(game.path(), next);
        const QJsonArray steps =
            parsed(runCli({"history", game.path(), "--json"}))["steps"].toArray();
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(0)["number"].toInt(), 2);
        const QJsonObject item = steps.at(0)["changes"][0].toObject();
        // A missing key reads as undefined, for which isNull() is false, so this asks for the keys
        // to be there with null as their value.
        QVERIFY(item["offset"].isNull() && item["old"].isNull() && item["new"].isNull());
        QCOMPARE(item["label"].toString(), "Division One");
        QCOMPARE(steps.at(1)["changes"][0]["new"].toString(), "Allsvenskan");
    }

    // Every command the tool lists has a row above, or takes no --json.
    void everyCommandHasARow() {
        // Checked both ways below: these must neither mention --json in their help nor have a row,
        // and every other listed command must do both.
        const QStringList printNoJson = {"export", "mod make", "patch make"};
        const auto covered = [](const QString& command) {
            const QStringList words = command.split(' ');
            return std::ranges::any_of(rows(), [&words](const Row& row) {
                // Compares as many leading words as the command has: "mod check" is covered by a
                // row that begins with those two words, and "show" by any of the show rows.
                return row.command.mid(0, words.size()) == words;
            });
        };
        const CliRun help = runCli({"--help"});
        // Takes one or two lower-case words that stand after exactly two spaces and before at
        // least two more, so a line beginning "  mod make  " gives "mod make". Lines indented
        // further or not at all do not match.
        static const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+(?: [a-z]+)?)  "));
        QStringList listed;
        for (const QString& line : help.out.split('\n')) {
            if (const QRegularExpressionMatch match = commandLine.match(line); match.hasMatch()) {
                listed.append(match.captured(1));
            }
        }
        // If the layout of the help changed and the pattern found nothing, the loop below would
        // pass without checking a single command.
        QVERIFY(listed.size() > 10);
        for (const QString& command : listed) {
            const CliRun run = runCli(command.split(' ') + QStringList{"--help"});
            QCOMPARE(run.status, 0);
            const bool json = !printNoJson.contains(command);
            QVERIFY2(run.out.contains("--json") == json, qPrintable(command));
            QVERIFY2(covered(command) == json, qPrintable(command));
        }
    }
};

// Runs the tests with a core application only, so no display is needed. The include after it
// brings in the meta-object code that a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestCliJson)
#include "tst_cli_json.moc"
