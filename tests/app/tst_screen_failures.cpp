/*
 * Runs the same failure checks over the editing screens, with one data row per screen naming the
 * button to press and the report to expect. screens() maps a window name to a function that builds
 * the screen, and each row works on a fresh GameFixture with the fixture's folder as the current
 * one where the test needs it. The usual path is to load, show, type into the first box, press
 * save under a fault, then compare the message, the window and the whole file. Where the game file
 * was written in part, its history is checked too, up to an undo that restores the earlier bytes.
 */
#include "app/application.h"
#include "competitions/country_editor.h"
#include "fields/country_tables.h"
#include "gameplay/injury_remover.h"
#include "gameplay/wage_limit_screen.h"
#include "history/change_game.h"
#include "savegames/saved_game_renamer.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"
#include "widgets/field_box.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

// What every screen shares, one row per screen: a save the disk cuts short, a file that cannot
// be read, and the title, box names and captions a user sees.

namespace {

using Build = std::function<std::unique_ptr<ScreenDialog>(const QString& gameFile)>;

// Every screen that edits a file, by its window's objectName.
const std::map<QString, Build>& screens() {
    // Built once, on first use. A test looks its screen up with at(), which throws for a name that
    // has no entry.
    static const std::map<QString, Build> all = [] {
        std::map<QString, Build> built{
            {"gameinfo",
             [](const QString& path) { return std::make_unique<GameInfoScreen>(path); }},
            {"credits", [](const QString& path) { return std::make_unique<CreditsScreen>(path); }},
            {"fanclub", [](const QString& path) { return std::make_unique<FanClubScreen>(path); }},
            {"startpics",
             [](const QString& path) { return std::make_unique<StartupPicturesScreen>(path); }},
            {"wages", [](const QString& path) { return std::make_unique<WageLimitScreen>(path); }},
            {"injuries",
             [](const QString& path) {
                 // This screen takes a function that returns the path instead of the path itself,
                 // so the lambda keeps its own copy.
                 return std::make_unique<InjuryRemover>([path] { return path; });
             }},
            {"SaveGame", [](const QString&) { return std::make_unique<SavedGameRenamer>(); }},
        };
        for (const CountryScreen& country : countryScreens()) {
            // The function keeps a reference to the table's entry, not a copy, so what
            // countryScreens() returns has to outlive this static map.
            built.emplace(country.window, [&country](const QString& path) {
                return std::make_unique<CountryEditor>(country, path);
            });
        }
        return built;
    }();
    return all;
}

// The nine country screens: window, width of "Nationality:" and the first of its two write
// positions, the save button.
struct CountryFirstRow {
    const char* window;
    // Serves as both the number of bytes the disk still takes and the length of the blank expected
    // in the file.
    int width;
    // Where the first blank lands; the second position needs no entry, because nothing reaches it.
    qint64 position;
    // The object name of the button, which differs between the screens: Command1 on some and
    // Command2 on others.
    const char* save;
};

// Every country row in this test class comes from this table, so an entry added here also needs a
// factory in screens().
const CountryFirstRow kCountries[] = {
    {"english", 7, 0x1452F9, "Command2"}, {"italian", 7, 0x14530D, "Command2"},
    {"spanish", 7, 0x145325, "Command1"}, {"german", 6, 0x145315, "Command2"},
    {"french", 6, 0x1424E9, "Command1"},  {"scottish", 8, 0x1424D5, "Command2"},
    {"dutch", 5, 0x14532D, "Command1"},   {"portuguese", 10, 0x142509, "Command1"},
    {"belgian", 7, 0x142501, "Command2"},
};

const QString kUnreadableGameFile =
    QStringLiteral("The game file could not be read, so this screen was not opened.");
const QString kUnreadableNames =
    QStringLiteral("The saved game names could not be read, so this screen was not opened.");

// The saved games' index files in the fixture's folder: known filler, so a stray write shows.
QByteArray indexBytes() {
    // The letters repeat every 26 bytes: byte 0 is 'a', byte 25 is 'z' and byte 26 is 'a' again.
    // The filler holds no blanks or zero bytes, so padding written in the wrong place stands out.
    QByteArray bytes;
    for (int i = 0; i < 600; ++i) {
        bytes.append(char('a' + i % 26));
    }
    return bytes;
}

}  // namespace

