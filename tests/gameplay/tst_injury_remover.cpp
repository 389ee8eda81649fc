/*
 * Presses the buttons of the injuries screen and compares the whole game file, not just the
 * touched byte, with the bytes expected. Removing an injury writes a zero over the first letter of
 * a slot's name, and restoring writes that letter back. Tests that click build a GameFixture, give
 * the screen a callback returning the fixture's path, and start a MessageBox::Recorder before the
 * first click so that the messages are caught. Expected positions come from a separate listing, so
 * an error in the slot table can't confirm itself.
 */
#include "app/application.h"
#include "fields/injury_slots.h"
#include "gameplay/injury_remover.h"
#include "support/failing_file.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Where slot number (1 to 20) lies, from the hand-written listing rather than the slot table.
FilePos slotPosition(int number) {
    // Slots count from 1 and the list from 0, so slot 1 is entry 0 and slot 20 is entry 19. A
    // number outside 1 to 20 breaks the precondition.
    return listedScreen(QStringLiteral("injuries")).at(number - 1).read;
}

// Works on its own copy of the bytes, so the caller's array stays as it was and can serve for
// further comparisons. One byte value goes into every slot listed, so slots with different letters
// need one call per letter.
QByteArray withSlotBytes(QByteArray bytes, const QList<int>& numbers, char byte) {
    for (int number : numbers) {
        bytes = withBytes(bytes, slotPosition(number), QByteArray(1, byte));
    }
    return bytes;
}

QList<int> allSlots() {
    QList<int> numbers;
    for (int number = 1; number <= 20; ++number) {
        numbers.append(number);
    }
    return numbers;
}

