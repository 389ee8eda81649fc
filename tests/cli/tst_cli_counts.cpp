/*
 * Runs one data-driven test that stores a game file's original, overwrites the file with altered
 * bytes, and reads the resulting differences back through a widget and through two command-line
 * runs. The list taken from the widget becomes the reference text that the command-line output is
 * compared with. The steps share one file on disk, so their order matters: the question is
 * declined to leave the changes in place, and the restoring command runs last because it removes
 * them.
 */
#include "cli_runner.h"
#include "history/kept_original.h"
#include "patchcreator/history_part.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Texts of the fixture that end in zero bytes, and the same texts padded with spaces as a
// screen's Save pads them: each padded one differs only in its padding.
const FilePos kPremierLeague(0x1401B5);                               // english.Text5, 16 bytes
const FilePos kTransfers[] = {FilePos(0x140721), FilePos(0x14A85D)};  // one field, 17 bytes
const FilePos kFanClub(0x140855);                                     // 11 bytes
const FilePos kPublisher(0x1412B1);                                   // 18 bytes, filled

// Takes the array by value, so the caller's bytes stay as they were. Both places are overwritten,
// yet the rows expect them to add one field to the padding count, not two.
QByteArray transfersPadded(QByteArray bytes) {
    for (FilePos position : kTransfers) {
        bytes = withBytes(bytes, position, "Transfers        ");
    }
    return bytes;
}

}  // namespace

// The changes since the kept original are counted once, the same way, by the History part, its
// Restore question, and the tool's original and restore: the fields whose values differ; the
// fields that differ only in padding are told apart in one line, in the same words.
class TestCliCounts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // An empty padding text means that no such line is expected. The test looks only at the
    // padding column to decide this, so paddingWithOption must be empty in the same rows.
    void everyCountAgrees_data() {
        QTest::addColumn<QByteArray>("changed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("padding");
        QTest::addColumn<QString>("paddingWithOption");
        const QByteArray original = GameFixture::edition16Bytes();
        QByteArray outsideFields = original;
        // Inverting all the bits guarantees a different value whatever the byte was. Writing
        // through the index detaches the copy, so original is unchanged.
        outsideFields[0x10] = char(~outsideFields[0x10]);
        QTest::newRow("one change, one field padded")
            << transfersPadded(withBytes(original, kPremierLeague, "Allsvenskan     "))
            << "1 change"
            << "1 field differs only in padding (not counted as a change)"
            << "1 field differs only in padding (not counted as a change; --padding includes it)";
        QTest::newRow("padding only")
            << withBytes(original, kPremierLeague, "Premier League  ") << "0 changes"
            << "1 field differs only in padding (not counted as a change)"
            << "1 field differs only in padding (not counted as a change; --padding includes it)";
        // Five differences are split three to two: the inverted byte and four texts, with the two
        // transfers positions taken as one.
        QTest::newRow("fields and bytes outside them changed, several padded")
            << withBytes(withBytes(transfersPadded(withBytes(outsideFields, kPremierLeague,
                                                             "Allsvenskan     ")),
                                   kFanClub, "Fan Club   "),
                         kPublisher, "Korvane Games Ltd ")
            << "3 changes"
            << "2 fields differ only in padding (not counted as changes)"
            << "2 fields differ only in padding (not counted as changes; --padding includes "
               "them)";
        QTest::newRow("no padding") << withBytes(original, kPremierLeague, "Allsvenskan     ")
                                    << "1 change" << QString() << QString();
    }
    void everyCountAgrees() {
        QFETCH(QByteArray, changed);
        QFETCH(QString, count);
        QFETCH(QString, padding);
        QFETCH(QString, paddingWithOption);
        GameFixture game;
        DroppedHistory dropped(game.path());
        // Has to come before the altered bytes are written, while the file still holds its
        // original content.
        QVERIFY(KeptOriginals::keep(game.path(), game.original()).ok());
        writeFile(game.path(), changed);

        HistoryPart part(game.path(), QStringLiteral("Patch Creator"));
        part.refresh();
        auto* steps = part.findChild<QTreeWidget*>(QStringLiteral("historySteps"));
        // Also guards the next line, which dereferences the first item.
        QCOMPARE(steps->topLevelItemCount(), 1);
        QCOMPARE(steps->topLevelItem(0)->text(3), count + " since");
        const QString shown =
            part.findChild<QPlainTextEdit*>(QStringLiteral("historyChanges"))->toPlainText();
        // Cuts the padding line and its newline off the end. The comparison below puts them back,
        // which proves that the removed text really was that line.
        const QString listed = padding.isEmpty() ? shown : shown.chopped(padding.size() + 1);
        QCOMPARE(shown, listed + (padding.isEmpty() ? QString() : padding + u'\n'));
        // One line is listed per change: "3 changes" gives 3, and "0 changes" requires an empty
        // list.
        QCOMPARE(listed.count(u'\n'), count.section(u' ', 0, 0).toInt());

        MessageBox::Recorder messages;
        // The refusal is queued before the click, because the question is answered while the click
        // is being handled.
        messages.answerNext(false);
        part.findChild<QPushButton*>(QStringLiteral("restoreOriginal"))->click();
        // If nothing was asked, value(0) yields a default entry and the check below fails instead
        // of reading out of range.
        const QString question = messages.shown().value(0).prompt;
        QVERIFY2(question.endsWith("which undoes " + count + "." +
                                   (padding.isEmpty() ? QString() : "\n\n" + padding + ".")),
                 qPrintable(question));
        COMPARE_FILE(game.current(), changed);

        const CliRun original = runCli({"original", game.path()});
        QCOMPARE(original.status, 0);
        QVERIFY2(original.out.endsWith("Changed since then (" + count + "):\n" + listed +
                                       (padding.isEmpty() ? QString() : paddingWithOption + u'\n')),
                 qPrintable(original.out));

        const CliRun restored = runCli({"restore", game.path()});
        QCOMPARE(restored.status, 0);
        COMPARE_FILE(game.current(), game.original());
        const QStringList lines = restored.out.split(u'\n', Qt::SkipEmptyParts);
        // One line per change, perhaps the padding line, then the closing message: 3 + 1 + 1 = 5
        // for the row with three changes.
        QCOMPARE(lines.size(), listed.count(u'\n') + (padding.isEmpty() ? 0 : 1) + 1);
        if (!padding.isEmpty()) {
            QCOMPARE(lines.value(lines.size() - 2), padding);
        }
        QCOMPARE(lines.last(), QStringLiteral("The original of %1 has been restored.")
                                   .arg(QDir::toNativeSeparators(game.path())));
    }
};

// The class is declared in a source file, so its moc output has to be included here for the
// meta-object code to be built.
QTEST_MAIN(TestCliCounts)
#include "tst_cli_counts.moc"