// Every row has its own fixture, so no row relies on another. The window is held by a unique_ptr
// and goes away even when a failing check leaves the test early.
class TestScreenFailures : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first screen is built.
    void initTestCase() { setUpApplication(*qApp); }

    // The tests make the fixture's folder current. Stepping out of it keeps the next test from
    // starting in a folder whose fixture has already ended.
    void cleanup() {
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    // The disk fills after the first write: the report names what reached the file and what
    // did not, the screen stays open, and the file holds that one write and nothing else. The
    // game file's history holds the step the Save recorded before its first write and, after it,
    // a step of what really landed, which takes the file back exactly.
    void partialWriteIsReportedAndKept_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        // The number of bytes that can still be written before the disk counts as full.
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("report");
        const QString game = QStringLiteral("tc2e.exe");
        // For "english" the budget is 7: the first blank takes all 7 bytes and the second fails on
        // its first byte. No text has landed by then, so the report says that nothing was saved,
        // yet calls Nationality possibly partly written.
        for (const CountryFirstRow& country : kCountries) {
            // A text is saved as a blank at each of its places, then the text. "Nationality:"
            // goes to two places: its first blank is written, the second is not.
            QTest::newRow(country.window)
                << country.window << country.save << qint64(country.width) << game
                << country.position << QByteArray(country.width, ' ')
                << "The changes could not all be saved to the game file.\n\nFile: "
                   "%1\nReason: No space left on device\n\nNothing was saved.\n"
                   "Not saved: Nationality (may be partly written), ";
        }
        // A budget of 26 + 1 covers the 26 blanks of the first box and then the one letter "K"
        // written over them. The first field is therefore complete, and the failure falls on the
        // first write of the next one. The credits, fanclub and startpics rows count in the same
        // way.
        QTest::newRow("gameinfo") << "gameinfo"
                                  << "Command2" << qint64(26 + 1) << game << qint64(0x13FD81)
                                  << QByteArray("K").leftJustified(26, ' ')
                                  << "Saved before the failure: Name of the game\n"
                                     "Not saved: Version number (may be partly written), ";
        QTest::newRow("credits") << "credits"
                                 << "Command2" << qint64(34 + 1) << game << qint64(0x14130A)
                                 << QByteArray("K").leftJustified(34, ' ')
                                 << "Saved before the failure: DOS credits\n"
                                    "Not saved: Website address (may be partly written), ";
        QTest::newRow("fanclub") << "fanclub"
                                 << "Command1" << qint64(11 + 1) << game << qint64(0x140855)
                                 << QByteArray("K").leftJustified(11, ' ')
                                 << "Saved before the failure: Button caption\n"
                                    "Not saved: Title (may be partly written), ";
        // This report is given to its end, as only two names are involved. The reports that end in
        // ", " stop where further names follow, which works because the prompt only has to contain
        // them.
        QTest::newRow("startpics")
            << "startpics"
            << "Command2" << qint64(6 + 1) << game << qint64(0x14556D)
            << QByteArray("K").leftJustified(6, ' ')
            << "Saved before the failure: Developer logo file name\n"
               "Not saved: Publisher logo file name (may be partly written)\n\n"
               "Your texts are still on the screen, so you can try again.";
        // The budget fits one two-byte write, so one address is reported as written and four as
        // not. The position in the row, 0x14C0C9, is one higher than the 0x14C0C8 that the report
        // prints for the same write.
        QTest::newRow("wages") << "wages"
                               << "Command1" << qint64(2) << game << qint64(0x14C0C9)
                               << QByteArray("\xA8\x61", 2)
                               << "The wage limit could not be set.\n\nFile: %1\nReason: No space "
                                  "left on device\n\nWritten before the failure: 0x14C0C8\n"
                                  "Not written: 0x14D79C, 0x14D7EC, 0x152CA2, 0x152F12";
        // One zero byte is all it takes for the first player, so a budget of 1 lets that one
        // through and stops at the second.
        QTest::newRow("injuries") << "injuries"
                                  << "Command22" << qint64(1) << game << qint64(0x145365)
                                  << QByteArray(1, '\0')
                                  << "The injuries could not all be removed.\n\nFile: %1\n"
                                     "Reason: No space left on device\n\nWritten before the "
                                     "failure: Alden Marrowby\nNot written: Anselm Crowthwaite, ";
        // The name goes out as one record of 20 bytes, padded with zero bytes and with no blank
        // written ahead of it, so the budget is 20 and not 20 + 1.
        QTest::newRow("SaveGame") << "SaveGame"
                                  << "Command2" << qint64(20) << "Gamess16.idx" << qint64(1)
                                  << QByteArray("K").leftJustified(20, '\0')
                                  << "The saved game names could not all be saved.\n\nFile: %1\n"
                                     "Reason: No space left on device\n\nSaved before the "
                                     "failure: 16Mb game 1\nNot saved: 16Mb game 2, ";
    }
    void partialWriteIsReportedAndKept() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(qint64, budget);
        QFETCH(QString, file);
        QFETCH(qint64, position);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, report);
        GameFixture fixture;
        // Declared after the fixture, so it is destroyed first, while the fixture is still there.
        DroppedHistory dropped(fixture.path());
        const QString index = QDir(fixture.folder()).filePath(QStringLiteral("Gamess16.idx"));
        // Written for every row, though only SaveGame saves to it, and before the file is read
        // below as the state to compare with.
        writeFile(index, indexBytes());
        QVERIFY(QDir::setCurrent(fixture.folder()));
        const QString path = QDir(fixture.folder()).filePath(file);
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        // Set up before the screen is built, so a message shown while loading would be counted as
        // well and break the check for exactly one.
        MessageBox::Recorder messages;
        std::unique_ptr<ScreenDialog> window = screens().at(screen)(fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        // The wage and injury rows have no first box to fill, so a missing Text1 is accepted. If
        // Text1 is there but is no FieldBox, the cast to a reference throws.
        if (auto* first = window->findChild<QWidget*>(QStringLiteral("Text1"))) {
            dynamic_cast<FieldBox&>(*first).setFieldText(QStringLiteral("K"));
        }
        {
            // Only writes outside the data folder use up the budget, so the history can still
            // record its steps while the game file's disk is full. The inner block ends the fault
            // before the files are read and the history is opened.
            FailingWrites diskFull(budget, FailingWrites::Writes::OutsideDataFolder);
            window->findChild<QPushButton*>(button)->click();
        }

        QVERIFY(window->isVisible());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        const QString prompt = messages.shown().first().prompt;
        // Some reports have no place for a path. Calling arg() on a text without a marker makes Qt
        // print a warning, so those are used as they are.
        const QString expected = report.contains(QLatin1String("%1"))
                                     ? report.arg(QDir::toNativeSeparators(path))
                                     : report;
        QVERIFY2(prompt.contains(expected), qPrintable(prompt));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        const QByteArray written = after.readAll();
        // The whole file is compared, so a write at any other position fails the test too.
        COMPARE_FILE(written, withBytes(before, FilePos(position), bytes));
        window->close();

        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        // Saving the game names writes an index file, not the game file, so the game's history
        // stays without steps in that row.
        QCOMPARE(history->steps().size(), path == fixture.path() ? 2 : 0);
        if (path == fixture.path()) {
            QCOMPARE(history->steps().first().cause, window->windowTitle());
            QCOMPARE(history->steps().last().cause, window->windowTitle());
            // Of the two steps only number 2, the one describing what really landed, counts as
            // done. The step recorded ahead of the save must not, because its full change never
            // reached the file.
            QCOMPARE(history->done(), QList<int>{2});
            QCOMPARE(history->standingOf(written), GameHistory::Standing::AsLastLeft);
            // The plan is made from the partly written bytes, and carrying it out would give the
            // file as it was before the save.
            const FileResult<GameHistory::Plan> undo = history->planUndo(written);
            QVERIFY(undo.ok());
            COMPARE_FILE(undo.value().bytes, before);
        }
    }

    // A history that is damaged stops a Save before its first write: the warning names the
    // damaged file of the history, the screen stays open and the game file is as it was.
    void damagedHistoryStopsTheSave_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        // There is no row for SaveGame: its save adds no step to the game's history, so damage
        // there would not be a reason to stop it.
        for (const CountryFirstRow& country : kCountries) {
            QTest::newRow(country.window) << country.window << country.save;
        }
        QTest::newRow("gameinfo") << "gameinfo"
                                  << "Command2";
        QTest::newRow("credits") << "credits"
                                 << "Command2";
        QTest::newRow("fanclub") << "fanclub"
                                 << "Command1";
        QTest::newRow("startpics") << "startpics"
                                   << "Command2";
        QTest::newRow("wages") << "wages"
                               << "Command1";
        QTest::newRow("injuries") << "injuries"
                                  << "Command22";
    }
    void damagedHistoryStopsTheSave() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        // A history of one change outside every field, then damaged.
        const QByteArray changed = withBytes(fixture.original(), FilePos(0x200), "\xAB");
        {
            ChangeWay way;
            // The plan ignores both of its arguments and returns the prepared bytes. The capture
            // by reference is enough, as changeGame() is done before changed goes out of scope.
            way.plan = [&changed](const QByteArray&, bool) { return ChangePlan{changed}; };
            way.cause = StepCause::change(QStringLiteral("a test"));
            const FileResult<ChangeDone> done = changeGame(fixture.path(), way);
            QVERIFY(done.ok() && done.value().written);
        }
        // Asked for before the damage, so the expected path does not depend on opening a damaged
        // history.
        const QString folder = historyOf(fixture.path())->folder();
        damageHistory(fixture.path());

        MessageBox::Recorder messages;
        std::unique_ptr<ScreenDialog> window = screens().at(screen)(fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        if (auto* first = window->findChild<QWidget*>(QStringLiteral("Text1"))) {
            dynamic_cast<FieldBox&>(*first).setFieldText(QStringLiteral("K"));
        }
        window->findChild<QPushButton*>(button)->click();

        QVERIFY(window->isVisible());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        const QString prompt = messages.shown().first().prompt;
        // Only the folder part is compared, so the test does not fix which file of the history the
        // message names.
        QVERIFY2(prompt.contains(QStringLiteral("File: ") + QDir::toNativeSeparators(folder)),
                 qPrintable(prompt));
        // Compared with changed and not with the original, because the test's own change at 0x200
        // is already in the file.
        COMPARE_FILE(fixture.current(), changed);
        window->close();
    }

    // The game file is gone before Save: one plain message, with nothing said to be partly
    // written, and the screen stays open with its texts.
    void fileGoneBeforeSaveIsToldPlainly_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        // Shared by the screens that save texts; the wage screen has wording of its own and no
        // remark about texts to try again.
        const QString texts = QStringLiteral(
            "The changes could not all be saved to the game file.\n\nFile: %1\nReason: No such "
            "file or directory\n\nNothing was saved.\n\nYour texts are still on the screen, so "
            "you can try again.");
        QTest::newRow("english") << "english"
                                 << "Command2" << texts;
        QTest::newRow("gameinfo") << "gameinfo"
                                  << "Command2" << texts;
        QTest::newRow("wages") << "wages"
                               << "Command1"
                               << "The wage limit could not be set.\n\nFile: %1\nReason: No such "
                                  "file or directory\n\nNothing was written.";
    }
    void fileGoneBeforeSaveIsToldPlainly() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, report);
        GameFixture fixture;
        QVERIFY(QDir::setCurrent(fixture.folder()));
        MessageBox::Recorder messages;
        std::unique_ptr<ScreenDialog> window = screens().at(screen)(fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        // Removed only after Form_Load() has read it, so that the failure belongs to the save and
        // not to opening the screen.
        QVERIFY(QFile::remove(fixture.path()));
        window->findChild<QPushButton*>(button)->click();
        QVERIFY(window->isVisible());
        // The complete prompt is compared here, so a field listed as partly written would fail the
        // test.
        QCOMPARE(messages.prompts(),
                 QStringList{report.arg(QDir::toNativeSeparators(fixture.path()))});
        // Opening a missing file for writing can create it, which would leave a broken game file
        // behind; the save must not do that.
        QVERIFY(!QFile::exists(fixture.path()));
        window->close();
    }

    // A file that cannot be read keeps the screen shut, with a warning over its opener that
    // names the file.
    void unreadableFileKeepsTheScreenShut_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("file");
        for (const CountryFirstRow& country : kCountries) {
            QTest::newRow(country.window) << country.window << kUnreadableGameFile << "gone.exe";
        }
        for (const char* screen : {"gameinfo", "credits", "fanclub", "startpics", "wages"}) {
            QTest::newRow(screen) << screen << kUnreadableGameFile << "gone.exe";
        }
        QTest::newRow("SaveGame") << "SaveGame" << kUnreadableNames << "Gamess16.idx";
    }
    void unreadableFileKeepsTheScreenShut() {
        QFETCH(QString, screen);
        QFETCH(QString, headline);
        QFETCH(QString, file);
        GameFixture fixture;
        QVERIFY(QDir::setCurrent(fixture.folder()));
        // For gone.exe nothing is created, so the path leads nowhere. For SaveGame the second half
        // of the check below runs and makes a link whose target does not exist.
        const QString path = QDir(fixture.folder()).filePath(file);
        // An index file that names nothing: found, but it cannot be opened.
        QVERIFY(file == QLatin1String("gone.exe") ||
                QFile::link(QStringLiteral("nowhere.idx"), path));
        MessageBox::Recorder messages;
        std::unique_ptr<ScreenDialog> window = screens().at(screen)(path);
        // The return value tells the caller that the screen was not opened, so the warning is the
        // only thing the user sees.
        QVERIFY(!window->openModal());
        QVERIFY(!window->isVisible());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        const QString prompt = messages.shown().first().prompt;
        // The check stops after "Reason: ", since the wording of the reason depends on the system
        // and on how the file failed.
        QVERIFY2(prompt.startsWith(headline + QStringLiteral("\n\nFile: ") +
                                   QDir::toNativeSeparators(path) + QStringLiteral("\nReason: ")),
                 qPrintable(prompt));
        // The attempt to read must not leave an empty gone.exe behind, nor touch the real game
        // file in the same folder.
        QVERIFY(!QFile::exists(QDir(fixture.folder()).filePath(QStringLiteral("gone.exe"))));
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // Each screen shows its title and every caption whole; every box has a name of its own
    // for a screen reader, the first one the name its row has in a report.
    void titleBoxNamesAndCaptions_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstBoxName");
        // Titles are compared exactly, including the small l in "English leagues", where the other
        // countries have a capital.
        const std::map<QString, QString> countryTitles{
            {"english", "English leagues"}, {"italian", "Italian Leagues"},
            {"spanish", "Spanish Leagues"}, {"german", "German Leagues"},
            {"french", "French Leagues"},   {"scottish", "Scottish Leagues"},
            {"dutch", "Dutch Leagues"},     {"portuguese", "Portuguese Leagues"},
            {"belgian", "Belgian Leagues"},
        };
        for (const auto& [window, title] : countryTitles) {
            QTest::newRow(qPrintable(window)) << window << title << "Nationality";
        }
        QTest::newRow("gameinfo") << "gameinfo"
                                  << "Game Info"
                                  << "Name of the game";
        QTest::newRow("credits") << "credits"
                                 << "Credits"
                                 << "DOS credits";
        QTest::newRow("fanclub") << "fanclub"
                                 << "Fanclub details"
                                 << "Button caption";
        QTest::newRow("startpics") << "startpics"
                                   << "Startup Pictures"
                                   << "Developer logo file name";
        // An empty name means that the screen has no first text box to check; the same goes for
        // the injuries row.
        QTest::newRow("wages") << "wages"
                               << "Wage Limit" << QString();
        QTest::newRow("injuries") << "injuries"
                                  << "Injuries" << QString();
        QTest::newRow("SaveGame") << "SaveGame"
                                  << "Saved Game File Renamer!"
                                  << "16Mb game 1";
    }
    void titleBoxNamesAndCaptions() {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QString, firstBoxName);
        GameFixture fixture;
        QVERIFY(QDir::setCurrent(fixture.folder()));
        std::unique_ptr<ScreenDialog> window = screens().at(screen)(fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        // Captions can be measured sensibly only after the window has its final layout, so the
        // test waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->objectName(), screen);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(clippedCaptions(window.get()), QStringList());
        QSet<QString> names;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Every child widget is tried and the cast picks out the boxes, so labels and buttons
            // are passed over and a box counts whatever its widget class is.
            if (!dynamic_cast<FieldBox*>(widget)) {
                continue;
            }
            const QString name = widget->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
            // A name used twice would leave a screen reader's user unable to tell two boxes apart.
            // The second box with a name already in the set fails here, and the message gives that
            // name.
            QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" twice")));
            names.insert(name);
        }
        if (!firstBoxName.isEmpty()) {
            QCOMPARE(window->findChild<QWidget*>(QStringLiteral("Text1"))->accessibleName(),
                     firstBoxName);
        }
        window->close();
    }
};

QTEST_MAIN(TestScreenFailures)
#include "tst_screen_failures.moc"
