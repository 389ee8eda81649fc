/*
 * Runs the built korvane-cli as a separate process and checks its exit status, its output and the
 * bytes it leaves in a game file. Each test that needs a game works on its own GameFixture, whose
 * original() is the reference for what current() should hold afterwards. Expected files are built
 * by laying the few intended writes over the original, so a stray byte anywhere else fails the
 * comparison too. The editor screens and a hand-written field listing serve as independent
 * references for what the tool writes and lists. Data rows use words such as GAME in place of
 * paths, which the test function fills in once its fixture exists.
 */
#include "cli_runner.h"
#include "competitions/country_editor.h"
#include "fields/country_tables.h"
#include "patchformat/bps.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"
#include "support/open_windows.h"
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"
#include "widgets/field_box.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A box of a screen and the text a test gives it, as the box shows it.
struct BoxEdit {
    // The screen's object name, which is also the first half of a mod's field key: "english" and
    // "Text5" make "english.Text5".
    QString screen;
    QString box;
    // Line breaks are a single \n here; the test turns them into \r\n when it fills the box.
    QString text;
};

// Edits across screens: a country, a multi-line box, a box filled one character at a time,
// characters above 0x7F.
const QList<BoxEdit> kEdits = {
    {"english", "Text5", QStringLiteral(u"Allsvenskan")},
    {"italian", "Text10", QStringLiteral(u"Itàl")},
    {"gameinfo", "Text1", QStringLiteral(u"Trainer Chief 98")},
    {"credits", "Text1", QStringLiteral(u"Danke\nBis bald")},
    {"fanclub", "Text2", QStringLiteral(u"Fan Café")},
};

// A file that cannot be opened reads as empty, so a comparison with real contents then fails
// without a separate check.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the path it was given, so that the call can stand where the mod's path is needed.
QString writeMod(const QString& path, const QJsonObject& mod) {
    writeFile(path, QJsonDocument(mod).toJson());
    return path;
}

// The exported mod of the fixture, with the edits made in it.
QJsonObject editedMod(const QJsonObject& exported, const QList<BoxEdit>& edits) {
    // toArray() gives a copy, so the edits below do not reach the exported object until the array
    // is inserted into the new mod.
    QJsonArray changes = exported.value("changes").toArray();
    for (const BoxEdit& edit : edits) {
        for (auto change = changes.begin(); change != changes.end(); ++change) {
            // The entry is a copy as well and has to be assigned back into the array after the
            // change. An edit whose key is not in the export changes nothing here, and the
            // comparison of the files would then show it.
            QJsonObject entry = change->toObject();
            if (entry.value("field") == edit.screen + "." + edit.box) {
                entry.insert("new", edit.text);
                *change = entry;
            }
        }
    }
    QJsonObject mod = exported;
    mod.insert("changes", changes);
    return mod;
}

// The bytes of the edited boxes' fields, at every position, taken from saved; the rest from
// bytes.
QByteArray withEditedFields(QByteArray bytes, const QByteArray& saved,
                            const QList<BoxEdit>& edits) {
    for (const BoxEdit& edit : edits) {
        // The listing knows every place a box is written to. The English Text1, for example, is 7
        // bytes wide and goes to both 0x1452F8 and 0x1424C4, so copying one place would not be
        // enough.
        for (const ListedField& field : listedScreen(edit.screen)) {
            if (field.box != edit.box) {
                continue;
            }
            for (const FilePos position : field.writes) {
                // A FilePos counts from one while a byte array counts from zero, hence offset()
                // for the lookup in saved.
                bytes = withBytes(bytes, position, saved.mid(position.offset(), field.width));
            }
        }
    }
    return bytes;
}

// An editor screen together with the object name of the button that saves it, since that name
// differs from screen to screen. The screen is owned here and goes when the list does.
struct Screen {
    std::unique_ptr<ScreenDialog> window;
    QString save;
};

