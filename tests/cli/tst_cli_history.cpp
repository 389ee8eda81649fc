#include "cli_runner.h"
#include "history/game_history.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// The Premier league and Division One boxes of the English screen, as the field listing counts
// positions (from 1).
constexpr FilePos kPremierLeague(0x1401B5);
constexpr FilePos kDivisionOne(0x1401C6);

// Five changes of five fields, one for each "setN" of an action list.
const QStringList kAssignments{
    "english.Text5=Allsvenskan", "english.Text7=Superettan", "english.Text9=Division 1",
    "gameinfo.Text1=Trainer 98", "italian.Text5=Serie B",
};

QStringList withGame(QStringList arguments, const GameFixture& game) {
    arguments.replaceInStrings(QStringLiteral("GAME"), game.path());
    return arguments;
}

// What the tool's history of the game holds, as --json gives it.
QJsonObject historyOf(const GameFixture& game) {
    const CliRun run = runCli({"history", game.path(), "--json"});
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

QJsonArray stepsOf(const GameFixture& game) {
    return historyOf(game).value("steps").toArray();
}

}  // namespace

// The game file's history through the tool: every change recorded with what made it, undo,
// redo and going back compared whole with the bytes expected, changes made outside Korvane, a
// game file gone, a damaged history, and where each value came from.
class TestCliHistory : public QObject {
    Q_OBJECT
private slots:
    // Each command that changes the game records one step: the command line as typed, and its
    // change list with the mod or patch each value came from.
    void everyChangeRecordsOneStep_data() {
        QTest::addColumn<QStringList>("arguments");  // GAME: the game, MOD: a mod, PATCH: a patch
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("source");
        const QString premier =
            "English leagues / Premier league: 'Premier League' to "
            "'Allsvenskan     '";
        QTest::newRow("set") << QStringList{"set", "GAME", "english.Text5=Allsvenskan"}
                             << "korvane-cli set GAME english.Text5=Allsvenskan" << premier << "";
        QTest::newRow("set, quoted as typed")
            << QStringList{"set", "GAME", "english.Text5=Premier's Cup"}
            << "korvane-cli set GAME 'english.Text5=Premier'\\''s Cup'"
            << "English leagues / Premier league: 'Premier League' to 'Premier's Cup   '"
            << "";
        QTest::newRow("import") << QStringList{"import", "GAME", "MOD"}
                                << "korvane-cli import GAME MOD" << premier << "Swedish league";
        QTest::newRow("patch apply")
            << QStringList{"patch", "apply", "PATCH", "GAME"}
            << "korvane-cli patch apply PATCH GAME" << premier << "swedish.bps";
        QTest::newRow("injuries") << QStringList{"injuries", "GAME", "remove", "3"}
                                  << "korvane-cli injuries GAME remove 3"
                                  << "Injuries / slot 3 (Jory Pellingham): removed"
                                  << "";
        QTest::newRow("wages") << QStringList{"wages", "GAME", "25k"}
                               << "korvane-cli wages GAME 25k"
                               << "Wage limit: 50K to 25K"
                               << "";
    }
    void everyChangeRecordsOneStep() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, cause);
        QFETCH(QString, change);
        QFETCH(QString, source);
        GameFixture game;
        GameFixture swedish(QStringLiteral("swedish.exe"));
        QCOMPARE(runCli(withGame({"set", "GAME", "english.Text5=Allsvenskan"}, swedish)).status, 0);
        const QString mod = game.folder() + "/swedish.json";
        const QString patch = game.folder() + "/swedish.bps";
        QCOMPARE(runCli({"mod", "make", game.path(), swedish.path(), "-o", mod, "--name",
                         "Swedish league"})
                     .status,
                 0);
        QCOMPARE(runCli({"patch", "make", game.path(), swedish.path(), "-o", patch}).status, 0);
        arguments.replaceInStrings("GAME", game.path());
        arguments.replaceInStrings("MOD", mod);
        arguments.replaceInStrings("PATCH", patch);
        cause.replace("GAME", game.path()).replace("MOD", mod).replace("PATCH", patch);

        const CliRun run = runCli(arguments);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonArray steps = stepsOf(game);
        QCOMPARE(steps.size(), 1);
        const QJsonObject step = steps.first().toObject();
        QCOMPARE(step.value("number").toInt(), 1);
        QCOMPARE(step.value("kind").toString(), "change");
        QCOMPARE(step.value("cause").toString(), cause);
        const QJsonArray changes = step.value("changes").toArray();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first()["text"].toString(), change);
        QCOMPARE(changes.first()["source"]["mod"].toString(), source);
    }

    // Undo, redo and going back, each row a list of actions on a fresh game ("setN" sets the
    // Nth field of kAssignments; "#X" after an action keeps the file as it is then as X, "0"
    // being the file before the first; "!N": the action exits with N), and the state of the
    // file expected at the end, compared whole.
    void undoRedoAndBack_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("undo of one step") << QStringList{"set1", "undo"} << "0";
        QTest::newRow("undo of five steps") << QStringList{"set1", "set2", "set3", "set4", "set5",
                                                           "undo", "undo", "undo", "undo", "undo"}
                                            << "0";
        QTest::newRow("undo of three steps of five")
            << QStringList{"set1", "set2#2", "set3", "set4", "set5", "undo", "undo", "undo"} << "2";
        QTest::newRow("redo") << QStringList{"set1", "set2#2", "undo", "redo"} << "2";
        QTest::newRow("redo after two undos makes the later undone first")
            << QStringList{"set1", "set2#2", "set3", "undo", "undo", "redo"} << "2";
        QTest::newRow("two redos after two undos")
            << QStringList{"set1", "set2", "set3#3", "undo", "undo", "redo", "redo"} << "3";
        QTest::newRow("a change after an undo ends redo")
            << QStringList{"set1", "set2", "undo", "set3#3", "redo!1"} << "3";
        QTest::newRow("nothing to undo") << QStringList{"set1", "undo", "undo!1"} << "0";
        QTest::newRow("nothing to redo") << QStringList{"set1#1", "redo!1"} << "1";
        QTest::newRow("back to a step")
            << QStringList{"set1", "set2#2", "set3", "set4", "undo --to 2"} << "2";
        QTest::newRow("undo takes back a going back")
            << QStringList{"set1", "set2", "set3#3", "undo --to 1", "undo"} << "3";
        QTest::newRow("back to the original")
            << QStringList{"set1", "set2", "set3", "undo --to original"} << "0";
        QTest::newRow("back to a step that is not there")
            << QStringList{"set1#1", "undo --to 7!1"} << "1";
        QTest::newRow("dry run") << QStringList{"set1#1", "undo --dry-run"} << "1";
    }
    void undoRedoAndBack() {
        QFETCH(QStringList, actions);
        QFETCH(QString, expected);
        GameFixture game;
        QHash<QString, QByteArray> states{{"0", game.original()}};
        for (QString action : actions) {
            int status = 0;
            if (const qsizetype bang = action.indexOf('!'); bang >= 0) {
                status = action.mid(bang + 1).toInt();
                action.truncate(bang);
            }
            QString keep;
            if (const qsizetype hash = action.indexOf('#'); hash >= 0) {
                keep = action.mid(hash + 1);
                action.truncate(hash);
            }
            QStringList arguments = action.split(' ');
            if (action.startsWith("set")) {
                arguments = {"set", kAssignments.at(action.mid(3).toInt() - 1)};
            }
            arguments.insert(1, game.path());
            const CliRun run = runCli(arguments);
            QVERIFY2(run.status == status,
                     qPrintable(action + ": " + QString::number(run.status) + " " + run.err));
            if (!keep.isEmpty()) {
                states.insert(keep, game.current());
            }
        }
        QVERIFY(states.contains(expected));
        COMPARE_FILE(game.current(), states.value(expected));
    }

    // Undo and redo tell what they change; the history lists them as steps, newest first,
    // with what undo took back marked.
    void historyListsUndoAndRedo() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        QCOMPARE(runCli({"wages", game.path(), "25k"}).status, 0);
        const CliRun undone = runCli({"undo", game.path()});
        QCOMPARE(undone.status, 0);
        QCOMPARE(undone.out,
                 "Wage limit: 25K to 50K\nStep 2 was taken back in " + game.path() + ".\n");
        const CliRun listed = runCli({"history", game.path()});
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.out.contains("Step 3: ") && listed.out.contains("undo of step 2"),
                 qPrintable(listed.out));
        QVERIFY2(listed.out.contains("taken back by step 3"), qPrintable(listed.out));
        QVERIFY(listed.out.indexOf("Step 3") < listed.out.indexOf("Step 1"));
        QVERIFY2(listed.out.contains("Made by: korvane-cli undo " + game.path()),
                 qPrintable(listed.out));
        QVERIFY2(listed.err.isEmpty(), qPrintable(listed.err));

        QCOMPARE(runCli({"redo", game.path()}).status, 0);
        const QJsonObject history = historyOf(game);
        QCOMPARE(history.value("file").toString(), game.path());
        QCOMPARE(history.value("standing").toString(), "asLastLeft");
        QVERIFY(QFileInfo(history.value("original")["path"].toString()).isFile());
        QCOMPARE(history.value("original")["size"].toInteger(), game.original().size());
        const QJsonArray steps = history.value("steps").toArray();
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps.at(0)["kind"].toString(), "redo");
        QCOMPARE(steps.at(0)["takesBack"].toArray(), QJsonArray{2});
        QCOMPARE(steps.at(1)["kind"].toString(), "undo");
        QVERIFY(!steps.at(2).toObject().contains("takenBackBy"));
    }

    // A step whose change never reached the file (the file is as it was before it, as a crash
    // between recording and replacing leaves it) is marked, and undo has nothing to take back.
    void aStepThatDidNotLandIsMarked() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        writeFile(game.path(), game.original());

        const CliRun listed = runCli({"history", game.path()});
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.out.contains("Step 1: ") && listed.out.contains("did not land"),
                 qPrintable(listed.out));
        QVERIFY2(listed.err.contains("the last step (1) did not land"), qPrintable(listed.err));
        QCOMPARE(historyOf(game).value("standing").toString(), "lastNotLanded");
        const CliRun undone = runCli({"undo", game.path()});
        QCOMPARE(undone.status, 1);
        QVERIFY2(undone.err.contains("nothing to undo"), qPrintable(undone.err));
        COMPARE_FILE(game.current(), game.original());
    }

    // A place changed outside Korvane since the step undo would take back is named, and nothing
    // is written; --force writes the step's values there. A change elsewhere stays as it is.
    void undoWhereTheFileWasChangedOutside_data() {
        QTest::addColumn<qint64>("at");  // as FilePos counts
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the field undo takes back")
            << kPremierLeague.value << QByteArray("Elitserien      ") << true;
        QTest::newRow("another field") << kDivisionOne.value << QByteArray("Superettan  ") << false;
    }
    void undoWhereTheFileWasChangedOutside() {
        QFETCH(qint64, at);
        const FilePos position(at);
        QFETCH(QByteArray, outside);
        QFETCH(bool, refused);
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QByteArray edited = withBytes(game.current(), position, outside);
        writeFile(game.path(), edited);

        const CliRun undone = runCli({"undo", game.path()});
        QVERIFY2(undone.err.contains("is not what Korvane's last step (1) left"),
                 qPrintable(undone.err));
        if (!refused) {
            QCOMPARE(undone.status, 0);
            COMPARE_FILE(game.current(), withBytes(game.original(), position, outside));
            return;
        }
        QCOMPARE(undone.status, 1);
        QVERIFY2(undone.err.contains(
                     "English leagues / Premier league no longer holds what Korvane left there"),
                 qPrintable(undone.err));
        QVERIFY2(undone.err.contains("nothing was written"), qPrintable(undone.err));
        COMPARE_FILE(game.current(), edited);
        QCOMPARE(stepsOf(game).size(), 1);

        const CliRun forced = runCli({"undo", game.path(), "--force"});
        QCOMPARE(forced.status, 0);
        COMPARE_FILE(game.current(), game.original());
    }

    // One step that set two neighbouring fields holds one range across both; a hex edit inside
    // one of them since names that field alone.
    void undoNamesOnlyTheFieldsChangedOutside() {
        GameFixture game;
        QCOMPARE(
            runCli({"set", game.path(), "english.Text5=Allsvenskan", "english.Text7=Ettan"}).status,
            0);
        QCOMPARE(historyOf(game).value("steps").toArray().size(), 1);
        const QByteArray edited = withBytes(game.current(), FilePos(kPremierLeague.value + 2), "X");
        writeFile(game.path(), edited);

        const CliRun undone = runCli({"undo", game.path()});
        QCOMPARE(undone.status, 1);
        QVERIFY2(undone.err.contains(
                     "English leagues / Premier league no longer holds what Korvane left there"),
                 qPrintable(undone.err));
        QVERIFY2(!undone.err.contains("Division One no longer holds"), qPrintable(undone.err));
        COMPARE_FILE(game.current(), edited);
    }

    // A file name that holds "%1" or "%2" is shown as it is in what undo --to tells.
    void fileNameWithPercentSignsIsShownAsItIs() {
        GameFixture game(QStringLiteral("tc%2%1.exe"));
        for (const QString& assignment : kAssignments.mid(0, 2)) {
            QCOMPARE(runCli({"set", game.path(), assignment}).status, 0);
        }
        const CliRun back = runCli({"undo", game.path(), "--to", "1"});
        QCOMPARE(back.status, 0);
        QVERIFY2(back.out.contains(game.path() + " is back to step 1."), qPrintable(back.out));
    }

    // After going back, redo says why it has nothing to make again, and what takes it back.
    void redoAfterGoingBackSaysWhy() {
        GameFixture game;
        for (const QString& assignment : kAssignments.mid(0, 3)) {
            QCOMPARE(runCli({"set", game.path(), assignment}).status, 0);
        }
        QCOMPARE(runCli({"undo", game.path(), "--to", "1"}).status, 0);
        const CliRun redone = runCli({"redo", game.path()});
        QCOMPARE(redone.status, 1);
        QVERIFY2(redone.err.contains("there is nothing to redo: step 4 went back to step 1, a "
                                     "change of its own that ended what could be redone; undo "
                                     "takes it back"),
                 qPrintable(redone.err));
    }

    // The game file deleted: original names the kept copy, history and restore say the file is
    // not there, and restore puts the original back at that path byte for byte.
    void deletedGameFileIsRestored() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QString copy = historyOf(game).value("original")["path"].toString();
        QVERIFY(QFile::remove(game.path()));

        const CliRun original = runCli({"original", game.path()});
        QCOMPARE(original.status, 0);
        QVERIFY2(original.out.contains("Original kept in: " + copy), qPrintable(original.out));
        QVERIFY2(original.out.contains("The game file is not there"), qPrintable(original.out));
        const CliRun history = runCli({"history", game.path()});
        QCOMPARE(history.status, 0);
        QVERIFY2(history.err.contains("is not there (deleted or moved)"), qPrintable(history.err));
        QCOMPARE(runCli({"undo", game.path()}).status, 2);

        const CliRun restored = runCli({"restore", game.path()});
        QVERIFY2(restored.status == 0, qPrintable(restored.err));
        QVERIFY2(restored.err.contains("is not there"), qPrintable(restored.err));
        QVERIFY2(restored.out.contains("put back at that path"), qPrintable(restored.out));
        COMPARE_FILE(game.current(), game.original());
    }

    // A damaged store stops every change with the damaged file named and what to do, status
    // 2, nothing written; history --repair keeps the damaged files aside and starts afresh, and
    // --forget drops the new one.
    void damagedHistoryStopsChangesUntilRepaired() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QByteArray changed = game.current();
        const QString folder = historyOf(game).value("folder").toString();
        const QString database = folder + "/history.sqlite";
        QVERIFY(QFile::exists(database));
        writeFile(database, "damaged");

        for (const QStringList& arguments :
             {QStringList{"set", game.path(), "english.Text7=Superettan"},
              QStringList{"undo", game.path()}, QStringList{"wages", game.path(), "25k"}}) {
            const CliRun stopped = runCli(arguments);
            QCOMPARE(stopped.status, 2);
            QVERIFY2(stopped.err.contains(database) && stopped.err.contains("--repair"),
                     qPrintable(stopped.err));
            COMPARE_FILE(game.current(), changed);
        }

        const CliRun repaired = runCli({"history", game.path(), "--repair"});
        QVERIFY2(repaired.status == 0, qPrintable(repaired.err));
        QVERIFY2(repaired.out.contains("The damaged files are kept in " + folder + ".damaged-"),
                 qPrintable(repaired.out));
        // The note beside the copy vouches for it: the new history starts from it.
        QVERIFY2(repaired.out.contains("is sound (its size and checksum as recorded) and is kept"),
                 qPrintable(repaired.out));
        QCOMPARE(runCli({"set", game.path(), "english.Text7=Superettan"}).status, 0);
        const QJsonArray steps = stepsOf(game);
        QCOMPARE(steps.size(), 1);
        QCOMPARE(runCli({"undo", game.path()}).status, 0);
        COMPARE_FILE(game.current(), changed);

        QCOMPARE(runCli({"history", game.path(), "--forget"}).status, 0);
        QVERIFY(!QFileInfo::exists(folder));
        const CliRun none = runCli({"history", game.path()});
        QCOMPARE(none.status, 1);
        QVERIFY2(none.err.contains("Korvane keeps no history of this file"), qPrintable(none.err));
    }

    // A damaged history does not hide a sound kept original: original shows it and restore
    // puts it back, each saying the history is damaged and the original sound; nothing of the
    // store is written. A copy that cannot be vouched for is never put back.
    void damagedHistoryStillReachesASoundOriginal_data() {
        QTest::addColumn<bool>("copySound");
        QTest::newRow("copy sound") << true;
        QTest::newRow("copy damaged too") << false;
    }
    void damagedHistoryStillReachesASoundOriginal() {
        QFETCH(bool, copySound);
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QByteArray changed = game.current();
        const QJsonObject history = historyOf(game);
        const QString folder = history.value("folder").toString();
        const QString copy = history.value("original").toObject().value("path").toString();
        writeFile(folder + "/history.sqlite", "damaged");
        if (!copySound) {
            writeFile(copy, "MZ");
        }

        const CliRun shown = runCli({"original", game.path()});
        const CliRun restored = runCli({"restore", game.path()});
        if (!copySound) {
            for (const CliRun& run : {shown, restored}) {
                QCOMPARE(run.status, 2);
                QVERIFY2(run.err.contains("is damaged") && !run.err.contains("The kept original,"),
                         qPrintable(run.err));
            }
            COMPARE_FILE(game.current(), changed);
            return;
        }
        QVERIFY2(shown.status == 0, qPrintable(shown.err));
        QVERIFY2(shown.err.contains("is damaged") &&
                     shown.err.contains("The kept original, " + copy + ", is sound"),
                 qPrintable(shown.err));
        QVERIFY2(shown.out.contains("Premier league"), qPrintable(shown.out));
        QVERIFY2(restored.status == 0, qPrintable(restored.err));
        QVERIFY2(restored.err.contains("is sound"), qPrintable(restored.err));
        QVERIFY2(restored.out.contains("has been restored") &&
                     restored.out.contains("no step was recorded"),
                 qPrintable(restored.out));
        COMPARE_FILE(game.current(), game.original());
        COMPARE_FILE(fileBytes(folder + "/history.sqlite"), "damaged");
    }

    // history lists the newest steps and says how many earlier ones --all lists; --all lists
    // every one.
    void historyListsTheNewestStepsAndAllOnRequest() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        for (int step = 2; step <= 23; ++step) {
            const QByteArray next = withBytes(game.current(), kDivisionOne,
                                              QByteArray("Step ") + QByteArray::number(step));
            QVERIFY(GameHistory::record(game.path(), game.current(), next,
                                        StepCause::change(QStringLiteral("step %1").arg(step)))
                        .ok());
            writeFile(game.path(), next);
        }
        const CliRun newest = runCli({"history", game.path()});
        QCOMPARE(newest.status, 0);
        QVERIFY2(newest.out.contains("\nStep 23: ") && newest.out.contains("\nStep 4: ") &&
                     !newest.out.contains("\nStep 3: ") &&
                     newest.out.contains("3 earlier steps are not listed; --all lists every step."),
                 qPrintable(newest.out));
        const CliRun every = runCli({"history", game.path(), "--all"});
        QCOMPARE(every.status, 0);
        QVERIFY2(every.out.contains("\nStep 1: ") && every.out.contains("\nStep 23: ") &&
                     !every.out.contains("earlier step"),
                 qPrintable(every.out));
    }

    // A step that names a step the history does not hold (as a damaged or crafted store may):
    // undo, its dry run and redo stop with the damage told (the first crafted step that they
    // read), status 2, nothing written; history lists the step marked damaged and tells it;
    // --repair does not call the history sound.
    void stepNamingAMissingStepIsDamage() {
        GameFixture game;
        QCOMPARE(runCli({"set", game.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QByteArray next = withBytes(game.current(), kDivisionOne, "Crafted");
        for (const StepKind kind : {StepKind::Undo, StepKind::Redo}) {
            QVERIFY(GameHistory::record(game.path(), game.current(), next,
                                        {kind, "crafted", {}, {9}, -1})
                        .ok());
        }
        writeFile(game.path(), next);

        for (const QStringList& arguments :
             {QStringList{"undo", game.path()}, QStringList{"undo", game.path(), "--dry-run"},
              QStringList{"redo", game.path()}, QStringList{"undo", game.path(), "--to", "1"}}) {
            const CliRun stopped = runCli(arguments);
            QCOMPARE(stopped.status, 2);
            QVERIFY2(QRegularExpression("is damaged: step [23] takes back step 9, which the "
                                        "history does not hold")
                             .match(stopped.err)
                             .hasMatch() &&
                         stopped.err.contains("--repair"),
                     qPrintable(arguments.join(' ') + ": " + stopped.err));
            COMPARE_FILE(game.current(), next);
        }

        const CliRun listed = runCli({"history", game.path()});
        QCOMPARE(listed.status, 2);
        QVERIFY2(listed.out.contains(QRegularExpression("Step 3: [^\n]*, damaged")),
                 qPrintable(listed.out));
        QVERIFY2(listed.err.contains("step 3 takes back step 9") &&
                     listed.err.contains("step 2 takes back step 9"),
                 qPrintable(listed.err));
        const CliRun repaired = runCli({"history", game.path(), "--repair"});
        QVERIFY2(repaired.status == 0 && repaired.out.contains("is damaged"),
                 qPrintable(repaired.out + repaired.err));
    }

    // show --source names, beside each value a step set, the step and the mod it came from.
    void showNamesTheSourceOfEachValue() {
        GameFixture game;
        GameFixture swedish(QStringLiteral("swedish.exe"));
        QCOMPARE(runCli({"set", swedish.path(), "english.Text5=Allsvenskan"}).status, 0);
        const QString mod = game.folder() + "/swedish.json";
        QCOMPARE(runCli({"mod", "make", game.path(), swedish.path(), "-o", mod, "--name",
                         "Swedish league"})
                     .status,
                 0);
        QCOMPARE(runCli({"import", game.path(), mod}).status, 0);
        QCOMPARE(runCli({"set", game.path(), "english.Text7=Superettan"}).status, 0);

        const CliRun shown = runCli({"show", game.path(), "english", "--source"});
        QCOMPARE(shown.status, 0);
        const QStringList lines = shown.out.split('\n');
        const qsizetype premier =
            lines.indexOf(QRegularExpression(".*Premier league: Allsvenskan.*"));
        QVERIFY2(premier >= 0, qPrintable(shown.out));
        QVERIFY2(lines.at(premier + 1).contains("set by step 1") &&
                     lines.at(premier + 1).contains("from Swedish league"),
                 qPrintable(shown.out));
        const qsizetype division =
            lines.indexOf(QRegularExpression(".*Division One: Superettan.*"));
        QVERIFY2(lines.value(division + 1).contains("set by step 2 ("), qPrintable(shown.out));
        QVERIFY(!lines.value(division + 1).contains("from"));

        const CliRun json = runCli({"show", game.path(), "english", "--source", "--json"});
        const QJsonArray boxes =
            QJsonDocument::fromJson(json.out.toUtf8())["screens"][0]["boxes"].toArray();
        for (const QJsonValue box : boxes) {
            if (box["box"].toString() == "Text5") {
                QCOMPARE(box["source"]["mod"].toString(), "Swedish league");
                QCOMPARE(box["source"]["step"].toInt(), 1);
            } else if (box["box"].toString() != "Text7") {
                QVERIFY(!box.toObject().contains("source"));
            }
        }

        // Taken back, a value is again what the step before left; restored, the restore set it,
        // whatever the steps under the restore set.
        QCOMPARE(runCli({"undo", game.path()}).status, 0);
        const CliRun undone = runCli({"show", game.path(), "english", "--source"});
        QCOMPARE(undone.out.count("set by step"), 1);
        QVERIFY2(undone.out.contains("set by step 1 ("), qPrintable(undone.out));
        QCOMPARE(runCli({"restore", game.path()}).status, 0);
        const CliRun restored = runCli({"show", game.path(), "english", "--source"});
        QCOMPARE(restored.status, 0);
        QCOMPARE(restored.out.count("set by step"), 1);
        QVERIFY2(restored.out.contains("set by step 4 (") &&
                     restored.out.contains("korvane-cli restore " + game.path()),
                 qPrintable(restored.out));
    }
};

QTEST_GUILESS_MAIN(TestCliHistory)
#include "tst_cli_history.moc"
