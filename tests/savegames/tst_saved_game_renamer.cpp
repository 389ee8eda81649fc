#include "app/application.h"
#include "fields/saved_game_index.h"
#include "savegames/saved_game_renamer.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <unistd.h>

#include <optional>

namespace {

const QStringList kBoxes16 = {"Text1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"};
const QStringList kBoxes8 = {"Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15"};

// An index file of 600 bytes with no zero byte, so any zero a save leaves shows.
QByteArray indexBytes(const QList<QByteArray>& names) {
    QByteArray bytes(600, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(0x21 + i % 90);
    }
    for (qsizetype entry = 1; entry <= names.size(); ++entry) {
        bytes = withBytes(bytes, savedGameNamePosition(int(entry)), names.at(entry - 1));
    }
    return bytes;
}

// A name field as a save leaves it: the name, then zero bytes to 20.
QByteArray nameField(const QByteArray& name) {
    return name + QByteArray(kSavedGameNameWidth - name.size(), '\0');
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QLineEdit* box(SavedGameRenamer& screen, const QString& name) {
    return screen.findChild<QLineEdit*>(name);
}

QStringList boxTexts(SavedGameRenamer& screen, const QStringList& names) {
    QStringList texts;
    for (const QString& name : names) {
        texts.append(box(screen, name)->text());
    }
    return texts;
}

}  // namespace

class TestSavedGameRenamer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void init() {
        folder_.emplace();
        QVERIFY(QDir::setCurrent(folder_->path()));
    }
    void cleanup() {
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        folder_.reset();
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    // A name shows up to its first zero byte, or all 20 bytes when there is none. A missing
    // file shows empty boxes and is not created.
    void loadShowsNamesCutAtTheirZeroByte() {
        writeFile("Gamess16.idx",
                  indexBytes({QByteArray("Season One\0\0\0\0\0\0\0\0\0\0", 20),
                              QByteArray("Exactly twenty chars"),
                              QByteArray("Cup Run\0hidden text!", 20), QByteArray(20, '\0')}));

        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());

        QCOMPARE(boxTexts(screen, kBoxes16),
                 QStringList({"Season One", "Exactly twenty chars", "Cup Run", "",
                              readFile("Gamess16.idx").mid(320, 20),  // entry 5: filler, no zero
                              readFile("Gamess16.idx").mid(400, 20),
                              readFile("Gamess16.idx").mid(480, 20)}));
        QCOMPARE(boxTexts(screen, kBoxes8), QStringList(7, QString()));
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList({"Gamess16.idx"}));
    }

    // Every one of the fourteen fields is written, each cleared with zero bytes first; nothing
    // else of the files changes.
    void saveWritesExactlyTheNameFields() {
        const QByteArray stored16 = indexBytes({QByteArray("Old first save\0\0\0\0\0\0", 20),
                                                QByteArray("Second\0garbage here", 20),
                                                QByteArray("Twelve chars\0\0\0\0\0\0\0\0", 20)});
        const QByteArray stored8 = indexBytes({QByteArray("Eight MB save\0\0\0\0\0\0\0", 20)});
        writeFile("Gamess16.idx", stored16);
        writeFile("Gamess8.idx", stored8);
        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());
        MessageBox::Recorder messages;

        box(screen, "Text4")->clear();
        QTest::keyClicks(box(screen, "Text4"), "Derby");
        box(screen, "Text1")->clear();
        QTest::keyClicks(box(screen, "Text1"), "Twenty-two characters!");
        box(screen, "Text15")->clear();
        QTest::keyClicks(box(screen, "Text15"), "Last one");
        screen.findChild<QPushButton*>("Command2")->click();

        QByteArray expected16 = stored16;
        const QList<QByteArray> names16 = {"Twenty-two character", "Second", "Derby"};
        for (int entry = 1; entry <= kSavedGameEntries; ++entry) {
            const QByteArray name = entry <= names16.size()
                                        ? names16.at(entry - 1)
                                        : stored16.mid(80 * (entry - 1), kSavedGameNameWidth);
            expected16 = withBytes(expected16, savedGameNamePosition(entry), nameField(name));
        }
        COMPARE_FILE(readFile("Gamess16.idx"), expected16);
        QByteArray expected8 = withBytes(stored8, FilePos(1), nameField("Eight MB save"));
        expected8 = withBytes(expected8, savedGameNamePosition(7), nameField("Last one"));
        COMPARE_FILE(readFile("Gamess8.idx"), expected8);
        QCOMPARE(messages.prompts(), QStringList({"Changes have been saved!"}));
        QCOMPARE(messages.shown().first().title, QStringLiteral("Korvane"));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    // In the game's folder that holds neither index, a save makes both.
    void saveWithNoFilesCreatesBoth() {
        writeFile("tc2e.exe", GameFixture::edition16Bytes());
        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());
        QCOMPARE(boxTexts(screen, kBoxes16 + kBoxes8), QStringList(14, QString()));
        MessageBox::Recorder messages;

        QTest::keyClicks(box(screen, "Text9"), "New game");
        screen.findChild<QPushButton*>("Command2")->click();

        COMPARE_FILE(readFile("gamess16.idx"), QByteArray(500, '\0'));
        COMPARE_FILE(readFile("gamess8.idx"),
                     withBytes(QByteArray(500, '\0'), FilePos(1), "New game"));
        QCOMPARE(messages.prompts(), QStringList({"Changes have been saved!"}));
    }

    // A short file reads as zero bytes where it ends; a save fills the gap with zero bytes up to
    // the last name field.
    void shortFileReadsAsZeroAndGrowsWithZeroBytes() {
        QByteArray stored = indexBytes(
            {QByteArray("First\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20), QByteArray("Second")});
        stored.truncate(85);
        writeFile("Gamess16.idx", stored);
        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());
        QCOMPARE(boxTexts(screen, kBoxes16), QStringList({"First", "Secon", "", "", "", "", ""}));
        MessageBox::Recorder messages;

        screen.findChild<QPushButton*>("Command2")->click();

        QByteArray expected = stored.left(80) + nameField("Secon");
        expected += QByteArray(500 - expected.size(), '\0');
        COMPARE_FILE(readFile("Gamess16.idx"), expected);
    }

    // The file is found whatever the letter case of its name, and the same file is written.
    // Where two spellings sit side by side, the game's own is the one used.
    void fileOfOtherLetterCaseIsReadAndWritten_data() {
        QTest::addColumn<QString>("name16");
        QTest::addColumn<QString>("name8");
        QTest::addColumn<QString>("bystander");
        QTest::newRow("upper case") << "GAMESS16.IDX"
                                    << "gAmEsS8.iDx" << QString();
        QTest::newRow("lower case") << "gamess16.idx"
                                    << "gamess8.idx" << QString();
        QTest::newRow("game's spelling beside another") << "Gamess16.idx"
                                                        << "Gamess8.idx"
                                                        << "gamess16.idx";
    }
    void fileOfOtherLetterCaseIsReadAndWritten() {
        QFETCH(QString, name16);
        QFETCH(QString, name8);
        QFETCH(QString, bystander);
        const QByteArray stored16 =
            indexBytes({QByteArray("Sixteen\0\0\0\0\0\0\0\0\0\0\0\0\0", 20)});
        const QByteArray stored8 =
            indexBytes({QByteArray("Eight\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20)});
        writeFile(name16, stored16);
        writeFile(name8, stored8);
        const QByteArray strayBytes = indexBytes({QByteArray("Stray copy")});
        if (!bystander.isEmpty()) {
            writeFile(bystander, strayBytes);
        }
        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());
        QCOMPARE(box(screen, "Text1")->text(), QStringLiteral("Sixteen"));
        QCOMPARE(box(screen, "Text9")->text(), QStringLiteral("Eight"));
        MessageBox::Recorder messages;

        box(screen, "Text1")->setText("Renamed");
        screen.findChild<QPushButton*>("Command2")->click();

        QCOMPARE(readFile(name16).left(20), nameField("Renamed"));
        QCOMPARE(readFile(name16).size(), stored16.size());
        QCOMPARE(readFile(name8).left(20), nameField("Eight"));
        QStringList expectedFiles = {name16, name8};
        if (!bystander.isEmpty()) {
            COMPARE_FILE(readFile(bystander), strayBytes);
            expectedFiles.append(bystander);
        }
        expectedFiles.sort();
        QCOMPARE(QDir::current().entryList(QDir::Files, QDir::Name), expectedFiles);
    }

    // Started from a folder that holds neither index (the home folder, from the menu), the
    // screen works on the game file's folder and names it; the working folder is left empty.
    // Where that folder holds no index either, the save makes both beside the game.
    void withoutIndexHereTheGameFilesFolderIsUsed_data() {
        QTest::addColumn<bool>("gameHasIndexes");
        QTest::newRow("the game's folder holds the index files") << true;
        QTest::newRow("the game's folder holds none") << false;
    }
    void withoutIndexHereTheGameFilesFolderIsUsed() {
        QFETCH(bool, gameHasIndexes);
        const GameFixture game;
        const QDir gameFolder(game.folder());
        const QByteArray stored16 = indexBytes({QByteArray("Game folder save\0\0\0\0", 20)});
        const QByteArray stored8 = indexBytes({QByteArray("Eight MB save\0\0\0\0\0\0\0", 20)});
        if (gameHasIndexes) {
            writeFile(gameFolder.filePath("Gamess16.idx"), stored16);
            writeFile(gameFolder.filePath("Gamess8.idx"), stored8);
        }
        SavedGameRenamer screen(game.path());
        QVERIFY(screen.Form_Load());
        QCOMPARE(box(screen, "Text1")->text(),
                 gameHasIndexes ? QStringLiteral("Game folder save") : QString());
        auto* folderLine = screen.findChild<QLabel*>("lblFolder");
        QCOMPARE(folderLine->text(), QDir::toNativeSeparators(gameFolder.absolutePath()));
        QCOMPARE(folderLine->accessibleName(),
                 "Saved games in " + QDir::toNativeSeparators(gameFolder.absolutePath()));
        MessageBox::Recorder messages;

        box(screen, "Text1")->setText("Renamed");
        box(screen, "Text10")->setText("Second");
        screen.findChild<QPushButton*>("Command2")->click();

        const QByteArray before16 = gameHasIndexes ? stored16 : QByteArray(500, '\0');
        const QByteArray before8 = gameHasIndexes
                                       ? withBytes(stored8, FilePos(1), nameField("Eight MB save"))
                                       : QByteArray(500, '\0');
        QByteArray expected16 = withBytes(before16, FilePos(1), nameField("Renamed"));
        for (int entry = 2; entry <= kSavedGameEntries; ++entry) {
            expected16 = withBytes(expected16, savedGameNamePosition(entry),
                                   nameField(before16.mid(80 * (entry - 1), 20)));
        }
        QByteArray expected8 = withBytes(before8, savedGameNamePosition(2), nameField("Second"));
        for (int entry = 3; entry <= kSavedGameEntries; ++entry) {
            expected8 = withBytes(expected8, savedGameNamePosition(entry),
                                  nameField(before8.mid(80 * (entry - 1), 20)));
        }
        const QString name16 = gameHasIndexes ? "Gamess16.idx" : "gamess16.idx";
        const QString name8 = gameHasIndexes ? "Gamess8.idx" : "gamess8.idx";
        COMPARE_FILE(readFile(gameFolder.filePath(name16)), expected16);
        COMPARE_FILE(readFile(gameFolder.filePath(name8)), expected8);
        COMPARE_FILE(game.current(), game.original());
        QCOMPARE(gameFolder.entryList(QDir::Files, QDir::Name),
                 QStringList({name16, name8, "tc2e.exe"}));
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(messages.prompts(), QStringList({"Changes have been saved!"}));
    }

    // Where the working folder holds an index, it is the one used, as the game's rule has it;
    // the missing other index is not made in a folder that holds no game file. Left empty, its
    // names are not saved and nothing is lost; typed in, they are refused with the reason.
    void indexHereIsUsedButNoneIsMadeWhereNoGameIs_data() {
        QTest::addColumn<QString>("typed8");
        QTest::newRow("8 MB names left empty") << QString();
        QTest::newRow("an 8 MB name typed") << QStringLiteral("Nowhere to go");
    }
    void indexHereIsUsedButNoneIsMadeWhereNoGameIs() {
        QFETCH(QString, typed8);
        const GameFixture game;
        writeFile(game.folder() + "/Gamess16.idx", indexBytes({QByteArray("Not this one")}));
        const QByteArray stored16 =
            indexBytes({QByteArray("Here\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20)});
        writeFile("Gamess16.idx", stored16);
        SavedGameRenamer screen(game.path());
        QVERIFY(screen.Form_Load());
        QCOMPARE(box(screen, "Text1")->text(), QStringLiteral("Here"));
        QCOMPARE(screen.findChild<QLabel*>("lblFolder")->text(),
                 QDir::toNativeSeparators(QDir::current().absolutePath()));
        MessageBox::Recorder messages;

        box(screen, "Text1")->setText("Renamed here");
        QTest::keyClicks(box(screen, "Text9"), typed8);
        screen.findChild<QPushButton*>("Command2")->click();

        QByteArray expected16 = withBytes(stored16, FilePos(1), nameField("Renamed here"));
        for (int entry = 2; entry <= kSavedGameEntries; ++entry) {
            expected16 = withBytes(expected16, savedGameNamePosition(entry),
                                   nameField(stored16.mid(80 * (entry - 1), 20)));
        }
        COMPARE_FILE(readFile("Gamess16.idx"), expected16);
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList({"Gamess16.idx"}));
        COMPARE_FILE(readFile(game.folder() + "/Gamess16.idx"),
                     indexBytes({QByteArray("Not this one")}));
        QCOMPARE(messages.shown().size(), 1);
        const MessageBox::Shown shown = messages.shown().first();
        if (typed8.isEmpty()) {
            QCOMPARE(shown.prompt, QStringLiteral("Changes have been saved!"));
            QCOMPARE(screen.result(), int(QDialog::Accepted));
        } else {
            QVERIFY2(shown.prompt.contains(QDir::current().filePath("gamess8.idx")) &&
                         shown.prompt.contains("not made in a folder that holds no game file") &&
                         shown.prompt.contains("Not saved: 8Mb game 1,"),
                     qPrintable(shown.prompt));
            QCOMPARE(box(screen, "Text9")->text(), typed8);
        }
    }

    // A save that fails part-way keeps the screen open with its names, and says which were
    // saved before the failure.
    void failedSaveSaysWhichNamesWereSaved() {
        writeFile("Gamess16.idx", indexBytes({}));
        QVERIFY(QDir::current().mkdir("gamess8.idx"));  // a folder where the file would go
        SavedGameRenamer screen;
        QVERIFY(screen.Form_Load());
        MessageBox::Recorder messages;

        box(screen, "Text1")->setText("Written");
        QTest::keyClicks(box(screen, "Text9"), "Kept");
        screen.findChild<QPushButton*>("Command2")->click();

        QCOMPARE(readFile("Gamess16.idx").left(20), nameField("Written"));
        QCOMPARE(messages.shown().size(), 1);
        const MessageBox::Shown shown = messages.shown().first();
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QVERIFY2(shown.prompt.startsWith("The saved game names could not all be saved.") &&
                     shown.prompt.contains(QDir::current().filePath("gamess8.idx")) &&
                     shown.prompt.contains("Saved before the failure: 16Mb game 1, 16Mb game 2, "
                                           "16Mb game 3, 16Mb game 4, 16Mb game 5, 16Mb game 6, "
                                           "16Mb game 7\nNot saved: 8Mb game 1,"),
                 qPrintable(shown.prompt));
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QCOMPARE(box(screen, "Text9")->text(), QStringLiteral("Kept"));
    }

    // The index is written through the same seam as the game file: a full disk is told with
    // the system's reason, and a device under the index's name is refused, never written to.
    void indexThatCannotBeWrittenNamesTheReason_data() {
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << false << QStringLiteral("No space left on device");
        QTest::newRow("device under the name")
            << true << QStringLiteral("this is a device, not a regular file");
    }
    void indexThatCannotBeWrittenNamesTheReason() {
        QFETCH(bool, device);
        QFETCH(QString, reason);
        if (device) {
            QVERIFY(QFile::link("/dev/null", "Gamess16.idx"));
        } else {
            writeFile("tc2e.exe", GameFixture::edition16Bytes());
        }
        const FailingWrites full(0);
        const FileResult<> written = WriteSavedGameName(QDir::current(), kIndex16, 3, "Derby");
        QVERIFY(!written.ok());
        QVERIFY2(written.error().reason.contains(reason), qPrintable(written.error().reason));
        if (device) {
            QCOMPARE(ReadSavedGameName(QDir::current(), kIndex16, 1).error().reason, reason);
        }
    }

    // A name is on the disk when the save says so: a failed sync is a failure, told with the
    // system's reason, and the file holds no other change than the name.
    void failedSyncIsAFailure() {
        writeFile("Gamess16.idx", indexBytes({}));
        const FailingSyncs failing;
        const FileResult<> written = WriteSavedGameName(QDir::current(), kIndex16, 3, "Derby");
        QVERIFY(!written.ok());
        QVERIFY2(written.error().reason.contains("Input/output error"),
                 qPrintable(written.error().reason));
        COMPARE_FILE(readFile("Gamess16.idx"),
                     withBytes(indexBytes({}), savedGameNamePosition(3), nameField("Derby")));
    }

    // What stands under an index's name but is another file (a symbolic link to anything, a
    // hard link to the game file) is refused for reading and writing alike, and the file it
    // leads to is left as it was.
    void linkToAnotherFileIsRefused_data() {
        QTest::addColumn<bool>("symbolic");
        QTest::addColumn<bool>("gameFile");
        QTest::addColumn<QString>("reason");
        const QString link = QStringLiteral("this is a symbolic link to another file");
        QTest::newRow("symbolic link to the game file") << true << true << link;
        QTest::newRow("symbolic link to a small file") << true << false << link;
        QTest::newRow("hard link to the game file")
            << false << true << QStringLiteral("far longer than a saved-game index");
    }
    void linkToAnotherFileIsRefused() {
        QFETCH(bool, symbolic);
        QFETCH(bool, gameFile);
        QFETCH(QString, reason);
        GameFixture game;
        const QString other = game.folder() + QStringLiteral("/notes.txt");
        writeFile(other, indexBytes({}));
        const QByteArray target = QFile::encodeName(gameFile ? game.path() : other);
        QCOMPARE(symbolic ? ::symlink(target.constData(), "Gamess16.idx")
                          : ::link(target.constData(), "Gamess16.idx"),
                 0);
        const FileResult<> written = WriteSavedGameName(QDir::current(), kIndex16, 1, "Derby");
        QVERIFY(!written.ok());
        QVERIFY2(written.error().reason.contains(reason), qPrintable(written.error().reason));
        QVERIFY(!ReadSavedGameName(QDir::current(), kIndex16, 1).ok());
        COMPARE_FILE(game.current(), game.original());
        COMPARE_FILE(readFile(other), indexBytes({}));
    }

    void layoutShowsEveryCaptionWhole() {
        SavedGameRenamer screen;
        QCOMPARE(screen.objectName(), QStringLiteral("SaveGame"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Saved Game File Renamer!"));
        QCOMPARE(clippedCaptions(&screen), QStringList());
        // The instructions show whole, with no part scrolled out of sight.
        screen.show();
        auto* instructions = screen.findChild<QPlainTextEdit*>("Text2");
        QVERIFY(instructions->toPlainText().endsWith("in your TC 97/98 directory.\n"));
        QTextDocument* text = instructions->document();
        const QTextCursor lastWord =
            text->find("directory.", text->characterCount() - 1, QTextDocument::FindBackward);
        QVERIFY(!lastWord.isNull());
        QVERIFY(instructions->cursorRect(lastWord).bottom() < instructions->viewport()->height());
    }

private:
    std::optional<QTemporaryDir> folder_;
};

QTEST_MAIN(TestSavedGameRenamer)
#include "tst_saved_game_renamer.moc"