// Every editor screen, in the order the tool applies a mod: the nine countries, then the
// four text screens.
std::vector<Screen> allScreens(const QString& path) {
    // All windows are made before the first is used, but the caller loads, edits and saves them
    // one after the other in this order.
    std::vector<Screen> screens;
    for (const CountryScreen& country : countryScreens()) {
        screens.push_back({std::make_unique<CountryEditor>(country, path), country.saveButton});
    }
    screens.push_back({std::make_unique<GameInfoScreen>(path), "Command2"});
    screens.push_back({std::make_unique<CreditsScreen>(path), "Command2"});
    screens.push_back({std::make_unique<FanClubScreen>(path), "Command1"});
    screens.push_back({std::make_unique<StartupPicturesScreen>(path), "Command2"});
    return screens;
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // Saving every screen, some boxes changed, and importing the exported mod with the same
    // changes write the same bytes into the changed boxes' fields: the same tables, the same
    // text rules. The screens write every box they show; the import only what differs.
    void importWritesWhatTheScreensSave() {
        // Two separate copies of the same game file: one is changed through the windows, the other
        // through the tool.
        GameFixture onScreens;
        GameFixture byTool;
        {
            // Takes the message boxes that come up while the screens are saved; the inner block
            // ends it, and the windows with it, before the tool is run.
            MessageBox::Recorder messages;
            for (Screen& screen : allScreens(onScreens.path())) {
                QVERIFY(screen.window->Form_Load());
                screen.window->show();
                for (const BoxEdit& edit : kEdits) {
                    if (edit.screen == screen.window->objectName()) {
                        auto* box =
                            dynamic_cast<FieldBox*>(screen.window->findChild<QWidget*>(edit.box));
                        QVERIFY(box);
                        // The box is given its text with the game's two-character line breaks:
                        // "Danke\nBis bald" goes in as "Danke\r\nBis bald" and is shown with the
                        // single \n again.
                        box->setFieldText(edit.text.split('\n').join("\r\n"));
                        QCOMPARE(box->shownText(), edit.text);
                    }
                }
                // Screens without an edit are saved as well, so that boxes nobody touched also
                // pass through a save.
                screen.window->findChild<QPushButton*>(screen.save)->click();
                // The window closing itself is the sign that the save went through; one that stays
                // open is named in the failure.
                QVERIFY2(!screen.window->isVisible(), qPrintable(screen.window->objectName()));
            }
        }

        const CliRun exported = runCli({"export", byTool.path()});
        QCOMPARE(exported.status, 0);
        // The mod is the tool's own export with the edited texts put in, so it also carries
        // entries that already match the file and must cause no write.
        const QJsonObject mod =
            editedMod(QJsonDocument::fromJson(exported.out.toUtf8()).object(), kEdits);
        const QString modPath = writeMod(byTool.folder() + "/mod.json", mod);
        const CliRun imported = runCli({"import", byTool.path(), modPath});
        QCOMPARE(imported.status, 0);
        // The new text is reported as it is stored, filled up with spaces to the field's width: 11
        // letters and 5 spaces make 16.
        QVERIFY2(imported.out.contains("English leagues / Premier league: 'Premier League' to "
                                       "'Allsvenskan     ' [from mod.json]\n"),
                 qPrintable(imported.out));
        // Had the screens saved nothing, the expected bytes below would simply be the original's,
        // so this rules that out first.
        QVERIFY(onScreens.current() != onScreens.original());
        // The whole files are not compared with each other, because the screens rewrite boxes that
        // nobody edited. The expectation is the original with the edited fields taken from the
        // screens' copy.
        COMPARE_FILE(byTool.current(),
                     withEditedFields(byTool.original(), onScreens.current(), kEdits));
    }

    // Export is stable, in the screens' order, one entry a line, with who made the mod when
    // given; importing it into the file it came from changes no byte: the file is not even
    // replaced, and no original is kept for it.
    void exportIsStableAndImportsAgain() {
        GameFixture fixture;
        const CliRun first = runCli({"export", fixture.path(), "--name", "All", "--author", "Me"});
        QCOMPARE(first.status, 0);
        // The same command on an unchanged file has to print the same bytes, so that two exports
        // can be compared line by line.
        QCOMPARE(runCli({"export", fixture.path(), "--name", "All", "--author", "Me"}).out,
                 first.out);
        QVERIFY(
            first.out.startsWith("{\n  \"format\": \"korvane-mod\",\n  \"version\": 2,\n"
                                 "  \"name\": \"All\",\n  \"author\": \"Me\",\n"));
        QVERIFY(first.out.indexOf("\"english.") < first.out.indexOf("\"italian."));
        // Text9 before Text10 shows that the boxes keep the screen's order; sorting the keys as
        // strings would put Text10 first.
        QVERIFY(first.out.indexOf("\"english.Text9\"") < first.out.indexOf("\"english.Text10\""));
        QVERIFY2(first.out.contains("    {\"field\": \"english.Text5\", \"label\": \"Premier "
                                    "league\", \"new\": \"Premier League\"},\n"),
                 qPrintable(first.out));
        QVERIFY(
            first.out.contains("    {\"field\": \"injuries.Command6\", \"label\": \"slot 3 "
                               "(Jory Pellingham)\", \"new\": \"injured\"},\n"));
        // This entry ends without a comma, unlike the ones above, so the wage limit is the last
        // entry of the list.
        QVERIFY(first.out.contains(
            "    {\"field\": \"wageLimit\", \"label\": \"Wage limit\", \"new\": \"50k\"}\n"));

        const QString modPath = fixture.folder() + "/mod.json";
        // With -o the mod goes to a file, here without a name or an author.
        QCOMPARE(runCli({"export", fixture.path(), "-o", modPath}).status, 0);
        // Taken before the import, so that rewriting the file with equal bytes would still show as
        // a newer time.
        const QDateTime modified = QFileInfo(fixture.path()).lastModified();
        const QTemporaryDir data;
        // The environment starts as a copy of the system's, and one variable is replaced: the
        // tool's data folder becomes an empty one that belongs to this test.
        CliStart start;
        start.environment.insert("XDG_DATA_HOME", data.path());
        const CliRun again = runCli({"import", fixture.path(), modPath}, start);
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains("No changes"), qPrintable(again.out));
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(QFileInfo(fixture.path()).lastModified(), modified);
        // An original kept by the import would lie in this folder, so it has to be still empty.
        QVERIFY(QDir(data.path()).isEmpty());
    }

    // One bad entry among good ones: nothing is written, and the entry is named with its reason.
    void badModChangesNothing_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("named");
        // An entry that could be applied by itself. It stands in front of each bad one to show
        // that the good part of a mod is not written either.
        const QByteArray good = "\"english\": {\"Text5\": {\"text\": \"Allsvenskan\"}}";
        QTest::newRow("unknown screen") << good + ", \"welsh\": {}"
                                        << "texts.welsh: unknown screen";
        QTest::newRow("unknown box") << good + ", \"credits\": {\"Text9\": {\"text\": \"x\"}}"
                                     << "texts.credits.Text9: unknown box";
        QTest::newRow("too long")
            << good + ", \"gameinfo\": {\"Text2\": {\"text\": \"12345\"}}"
            << "texts.gameinfo.Text2: the text \"12345\" is longer than the field's 4 bytes";
        QTest::newRow("line break counts two")
            << good + ", \"startpics\": {\"Text1\": {\"text\": \"a\\nb\"}}"
            << "texts.startpics.Text1: the text holds U+000a";
        QTest::newRow("outside the code page")
            << good + ", \"fanclub\": {\"Text1\": {\"text\": \"\u03a9mega\"}}"
            << "texts.fanclub.Text1: the text \"Ωmega\" holds \"Ω\", which the game cannot store";
        // The doubled backslash leaves a JSON escape in the file, so the zero character appears
        // when the mod is parsed and not in the JSON text itself.
        QTest::newRow("zero byte") << good + ", \"fanclub\": {\"Text1\": {\"text\": \"a\\u0000\"}}"
                                   << "texts.fanclub.Text1: the text holds U+0000";
        QTest::newRow("text not a string") << good + ", \"fanclub\": {\"Text1\": {\"text\": 5}}"
                                           << "texts.fanclub.Text1.text";
        QTest::newRow("unknown entry key")
            << good + ", \"fanclub\": {\"Text1\": {\"text\": \"a\", \"txt\": \"b\"}}"
            << "texts.fanclub.Text1.txt: unknown key";
        // The two boxes share their bytes, and with different texts whichever is written last
        // would win; the mod is refused instead of choosing one.
        QTest::newRow("same bytes, two texts")
            << good +
                   ", \"scottish\": {\"Text5\": {\"text\": \"Moves\"}}, "
                   "\"english\": {\"Text4\": {\"text\": \"Transfers\"}}"
            << "are the same bytes of the game file";
        // From here on some rows begin with a closing brace: it ends the "texts" object early and
        // opens another key beside it, and the braces added by the test function close that one.
        QTest::newRow("bad injury state")
            << good +
                   "}, \"injuries\": {\"1\": {\"state\": \"removed\"}, \"3\": {\"state\": "
                   "\"healed\"}"
            << "injuries.3.state: \"healed\" is not a state";
        QTest::newRow("unknown injury slot")
            << good + "}, \"injuries\": {\"21\": {\"state\": \"removed\"}"
            << "injuries.21: unknown injury slot";
        // The empty "injuries" object is there to give the closing brace from the test function
        // something to close, which keeps the JSON valid.
        QTest::newRow("bad wage limit") << good + "}, \"wageLimit\": \"75k\", \"injuries\": {"
                                        << "wageLimit: must be";
        QTest::newRow("unknown top-level key") << good + "}, \"teams\": {"
                                               << "teams: unknown key";
        // Two of these braces close the mod and the third is one too many, so parsing fails before
        // any entry is looked at.
        QTest::newRow("not JSON") << good + "}}}"
                                  << "not valid JSON";
    }
    void badModChangesNothing() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, named);
        GameFixture fixture;
        const QString modPath = fixture.folder() + "/mod.json";
        // The entry is set into the "texts" object of a version 1 mod, a different layout from the
        // list of changes that export writes as version 2.
        writeFile(modPath,
                  "{\"format\": \"korvane-mod\", \"version\": 1, \"texts\": {" + entry + "}}");
        // A dry run has to refuse the mod just as the real import does, with the same status and
        // messages. Both runs use the same file, which the first must have left unchanged.
        for (const QStringList& extra : {QStringList(), QStringList{"--dry-run"}}) {
            const CliRun run = runCli(QStringList{"import", fixture.path(), modPath} + extra);
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(named), qPrintable(run.err));
            QVERIFY2(run.err.contains("nothing was written"), qPrintable(run.err));
            // The refusal goes to the error output alone; no list of changes is printed for a mod
            // that is not applied.
            QCOMPARE(run.out, QString());
            COMPARE_FILE(fixture.current(), fixture.original());
        }
    }

    // A dry run prints the changes and writes nothing, for every command that writes.
    void dryRunWritesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("change");
        // The spaces before the closing quote belong to the message: the new text is shown filled
        // up to the field's 16 bytes.
        QTest::newRow("set") << QStringList{"set", "GAME", "english.Text5=Allsvenskan", "--dry-run"}
                             << "English leagues / Premier league: 'Premier League' to "
                                "'Allsvenskan     '";
        QTest::newRow("injuries") << QStringList{"injuries", "GAME", "remove", "3", "--dry-run"}
                                  << "Injuries / slot 3 (Jory Pellingham): removed";
        QTest::newRow("wages") << QStringList{"wages", "GAME", "100k", "--dry-run"}
                               << "Wage limit: 50K to 100K";
    }
    void dryRunWritesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, change);
        GameFixture fixture;
        // The path is not known until the fixture exists, so each row keeps GAME as its second
        // argument, at index 1.
        arguments.replace(1, fixture.path());
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        // The line break is part of the search, so the line must end right after the change.
        QVERIFY2(run.out.contains(change + "\n"), qPrintable(run.out));
        QVERIFY(run.out.contains("Dry run: nothing was written"));
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // The patch commands write exactly the screens' bytes: the slot's 0x00 or letter, the
    // reference value at the five wage places. A limit already set is told and not written.
    void injuriesAndWages_data() {
        QTest::addColumn<QStringList>("arguments");
        // Each write is a position, counted from one, and the bytes expected there. An empty list
        // means that the file must stay as it was.
        QTest::addColumn<QList<QPair<qint64, QByteArray>>>("writes");
        QTest::addColumn<QString>("said");
        using Writes = QList<QPair<qint64, QByteArray>>;
        QTest::newRow("remove one") << QStringList{"injuries", "GAME", "remove", "9"}
                                    << Writes{{0x1453E9, QByteArray(1, '\0')}}
                                    << "Orrin Fetherstones' injury has been removed";
        // The fixture starts with its injuries in place, so restoring them all finds nothing to
        // do.
        QTest::newRow("restore all")
            << QStringList{"injuries", "GAME", "restore", "all"} << Writes{} << "No changes";
        // The low byte comes first: 0xA8 and 0x61 make 0x61A8, which is 25000.
        const QByteArray value25k("\xA8\x61", 2);
        // These positions are one higher than the offsets the fields command prints for the wage
        // limit: 0x14C0C9 here is 0x14C0C8 there.
        QTest::newRow("25k") << QStringList{"wages", "GAME", "25k"}
                             << Writes{{0x14C0C9, value25k},
                                       {0x14D79D, value25k},
                                       {0x14D7ED, value25k},
                                       {0x152CA3, value25k},
                                       {0x152F13, value25k}}
                             << "The wage limit has been set to 25K";
        // The capital K is accepted, and the fixture's limit is 50K already, so the command
        // succeeds without a write.
        QTest::newRow("50k already") << QStringList{"wages", "GAME", "50K"} << Writes{}
                                     << "Wage limit is already set to 50K!";
    }
    void injuriesAndWages() {
        QFETCH(QStringList, arguments);
        using Writes = QList<QPair<qint64, QByteArray>>;
        // The alias above is needed because QFETCH is a macro and would split the written-out type
        // at its comma.
        QFETCH(Writes, writes);
        QFETCH(QString, said);
        GameFixture fixture;
        arguments.replace(1, fixture.path());
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(said), qPrintable(run.out));
        QByteArray expected = fixture.original();
        // Starting from the original and adding each write means that a byte changed anywhere
        // else, or a write left out, makes the comparison fail.
        for (const auto& [position, bytes] : writes) {
            expected = withBytes(expected, FilePos(position), bytes);
        }
        COMPARE_FILE(fixture.current(), expected);
    }

    // A slot has one name everywhere: its number, its key as mods name it, or its button; the
    // message names it by number and key together.
    void injurySlotNames_data() {
        // Three spellings of the same slot, which must give the same message and the same write.
        QTest::addColumn<QString>("slot");
        QTest::newRow("number") << "3";
        QTest::newRow("key") << "injuries.Command6";
        QTest::newRow("button") << "Command6";
    }
    void injurySlotNames() {
        QFETCH(QString, slot);
        GameFixture fixture;
        const CliRun run = runCli({"injuries", fixture.path(), "remove", slot});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("slot 3 (injuries.Command6): Jory Pellingham's injury has been "
                                  "removed\n"),
                 qPrintable(run.out));
        // The list counts from zero, so index 2 is slot 3. The box name is checked first, to be
        // sure the position below belongs to the slot that was removed.
        const ListedField listed = listedScreen("injuries").at(2);
        QCOMPARE(listed.box, "Command6");
        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), listed.writes.at(0), QByteArray(1, '\0')));
    }

    // Removing then restoring every injury gives back the file, one opening of the file each.
    void injuriesRoundTrip() {
        GameFixture fixture;
        QCOMPARE(runCli({"injuries", fixture.path(), "remove", "all"}).status, 0);
        // Slot 20's byte is at position 0x145499 counted from one, so its index in the array is
        // 0x145498.
        QCOMPARE(fixture.current().at(0x145499 - 1), '\0');
        const CliRun restored = runCli({"injuries", fixture.path(), "restore", "all"});
        // Counts how often the word occurs in the whole output, not how many lines there are.
        QCOMPARE(restored.out.count("restored"), 21);
        // Restoring has to bring back each slot's own letter, so this fails if one slot gets
        // another's.
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // The edition check of the file selection, with its messages, comes before anything else;
    // 1 is a usage or input error, 2 a file that cannot be read or written.
    void exitStatuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // The text to find in the standard output when the status is 0, and in the error output
        // otherwise. Path words in it are replaced just as in the arguments.
        QTest::addColumn<QString>("said");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "patch apply";
        QTest::newRow("command help")
            << QStringList{"import", "--help"} << 0 << "Usage: korvane-cli import [options]";
        // An empty argument list is an error with status 1, whereas asking for help is a success.
        QTest::newRow("no command") << QStringList{} << 1 << "no command given";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 1 << "unknown command";
        QTest::newRow("command family")
            << QStringList{"patch"} << 1 << "patch needs one of: make, apply, info, changes";
        QTest::newRow("unknown option")
            << QStringList{"show", "GAME", "--colour"} << 1 << "Unknown option 'colour'";
        QTest::newRow("missing argument")
            << QStringList{"import", "GAME"} << 1 << "import: missing arguments";
        QTest::newRow("8 MB edition") << QStringList{"show", "EDITION8"} << 1
                                      << "EDITION8: The 8MB version is not complete yet!";
        QTest::newRow("other size")
            << QStringList{"set", "SHORT", "english.Text5=x"} << 1
            << "SHORT: Incorrect filesize. You need the patched version of tc 97/98";
        QTest::newRow("missing game")
            << QStringList{"export", "MISSING"} << 2 << "MISSING: the file does not exist";
        // A folder exists but has no usable size, so it counts as a file that cannot be read, with
        // status 2, and not as one of the wrong size.
        QTest::newRow("game is a folder") << QStringList{"show", "FOLDER"} << 2
                                          << "FOLDER: the size of the file could not be read";
        QTest::newRow("missing mod")
            << QStringList{"import", "GAME", "MISSING"} << 2 << "MISSING: the file does not exist";
        // What was given in the wrong place is named, with the command that takes it.
        QTest::newRow("mod as the game")
            << QStringList{"show", "MOD"} << 1
            << "MOD: Incorrect filesize. You need the patched version of tc 97/98\n"
               "korvane-cli: MOD is a Korvane mod, not a game file: 'korvane-cli import ";
        QTest::newRow("patch as the game")
            << QStringList{"set", "PATCH", "english.Text5=x"} << 1
            << "korvane-cli: PATCH is a BPS patch, not a game file: 'korvane-cli patch apply ";
        QTest::newRow("import in the wrong order")
            << QStringList{"import", "MOD", "GAME"} << 1
            << "the arguments are in the wrong order: MOD is a mod and GAME the game file; the "
               "game file comes first: 'korvane-cli import ";
        // A mod with an entry that cannot be used is a mod still, known by its format.
        QTest::newRow("import in the wrong order, an entry too long")
            << QStringList{"import", "LONGMOD", "GAME"} << 1
            << "the arguments are in the wrong order: LONGMOD is a mod and GAME the game file";
        // The text is too long to be imported, yet the file is still recognised as a mod, so the
        // hint is the same as for a usable one.
        QTest::newRow("a mod with an entry too long as the game")
            << QStringList{"show", "LONGMOD"} << 1
            << "korvane-cli: LONGMOD is a Korvane mod, not a game file: 'korvane-cli import ";
        QTest::newRow("mod check in the wrong order")
            << QStringList{"mod", "check", "MOD", "GAME"} << 1
            << "MOD is a mod and GAME the game file; the game file comes first: 'korvane-cli "
               "mod check ";
        QTest::newRow("patch apply in the wrong order")
            << QStringList{"patch", "apply", "GAME", "PATCH"} << 1
            << "the arguments are in the wrong order: GAME is the game file and PATCH a BPS "
               "patch; the patch comes first: 'korvane-cli patch apply ";
        QTest::newRow("patch changes in the wrong order")
            << QStringList{"patch", "changes", "GAME", "PATCH"} << 1
            << "GAME is the game file and PATCH a BPS patch; the patch comes first: "
               "'korvane-cli patch changes ";
        QTest::newRow("mod make --from-patch in the wrong order")
            << QStringList{"mod", "make", "--from-patch", "GAME", "PATCH"} << 1
            << "GAME is the game file and PATCH a BPS patch; the patch comes first: "
               "'korvane-cli mod make --from-patch ";
        // The arguments are in the right order here; the patch does not fit because it was made
        // from a file that differs from the fixture in one byte.
        QTest::newRow("patch for another copy")
            << QStringList{"patch", "apply", "PATCH", "GAME"} << 1
            << "korvane-cli: if GAME was changed since its original was kept, 'korvane-cli "
               "original GAME' shows what changed and 'korvane-cli restore GAME' puts the "
               "original back";
        // FOLDER is made empty below, so neither index file can be found in it.
        QTest::newRow("no saved-game index")
            << QStringList{"savegames", "list", "--dir", "FOLDER"} << 2
            << "FOLDER holds neither Gamess16.idx nor Gamess8.idx";
        QTest::newRow("unknown box")
            << QStringList{"set", "GAME", "english.Text99=x"} << 1 << "english.Text99: unknown box";
        // Slots are numbered from 1, so 0 is refused instead of being taken as the first entry.
        QTest::newRow("bad slot") << QStringList{"injuries", "GAME", "remove", "0"} << 1
                                  << "'0' is not a slot";
        QTest::newRow("a slot's undo button")
            << QStringList{"injuries", "GAME", "remove", "Command8"} << 1
            << "'Command8' is not a slot";
        QTest::newRow("unknown screen in the table")
            << QStringList{"show", "GAME", "welsh", "--all"} << 1 << "unknown screen 'welsh'";
        QTest::newRow("bad limit")
            << QStringList{"wages", "GAME", "75k"} << 1 << "'75k' is not a limit";
        QTest::newRow("export to a folder")
            << QStringList{"export", "GAME", "-o", "FOLDER"} << 2 << "FOLDER: ";
    }
    void exitStatuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        GameFixture fixture;
        const QString folder = fixture.folder();
        // Nothing but the letter x at the 8 MB edition's length: the edition is told by the size,
        // before the contents matter.
        writeFile(folder + "/edition8.exe", QByteArray(1'419'421, 'x'));
        writeFile(folder + "/short.exe", fixture.original().left(1000));
        QDir(folder).mkdir("folder");
        writeFile(folder + "/swedish.json",
                  R"({"format": "korvane-mod", "version": 2, "changes": [)"
                  R"({"field": "english.Text5", "new": "Allsvenskan"}]})");
        writeFile(
            folder + "/toolong.json",
            R"({"format": "korvane-mod", "version": 2, "changes": [)"
            R"({"field": "english.Text5", "new": "A league name far too long for its box"}]})");
        // A patch made for another copy than the fixture.
        QByteArray other = fixture.original();
        // One byte differs from the fixture, which makes this a copy the fixture does not match.
        other[0x100] = char(other[0x100] + 1);
        QByteArray otherChanged = other;
        // A second difference, at another place, gives the patch something to change. The patch
        // leads from other to otherChanged, and the fixture is neither.
        otherChanged[0x200] = char(otherChanged[0x200] + 1);
        writeFile(folder + "/other.bps", Bps::make(other, otherChanged));
        const QMap<QString, QString> paths = {{"GAME", fixture.path()},
                                              {"EDITION8", folder + "/edition8.exe"},
                                              {"SHORT", folder + "/short.exe"},
                                              {"MISSING", folder + "/missing.exe"},
                                              {"FOLDER", folder + "/folder"},
                                              {"MOD", folder + "/swedish.json"},
                                              {"LONGMOD", folder + "/toolong.json"},
                                              {"PATCH", folder + "/other.bps"}};
        // An argument is replaced when the whole of it is one of the words; anything else, such as
        // a command or "english.Text5=x", is its own default and stays.
        for (QString& argument : arguments) {
            argument = paths.value(argument, argument);
        }
        // The map is walked in the order of its keys, so LONGMOD is replaced before MOD is looked
        // for. The other way round, the MOD inside LONGMOD would be replaced and the expected text
        // spoilt.
        for (auto path = paths.begin(); path != paths.end(); ++path) {
            said.replace(path.key(), path.value());
        }
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, status);
        // On failure both outputs are shown, so a message that went to the wrong one is easy to
        // spot.
        QVERIFY2((status == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        // None of the rows may change the game file, not even those that name a writing command.
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A blank "Country:" field is still written, with the screens' warning.
    void blankCountryIsWarnedAbout() {
        GameFixture fixture;
        // The warning goes to the error output while the status stays 0: a blank country does not
        // stop the write.
        const CliRun run = runCli({"set", fixture.path(), "italian.Text10=     "});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(
                     "italian.Text10: You did not enter a country.  This will cause the game to "
                     "crash!"),
                 qPrintable(run.err));
        // The five spaces are really stored; the expected file differs from the original in these
        // bytes alone.
        COMPARE_FILE(fixture.current(), withBytes(fixture.original(), FilePos(0x1440DD), "     "));
    }

    // Made, described, listed and applied: the patched file is the changed file, and a second
    // application, a file the patch was not made for and a damaged patch change nothing.
    void patchRoundTrip_data() {
        QTest::addColumn<QString>("name");
        // The rows differ in the file name alone, so its ending is what makes the tool write one
        // format or the other.
        QTest::newRow("bps") << "mod.bps";
        QTest::newRow("ips") << "mod.ips";
    }
    void patchRoundTrip() {
        QFETCH(QString, name);
        GameFixture original;
        // Changed with the tool's own commands, so the patch has a text and the five wage places
        // to carry.
        GameFixture changed;
        QCOMPARE(runCli({"set", changed.path(), "english.Text5=Allsvenskan"}).status, 0);
        QCOMPARE(runCli({"wages", changed.path(), "25k"}).status, 0);
        const QString patch = original.folder() + "/" + name;
        const CliRun made = runCli({"patch", "make", original.path(), changed.path(), "-o", patch});
        QCOMPARE(made.status, 0);
        QVERIFY2(made.out.contains("Wage limit: 50K to 25K\n"), qPrintable(made.out));

        const CliRun info = runCli({"patch", "info", patch});
        QCOMPARE(info.status, 0);
        QVERIFY(info.out.contains(name.endsWith("bps") ? "Format: BPS" : "Format: IPS"));
        const CliRun listed = runCli({"patch", "changes", patch, original.path()});
        // Making a patch prints the changes and then a line that begins with "Wrote". Listing the
        // patch must give the same text up to that line.
        QCOMPARE(listed.out, QString(made.out.left(made.out.lastIndexOf("Wrote"))));
        COMPARE_FILE(original.current(), original.original());

        // A dry run has to accept the patch and still leave the file alone; the real application
        // follows on the same file.
        const CliRun dry = runCli({"patch", "apply", patch, original.path(), "--dry-run"});
        QCOMPARE(dry.status, 0);
        COMPARE_FILE(original.current(), original.original());
        QCOMPARE(runCli({"patch", "apply", patch, original.path()}).status, 0);
        COMPARE_FILE(original.current(), changed.current());

        // The file now equals the patch's result, and that is told apart from a file the patch
        // does not fit.
        const CliRun again = runCli({"patch", "apply", patch, original.path()});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains("This file already has the changes of this patch."),
                 qPrintable(again.err));
        COMPARE_FILE(original.current(), changed.current());

        QByteArray damaged = readFile(patch);
        // Flipping bits with XOR always gives a different byte, whatever the middle of the patch
        // holds.
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
        // BPS ends in checksums that reveal the flipped byte. IPS has none, so its last three
        // bytes, the EOF marker, are cut off as well; for BPS nothing is cut.
        damaged.chop(name.endsWith("ips") ? 3 : 0);
        writeFile(patch, damaged);
        // A fresh copy is needed because the other two files already hold the changes, which would
        // be a reason of its own to refuse the patch.
        GameFixture untouched;
        const CliRun refused = runCli({"patch", "apply", patch, untouched.path()});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("The patch file is damaged"), qPrintable(refused.err));
        COMPARE_FILE(untouched.current(), untouched.original());
    }

    void patchOfIdenticalFilesIsRefused() {
        GameFixture fixture;
        const QString patch = fixture.folder() + "/same.bps";
        const CliRun run = runCli({"patch", "make", fixture.path(), fixture.path(), "-o", patch});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("there is nothing to patch"));
        // The refusal comes before the output is made, so no empty patch is left behind.
        QVERIFY(!QFile::exists(patch));
    }

    // A patch that would leave a file of another length is refused: the screens write at the
    // 16 MB edition's positions.
    void patchThatChangesTheLengthIsRefused() {
        GameFixture fixture;
        const QString patch = fixture.folder() + "/longer.ips";
        // A single IPS record: three bytes of offset, 0x1578A1 or 1407137, two of length, 1, and
        // the byte x. Writing there makes a file of 1407138 bytes. The size 14 is given because
        // the data holds a zero byte, where a plain C string would end.
        writeFile(patch, QByteArray("PATCH\x15\x78\xA1\x00\x01xEOF", 14));
        const CliRun run = runCli({"patch", "apply", patch, fixture.path()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("The patch would make a file of 1407138 bytes"),
                 qPrintable(run.err));
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // The saved game renamer's rules: the name, then zero bytes to 20; a missing index file is
    // created, but only beside a game file; a file named in another letter case is the one read
    // and written. Each command names the folder it reads or writes.
    void savedGames() {
        QTemporaryDir folder;
        // Filled with a letter instead of zeros, so that a write outside the name field would
        // show. The name in capitals checks that the file is found in any letter case.
        writeFile(folder.filePath("GAMESS8.IDX"), QByteArray(500, 'q'));
        const CliRun renamed =
            runCli({"savegames", "rename", "--dir", folder.path(), "8", "2", "Derby day"});
        QCOMPARE(renamed.status, 0);
        QCOMPARE(renamed.out, "Saved game 2 of the 8 MB edition is now \"Derby day\", in " +
                                  folder.path() + ".\n");
        // The names lie 80 bytes apart, so game 2 begins at offset 80, position 0x51 counted from
        // one. The nine letters are followed by eleven zero bytes, and the rest of the file keeps
        // its q.
        COMPARE_FILE(readFile(folder.filePath("GAMESS8.IDX")),
                     withBytes(QByteArray(500, 'q'), FilePos(0x51),
                               QByteArray("Derby day").leftJustified(20, '\0')));
        // Without --dir the working folder is used. There is no index for the 16 MB edition yet
        // and no game file beside it, so the command must not create one.
        const CliRun nowhere = runCli({"savegames", "rename", "16", "7", "Cup run"}, folder.path());
        QCOMPARE(nowhere.status, 2);
        QVERIFY2(nowhere.err.contains(folder.filePath("gamess16.idx") +
                                      ": the file does not exist, and it is not made in a folder "
                                      "that holds no game file"),
                 qPrintable(nowhere.err));
        // The index written at the start is still the one file here, so the refused command left
        // nothing behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"GAMESS8.IDX"}));
        writeFile(folder.filePath("tc2e.exe"), GameFixture::edition16Bytes());
        QCOMPARE(runCli({"savegames", "rename", "16", "7", "Cup run"}, folder.path()).status, 0);
        // Game 7 begins at offset 6 * 80 = 0x1E0 and its name takes 20 bytes, so the new file ends
        // at 500, right behind that field.
        QCOMPARE(readFile(folder.filePath("gamess16.idx")).size(), 0x1E0 + 20);

        const CliRun listed = runCli({"savegames", "list"}, folder.path());
        QCOMPARE(listed.status, 0);
        // Game 3 of the 8 MB index was not renamed and shows twenty letters q, the width of the
        // name field and not the whole stretch up to the next game.
        QVERIFY2(listed.out.startsWith("Saved games in " + folder.path() + ":\n16\t1\t\n") &&
                     listed.out.contains("16\t7\tCup run\n") && listed.out.contains("16\t1\t\n") &&
                     listed.out.contains("8\t2\tDerby day\n") &&
                     listed.out.contains("8\t3\tqqqqqqqqqqqqqqqqqqqq\n"),
                 qPrintable(listed.out));

        // This name has 21 characters, one more than the field holds, and is refused instead of
        // being cut.
        const CliRun tooLong = runCli(
            {"savegames", "rename", "--dir", folder.path(), "16", "1", "A name of twenty-one!"});
        QCOMPARE(tooLong.status, 1);
        QVERIFY(tooLong.err.contains("longer than the field's 20 bytes"));
    }

    void fieldsListsEveryField() {
        const CliRun run = runCli({"fields"});
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // The columns are screen, label, box, width, the offset read and the offsets written. This
        // field is read at one place and written at two, so the last two columns differ.
        QVERIFY(lines.contains("english\tNationality\tText1\t7\t0x1452F8\t0x1452F8,0x1424C4"));
        QVERIFY(lines.contains("credits\tQuit message\tText3\t179\t0x1411DE\t0x1411DE"));
        QVERIFY(
            lines.contains("injuries\tslot 20 (Bram Oakhurst)\tCommand40\t1\t0x145498\t"
                           "0x145498"));
        // The wage limit has no box of its own, hence the dash. It is read at the first of its
        // five places and written at all of them.
        QVERIFY(lines.contains(
            "wages\tWage limit\t-\t2\t0x14C0C8\t0x14C0C8,0x14D79C,0x14D7EC,0x152CA2,0x152F12"));
    }

    // The listing, as text and as JSON, against the one written out by hand from the field
    // tables the screens were designed from: every line, in order.
    void fieldsMatchesTheHandWrittenListing_data() {
        QTest::addColumn<bool>("json");
        QTest::newRow("text") << false;
        QTest::newRow("json") << true;
    }
    void fieldsMatchesTheHandWrittenListing() {
        QFETCH(bool, json);
        const CliRun run = runCli(json ? QStringList{"fields", "--json"} : QStringList{"fields"});
        QCOMPARE(run.status, 0);
        QStringList lines;
        if (json) {
            // Each JSON object is turned back into the line that the text form prints, so both
            // forms are held against one and the same listing.
            for (const auto& value : QJsonDocument::fromJson(run.out.toUtf8()).array()) {
                const QJsonObject field = value.toObject();
                QStringList writes;
                for (const auto& write : field["writes"].toArray()) {
                    writes.append(write.toString());
                }
                // An empty list of writes becomes the dash that the text form uses for a field
                // that is read and not written.
                lines.append(
                    QStringList{field["screen"].toString(), field["label"].toString(),
                                field["box"].toString(), QString::number(field["width"].toInt()),
                                field["read"].toString(), writes.isEmpty() ? "-" : writes.join(',')}
                        .join('\t'));
            }
        } else {
            lines = run.out.split('\n', Qt::SkipEmptyParts);
        }
        const QStringList expected = fieldListingLines();
        // Running to the longer of the two lists makes a missing or an extra line fail as well;
        // value() gives an empty string past the end, where at() would not be allowed.
        for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i) {
            // The two texts are put in by one call, so a percent sign in the first cannot be taken
            // for the place of the second.
            QVERIFY2(lines.value(i) == expected.value(i),
                     qPrintable(QStringLiteral("line %1 of fields.tsv: listed '%2', written '%3'")
                                    .arg(i + 1)
                                    .arg(lines.value(i), expected.value(i))));
        }
    }

    // show --all against the hand-written listing: every field in order with its key,
    // positions and width; a changed text with its room left and the step that set it, a saved
    // game's name from the index file beside the game, and no source where the original holds.
    // Without --source only the fields' own bytes are read, with it the whole file: both give
    // the same values.
    void showAllListsEveryField_data() {
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("sources");
        QTest::addColumn<bool>("header");
        // Whether the output begins with a line of column names. JSON has none, so its row says
        // false although no option asks for that.
        QTest::newRow("text") << false << false << true;
        QTest::newRow("text, no header") << false << false << false;
        QTest::newRow("text, sources") << false << true << true;
        QTest::newRow("json, sources") << true << true << false;
    }
    void showAllListsEveryField() {
        QFETCH(bool, json);
        QFETCH(bool, sources);
        QFETCH(bool, header);
        GameFixture fixture;
        // Saved games 1 and 7: the first and the last name field of the index.
        writeFile(fixture.folder() + "/Gamess16.idx",
                  withBytes(QByteArray("Cup run").leftJustified(0x1E0, '\0'), FilePos(0x1E1),
                            QByteArray("Derby day").leftJustified(20, '\0')));
        // The single change made to the game file, which makes it step 1 in the source column
        // checked below.
        QCOMPARE(runCli({"set", fixture.path(), "english.Text5=Allsvenskan"}).status, 0);
        QStringList arguments{"show", fixture.path(), "--all"};
        if (sources) {
            arguments.append("--source");
        }
        if (json) {
            arguments.append("--json");
        } else if (!header) {
            arguments.append("--no-header");
        }
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // The header is taken off here, so that the lines left are one per field in each of the
        // cases.
        if (header) {
            QCOMPARE(lines.takeFirst(),
                     QString("screen\tkey\tlabel\tpositions\twidth\troom left\tvalue") +
                         (sources ? "\tsource" : ""));
        }
        // Each row as its columns: screen, key, label, offsets, width, room left, value, and the
        // number of the step that set it.
        QList<QStringList> rows;
        if (json) {
            for (const auto& value : QJsonDocument::fromJson(run.out.toUtf8()).array()) {
                const QJsonObject row = value.toObject();
                QStringList offsets;
                for (const auto& offset : row["offsets"].toArray()) {
                    offsets.append(offset.toString());
                }
                // Null marks a field for which room left means nothing, such as an injury slot; it
                // is kept apart from 0, which means a full field.
                const QJsonValue room = row["roomLeft"];
                const QJsonValue source = row["source"];
                // A key, like the room left, is null where the table shows "-".
                rows.append(
                    {row["screen"].toString(), row["key"].toString("-"), row["label"].toString(),
                     offsets.join(", "), QString::number(row["width"].toInt()),
                     room.isNull() ? "-" : QString::number(room.toInt()), row["value"].toString(),
                     source.isUndefined() ? "-" : QString::number(source["step"].toInt())});
            }
        } else {
            for (const QString& line : lines) {
                QStringList columns = line.split('\t');
                // Rows without the source column get a dash as their eighth, so the checks below
                // can treat each form of the output alike.
                if (!sources && columns.size() == 7) {
                    columns.append("-");
                } else if (columns.size() == 8 && columns[7].startsWith("set by step ")) {
                    // Splits at the spaces and keeps the part at index 3, the number: "set by step
                    // 1 (" and what follows becomes "1".
                    columns[7] = columns[7].section(' ', 3, 3);
                }
                rows.append(columns);
            }
        }
        const QStringList listing = fieldListingLines();
        QCOMPARE(rows.size(), listing.size());
        for (qsizetype i = 0; i < listing.size(); ++i) {
            const QStringList listed = listing.at(i).split('\t');
            // The listing holds no keys, so they are worked out here: screen and box as a rule,
            // "wageLimit" for the limit itself, and a dash for the other wage lines, which cannot
            // be set.
            const QString key = listed[0] != "wages"        ? listed[0] + "." + listed[2]
                                : listed[1] == "Wage limit" ? "wageLimit"
                                                            : "-";
            // A field that is not written shows the place it is read from. Otherwise the places
            // are joined with a comma and a space here, where the listing has the comma alone.
            const QString offsets =
                listed[5] == "-" ? listed[4] : QString(listed[5]).replace(",", ", ");
            QCOMPARE(rows.at(i).mid(0, 5),
                     QStringList({listed[0], key, listed[1], offsets, listed[3]}));
            // The lookup below hands out the columns from the sixth on, so each row must really
            // have its eight.
            QCOMPARE(rows.at(i).size(), 8);
        }
        // Gives room left, value and step of the first row with this key, or an empty list when
        // there is none, which then fails the comparison.
        const auto row = [&](const QString& key) {
            const auto found = std::ranges::find_if(
                rows, [&](const QStringList& columns) { return columns.at(1) == key; });
            return found == rows.end() ? QStringList() : found->mid(5);
        };
        // 11 of the 16 bytes are used, which leaves 5. The step is known when sources were asked
        // for and is a dash otherwise.
        QCOMPARE(row("english.Text5"), QStringList({"5", "Allsvenskan", sources ? "1" : "-"}));
        // "English" fills its 7 bytes exactly, so the room left is 0; its bytes are still the
        // original's, so no step is named even when sources are shown.
        QCOMPARE(row("english.Text1"), QStringList({"0", "English", "-"}));
        // A line break takes two bytes, and the row stays one line.
        QCOMPARE(row("credits.Text1").first(), "7");
        QCOMPARE(row("injuries.Command6"), QStringList({"-", "injured", "-"}));
        QCOMPARE(row("wageLimit"), QStringList({"-", "50k", "-"}));
        // These rows come from the index file and not from the game: 20 bytes less the 7 of "Cup
        // run" leave 13, and less the 9 of "Derby day" 11.
        QCOMPARE(row("SaveGame.Text1"), QStringList({"13", "Cup run", "-"}));
        QCOMPARE(row("SaveGame.Text8"), QStringList({"11", "Derby day", "-"}));
        // A name that is not set is listed all the same, empty and with its full 20 bytes left.
        QCOMPARE(row("SaveGame.Text9"), QStringList({"20", "", "-"}));
    }

    // show of the screens whose fields are no texts: each slot's state by its number and key,
    // the wage limit and its reference values; the step that set a value beneath it.
    void showValueScreens_data() {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QStringList>("arguments");
        // One run of text that must appear whole, so the order of the lines and their indents are
        // checked along with the values.
        QTest::addColumn<QString>("said");
        QTest::newRow("injuries") << QStringList{"injuries", "GAME", "remove", "3"}
                                  << QStringList{"show", "GAME", "injuries"}
                                  << "Injuries (injuries)\n"
                                     "  slot 1 (injuries.Command3), Alden Marrowby: injured\n"
                                     "  slot 2 (injuries.Command4), Anselm Crowthwaite: injured\n"
                                     "  slot 3 (injuries.Command6), Jory Pellingham: removed\n";
        QTest::newRow("wages") << QStringList{"wages", "GAME", "25k"}
                               << QStringList{"show", "GAME", "wages"}
                               << "Wage Limit (wages)\n"
                                  "  Wage limit (wageLimit): 25k\n"
                                  "  25k value: 0xa861\n";
        // The 26 spaces are the length of "  Wage limit (wageLimit): ", which puts the source
        // right under the value. The search ends at the bracket, since what follows in it is not
        // fixed here.
        QTest::newRow("wages, with the source")
            << QStringList{"wages", "GAME", "25k"}
            << QStringList{"show", "GAME", "wages", "--source"}
            << "  Wage limit (wageLimit): 25k\n" + QString(26, ' ') + "set by step 1 (";
    }
    void showValueScreens() {
        QFETCH(QStringList, change);
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        GameFixture fixture;
        // replaceInStrings() changes the list in place and returns it, so GAME becomes the path
        // right inside the call.
        QCOMPARE(runCli(change.replaceInStrings("GAME", fixture.path())).status, 0);
        const CliRun run = runCli(arguments.replaceInStrings("GAME", fixture.path()));
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(said), qPrintable(run.out));
    }

    void showShowsWhatTheBoxesShow() {
        GameFixture fixture;
        const CliRun run = runCli({"show", fixture.path(), "credits"});
        QCOMPARE(run.status, 0);
        // The second line of a text is indented to stand under the first. U+2409 is the visible
        // sign for a tab, so a control character in a field cannot upset the layout.
        QVERIFY2(run.out.startsWith("Credits (credits)\n"
                                    "  Text1  DOS credits: Thanks for playing\n"
                                    "                      See you\n"
                                    "  Text2  Website address: www.touchline.example\u2409\u00e9t"
                                    "\u00e9\n"),
                 qPrintable(run.out));
        // "English" is the text of a box on another screen, so finding it would mean that more
        // than the requested screen was printed.
        QVERIFY(!run.out.contains("English"));
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