// Finds the button by object name, such as "Command22", not by its caption. The function has to
// return void because QVERIFY2 leaves it with a plain return when the button is absent.
void click(InjuryRemover& screen, const QString& button) {
    auto* found = screen.findChild<QPushButton*>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one sharing its name. Every test that touches the game file makes its own fixture, so no test
// relies on bytes left by an earlier one.
class TestInjuryRemover : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the application is set up before any screen is built.
    void initTestCase() { setUpApplication(*qApp); }
    // Runs after each test and each data row, so a window left open is reported against the row
    // that left it.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // Our invented names must fit the game's layout: each starts with the letter its slot
    // restores, and takes up (with its zero byte, rounded to four) the distance to the next.
    void namesFitTheGameLayout() {
        const QList<InjurySlot>& table = injurySlots();
        QCOMPARE(table.size(), 20);
        for (qsizetype i = 0; i < table.size(); ++i) {
            const InjurySlot& slot = table.at(i);
            QCOMPARE(slot.number, i + 1);
            QCOMPARE(slot.name.at(0), QLatin1Char(slot.restoreByte));
            QCOMPARE(slot.position.offset() % 4, 0);
            // The last slot has no successor to measure against, so the length of its name isn't
            // checked here.
            if (i + 1 < table.size()) {
                const qint64 distance = table.at(i + 1).position.value - slot.position.value;
                // Adding 1 counts the zero byte, and adding 3 before the integer division rounds
                // up to a multiple of four. A 14-character name gives 18 / 4 * 4 = 16, and so does
                // one of 15, while one of 16 gives 20.
                QCOMPARE((slot.name.size() + 1 + 3) / 4 * 4, distance);
            }
        }
    }

    void oneClickWritesOneByte_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("removedBefore");
        QTest::addColumn<char>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("remove slot 1")
            << "Command3" << 1 << 1 << false << '\0' << "Alden Marrowby's injury has been removed";
        // The second click finds the slot already zero. It writes the same value and still reports
        // success, so the message is expected twice.
        QTest::newRow("remove twice")
            << "Command3" << 2 << 1 << false << '\0' << "Alden Marrowby's injury has been removed";
        QTest::newRow("remove, name ending in s") << "Command17" << 1 << 9 << false << '\0'
                                                  << "Orrin Fetherstones' injury has been removed";
        QTest::newRow("restore slot 20")
            << "Command43" << 1 << 20 << true << 'B' << "Bram Oakhurst's injury has been restored";
        QTest::newRow("restore, name ending in s")
            << "Command21" << 1 << 10 << true << 'J' << "Jasper Wickens' injury has been restored";
        // Writes 'A' over the 'A' already there: the file ends up unchanged, yet the restored
        // message still appears.
        QTest::newRow("restore what was never removed")
            << "Command2" << 1 << 1 << false << 'A' << "Alden Marrowby's injury has been restored";
    }
    void oneClickWritesOneByte() {
        QFETCH(QString, button);
        QFETCH(int, clicks);
        QFETCH(int, slot);
        QFETCH(bool, removedBefore);
        QFETCH(char, written);
        QFETCH(QString, message);
        GameFixture fixture;
        const FilePos position = slotPosition(slot);
        // Zeroes the slot beforehand so that the restore has a byte to change. Without this the
        // file comparison would pass even if the button wrote nothing.
        if (removedBefore) {
            fixture.place(position, QByteArray(1, '\0'));
        }
        int pathReads = 0;
        // The callback counts its calls. The final check that pathReads equals clicks shows that
        // the screen asks for the path once per click and not while it is being built.
        InjuryRemover screen([&] {
            ++pathReads;
            return fixture.path();
        });
        MessageBox::Recorder messages;

        for (int i = 0; i < clicks; ++i) {
            click(screen, button);
        }

        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), position, QByteArray(1, written)));
        // Builds a list holding the message once per click, so a missing, extra or differently
        // worded box fails the test.
        QCOMPARE(messages.prompts(), QStringList(QList<QString>(clicks, message)));
        QCOMPARE(messages.shown().first().title, QStringLiteral("Korvane"));
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
        QCOMPARE(pathReads, clicks);
    }

    // Each button is one step of the game file's history, made by the screen, naming every
    // slot it wrote, and taking the file back exactly.
    void removeAllThenUndoAll() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        InjuryRemover screen([&] { return fixture.path(); });
        MessageBox::Recorder messages;

        click(screen, QStringLiteral("Command22"));
        const QByteArray removed = withSlotBytes(fixture.original(), allSlots(), '\0');
        COMPARE_FILE(fixture.current(), removed);
        std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        QCOMPARE(history->steps().first().cause, QStringLiteral("Injuries"));
        QCOMPARE(history->steps().first().changes.size(), 20);
        // The undo plan is worked out against the bytes as they stand after the removal, and the
        // bytes it yields must equal the file from before the click.
        const FileResult<GameHistory::Plan> undo = history->planUndo(removed);
        QVERIFY(undo.ok());
        COMPARE_FILE(undo.value().bytes, fixture.original());

        click(screen, QStringLiteral("Command23"));
        // The fixture holds every name whole, so each slot is back to its restore letter.
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(messages.prompts(), QStringList({"All injuries have been removed!",
                                                  "All injuries have been restored!"}));
        history = historyOf(fixture.path());
        QVERIFY(history);
        // Restoring adds a second step to the history and doesn't take the first one away.
        QCOMPARE(history->steps().size(), 2);
    }

    // "Undo All Changes" opens the file once per letter, A, J, T, ...: the groups before a
    // failure stay written and the message names the players restored and not restored.
    void undoAllStopsAtAFailureAndSaysWhoWasRestored() {
        GameFixture fixture;
        const QByteArray removed = withSlotBytes(fixture.original(), allSlots(), '\0');
        writeFile(fixture.path(), removed);
        InjuryRemover screen([&] { return fixture.path(); });
        MessageBox::Recorder messages;
        {
            // Four writes succeed and the next one fails. The block ends the simulated failure
            // straight after the click, before the file is read back.
            FailingWrites failing(4, FailingWrites::Writes::OutsideDataFolder);
            click(screen, QStringLiteral("Command23"));
        }

        // The four writes that succeed are the three 'A' slots, 1, 2 and 5, and then slot 3, the
        // first of the 'J' group. The failure therefore falls inside a group, and the 'J' slots
        // after it keep their zero byte.
        QByteArray expected = withSlotBytes(removed, {1, 2, 5}, 'A');
        expected = withSlotBytes(expected, {3}, 'J');
        COMPARE_FILE(fixture.current(), expected);
        QCOMPARE(messages.shown().size(), 1);
        const MessageBox::Shown shown = messages.shown().first();
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QVERIFY(shown.prompt.startsWith("The injuries could not all be restored."));
        QVERIFY(shown.prompt.contains(fixture.path()));
        QVERIFY(shown.prompt.contains("No space left on device"));
        // The expected text stops after three unwritten names, though 16 of the 20 slots remain
        // zero, so only the start of that list is checked. The order of the names also pins the
        // order of writing: letter by letter, and within the 'J' group slot 3 before slot 10,
        // Jasper Wickens.
        QVERIFY2(shown.prompt.contains("Written before the failure: Alden Marrowby, Anselm "
                                       "Crowthwaite, Ash Wedlake, Jory Pellingham\n"
                                       "Not written: Jasper Wickens, Jedd Harrowgate, Tobin Fairs"),
                 qPrintable(shown.prompt));
    }

    // A file that shrank below the slots, or is gone, is not written at all: no byte lands
    // past the end and no file is created.
    void unusableFileWritesNothing_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("file shorter than the slots") << false;
        QTest::newRow("file missing") << true;
    }
    void unusableFileWritesNothing() {
        QFETCH(bool, missing);
        GameFixture fixture;
        if (missing) {
            QVERIFY(QFile::remove(fixture.path()));
        } else {
            fixture.truncate(0x145400);
        }
        InjuryRemover screen([&] { return fixture.path(); });
        MessageBox::Recorder messages;

        // Covers both routes to the file: the button for every slot at once, then the one for slot
        // 20 alone. Each must give its own warning.
        click(screen, QStringLiteral("Command22"));
        click(screen, QStringLiteral("Command40"));

        if (missing) {
            QVERIFY(!QFile::exists(fixture.path()));
        } else {
            COMPARE_FILE(fixture.current(), fixture.original());
        }
        // The count is checked before at(0) and at(1), which need both entries to exist.
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(messages.shown().at(0).icon, QMessageBox::Warning);
        QVERIFY(messages.shown().at(0).prompt.contains("Nothing was written."));
        QVERIFY(messages.shown().at(1).prompt.startsWith(
            "Bram Oakhurst's injury could not be removed."));
    }

    // The two buttons for every slot at once answer their access keys.
    void accessKeysOfTheAllButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("removes");
        QTest::addColumn<QString>("message");
        QTest::newRow("Alt+R removes all")
            << int(Qt::Key_R) << "Command22" << true << "All injuries have been removed!";
        QTest::newRow("Alt+U restores all")
            << int(Qt::Key_U) << "Command23" << false << "All injuries have been restored!";
    }
    void accessKeysOfTheAllButtons() {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(bool, removes);
        QFETCH(QString, message);
        GameFixture fixture;
        // Slot 3 removed before, so that restoring all changes a byte.
        if (!removes) {
            fixture.place(slotPosition(3), QByteArray(1, '\0'));
        }
        InjuryRemover screen([&] { return fixture.path(); });
        screen.show();
        // Access keys reach a button only while its window is active, so the key press must wait
        // for that.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        MessageBox::Recorder messages;

        // The spy is attached before the key is sent, so a click that comes at once is counted
        // too.
        QSignalSpy clicked(screen.findChild<QPushButton*>(button), &QPushButton::clicked);
        QTest::keyClick(&screen, Qt::Key(key), Qt::AltModifier);
        // The button clicks a moment after its key, as a user sees it.
        QVERIFY(!clicked.isEmpty() || clicked.wait(30000));

        QCOMPARE(messages.prompts(), QStringList{message});
        // After a restore only slot 3 needs its letter put back, since the other 19 slots were
        // never zeroed.
        COMPARE_FILE(fixture.current(), removes
                                            ? withSlotBytes(fixture.original(), allSlots(), '\0')
                                            : withSlotBytes(fixture.original(), {3}, 'J'));
    }

    void layoutShowsEveryCaptionWhole() {
        // No button is pressed here, so the test needs neither a fixture nor a recorder.
        InjuryRemover screen([] { return QString(); });
        QCOMPARE(screen.objectName(), QStringLiteral("injuries"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Injuries"));
        // Comparing with an empty list, instead of testing for emptiness, lets a failure show
        // which caption is cut off.
        QCOMPARE(clippedCaptions(&screen), QStringList());
    }
};

// Supplies main() and creates the application object before the tests run, which initTestCase
// relies on when it uses qApp. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TestInjuryRemover)
#include "tst_injury_remover.moc"
