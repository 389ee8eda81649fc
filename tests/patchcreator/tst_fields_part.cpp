/*
 * Drives the Fields part of the Patch Creator through its real widgets and compares the game file
 * that results with bytes built from the fixture and a hand-written listing of fields. An edit
 * first lives in the table model as a pending value, Save turns the pending values into one step
 * of the game's history, and the table is then read again from the file. Between the model and the
 * view sits a filter, so a row found in the model has to be mapped before the view can use it.
 * Answers to modal windows are set up before the click that opens them, because the click returns
 * after the window has closed. A mod file takes a second way in: it is opened or dropped, shown
 * beside the values now, and then applied.
 */
#include "fields/country_check.h"
#include "gamefile/field.h"
#include "gamefile/file_lock.h"
#include "history/change_game.h"
#include "mod_naming.h"
#include "mods/field_table.h"
#include "mods/mod_file.h"
#include "patchcreator/field_filter.h"
#include "patchcreator/field_table_model.h"
#include "patchcreator/fields_part.h"
#include "patchcreator/patch_creator.h"
#include "support/counting_reads.h"
#include "support/failing_file.h"
#include "support/field_listing.h"
#include "support/fresh_settings.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "support/stack_files.h"
#include "support/typing.h"
#include "widgets/message_box.h"
#include "widgets/save_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <optional>
#include <set>

namespace {

// Finds a descendant at any depth by its object name. It gives null when the name or the type does
// not match, and many callers use the result at once, so a widget renamed in the part stops the
// test here rather than failing a comparison.
template <typename T>
T* child(const QObject& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

// Messages show paths with the platform's separators, so an expected path goes through the same
// conversion before it is compared.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A field of the hand-written listing by its key.
ListedField listed(const QString& key) {
    // The key is the screen and the box joined by a dot, as in "english.Text5"; the first match
    // wins.
    for (const ListedField& field : listedFields()) {
        if (field.screen + u'.' + field.box == key) {
            return field;
        }
    }
    // qFatal ends the program, which is why no return follows: a mistyped key stops the run
    // instead of giving an empty field.
    qFatal("%s is not in the listing", qPrintable(key));
}

// Where the listing says the field is first written.
FilePos firstWrite(const QString& key) {
    // The field must have at least one write position. Some listed fields have none, and first()
    // on an empty list is not allowed.
    return listed(key).writes.first();
}

// The model's row that shows the field.
int rowOf(const FieldTableModel& model, const QString& key) {
    // The row counts in the model, not in the filter. It matches the field's own key, which need
    // not be the text of the key column: the wage limit is asked for as "wages.-" while its cell
    // reads "wageLimit".
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.fieldRow(row).field->key() == key) {
            return row;
        }
    }
    // A key without a row gives -1, which a test that takes keys from its data checks before it
    // uses the row.
    return -1;
}

// Takes the base class so that it reads the display text of the model and of the filter alike; the
// row counts in whichever of them is passed.
QString cell(const QAbstractItemModel& model, int row, int column) {
    return model.index(row, column).data().toString();
}

// The keys of the rows a filter shows, in order.
QStringList shownKeys(const FieldFilter& filter) {
    QStringList keys;
    // The rows are the filter's own, so the result shows both what passes and the order in which
    // the view lists it.
    for (int row = 0; row < filter.rowCount(); ++row) {
        keys.append(cell(filter, row, FieldTableModel::kKey));
    }
    return keys;
}

// Makes an edit by the model's setData, without opening an editor. The value becomes pending and
// the game file is left alone until Save; the result is false when the model refuses the value.
bool edit(FieldsPart& part, const QString& key, const QString& value) {
    FieldTableModel& model = *part.model();
    return model.setData(model.index(rowOf(model, key), FieldTableModel::kNow), value);
}

void selectRows(FieldsPart& part, const QStringList& keys) {
    auto* table = child<QTableView>(part, "fieldTable");
    // The selections below add to what is selected, so rows left from an earlier call would
    // otherwise stay in.
    table->clearSelection();
    for (const QString& key : keys) {
        // The view shows the filter, so the model's index has to be mapped. The row must pass the
        // current filter, since a hidden one has no index there.
        const QModelIndex index =
            part.filter()->mapFromSource(part.model()->index(rowOf(*part.model(), key), 0));
        // Select adds to the rows already taken in this loop, and Rows widens the single cell of
        // column 0 to its whole row.
        table->selectionModel()->select(index,
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The fixture's bytes with a text written at every position the listing gives for the field.
QByteArray withText(QByteArray bytes, const QString& key, const QByteArray& text) {
    // One field can be written at several places in the file, and a save has to change them all.
    // The text is given with its padding, as in "Svensk " with one space to cover the 7 bytes of
    // "English".
    for (const FilePos position : listed(key).writes) {
        bytes = withBytes(bytes, position, text);
    }
    return bytes;
}

// Drops files onto a widget as a file manager would: the drag enters, then the files drop.
bool dropFiles(QWidget* target, const QStringList& paths) {
    // The events keep a pointer to this data rather than a copy, so it has to outlive both of
    // them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    const QPoint centre = target->rect().center();
    // The enter cannot be left out: Qt hands a drop to the widget that accepted the enter, so a
    // drop sent alone would reach no widget.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Tells whether the window took the drop, not whether the files were of any use to it.
    return drop.isAccepted();
}

// The access key letter of a caption ("Re&vert" -> 'V'), or none.
QChar accessKey(const QString& caption) {
    // In "Re&vert" the mark is at 2, so the letter at 3 is taken and made upper case, which lets
    // "&v" and "&V" count as the same key. A caption with no mark, or with the mark as its last
    // character, gives a null QChar.
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
}

}  // namespace

// QtTest runs the private slots in turn, with init and cleanup around every test and around every
// row of its data. A slot ending in _data fills the table that the slot of the same name fetches
// from. The tests build their own fixture and part, so they can run alone or in any order.
class TestFieldsPart : public QObject {
    Q_OBJECT
private slots:
    // What one test's Patch Creator remembers is not the next one's.
    void init() { settings_.emplace(); }
    // The settings are dropped first so that they are gone whatever the window check finds.
    void cleanup() {
        settings_.reset();
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    // One row a field of the hand-written listing, in its order, with its width and offsets.
    void theRowsAreTheListedFields() {
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        const FieldTableModel& model = *part.model();
        const QList<ListedField>& fields = listedFields();
        // The counts are compared before the loop, which keeps fields.at(row) in range and catches
        // a field missing from the end of the table.
        QCOMPARE(model.rowCount(), int(fields.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            const ListedField& field = fields.at(row);
            QStringList offsets;
            // A field that nothing writes still shows an offset, the place it is read from.
            for (const FilePos position :
                 field.writes.isEmpty() ? QList{field.read} : field.writes) {
                // The listing counts positions from 1 and the table shows offsets from 0, in upper
                // case hexadecimal: position 27 is shown as 0x1A. Only the digits are made upper
                // case, so the x stays small.
                offsets.append(QStringLiteral("0x") +
                               QString::number(position.value - 1, 16).toUpper());
            }
            // The wage limit is named as mods name it; its reference values, which nothing
            // writes, have no name.
            const QString key =
                field.screen != QLatin1String("wages")       ? field.screen + u'.' + field.box
                : field.label == QLatin1String("Wage limit") ? QStringLiteral("wageLimit")
                                                             : QStringLiteral("-");
            QCOMPARE(cell(model, row, FieldTableModel::kKey), key);
            QCOMPARE(cell(model, row, FieldTableModel::kLabel), field.label);
            QCOMPARE(cell(model, row, FieldTableModel::kWidth), QString::number(field.width));
            QCOMPARE(cell(model, row, FieldTableModel::kOffsets),
                     offsets.join(QStringLiteral(", ")));
        }
        // The fixture's zero-padded text: its room is what the zero bytes leave.
        const int premier = rowOf(model, QStringLiteral("english.Text5"));
        QCOMPARE(cell(model, premier, FieldTableModel::kNow), QStringLiteral("Premier League"));
        // The field holds 16 bytes and "Premier League" takes 14, which leaves 2.
        QCOMPARE(cell(model, premier, FieldTableModel::kRoomLeft), QStringLiteral("2"));
    }

    // An edit is written as one step of the history, the whole file compared; reverting to the
    // original and saving gives back the original's very bytes, zero padding included.
    void anEditIsSavedAsOneStepAndReverted() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        auto* save = child<QPushButton>(part, "fieldsSave");
        auto* revert = child<QPushButton>(part, "revertToOriginal");
        // With nothing pending there is nothing to save.
        QVERIFY(!save->isEnabled());
        selectRows(part, {QStringLiteral("english.Text5")});
        // A selected row is not enough for Revert: before the first save the history holds no
        // original to go back to, and the tooltip gives that as the reason.
        QVERIFY(!revert->isEnabled());
        QVERIFY(revert->toolTip().contains(QStringLiteral("keeps no original")));

        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        const int row = rowOf(*part.model(), QStringLiteral("english.Text5"));
        QCOMPARE(cell(*part.model(), row, FieldTableModel::kEdited), QStringLiteral("*"));
        QVERIFY(part.model()
                    ->index(row, FieldTableModel::kNow)
                    .data(Qt::FontRole)
                    .value<QFont>()
                    .bold());
        QCOMPARE(part.model()->pendingRows(), QList<int>{row});
        // The edit is marked in the table, with a star and bold type, but has not reached the
        // file.
        COMPARE_FILE(fixture.current(), fixture.original());

        MessageBox::Recorder messages;
        // The spy has to exist before the click, because the signal is sent while the click is
        // handled.
        QSignalSpy told(&part, &FieldsPart::saved);
        save->click();
        QCOMPARE(messages.prompts(), QStringList());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(),
                 QStringLiteral("1 field has been saved to %1.").arg(native(fixture.path())));
        // A saved text is filled up with spaces: 11 letters and 5 spaces make the 16 bytes. The
        // original filled the same field with zero bytes, a difference that matters for the revert
        // below.
        const QByteArray saved = withBytes(
            fixture.original(), firstWrite(QStringLiteral("english.Text5")), "Allsvenskan     ");
        COMPARE_FILE(fixture.current(), saved);
        QVERIFY(part.model()->pendingRows().isEmpty());
        // After the save the table knows the original, so its value stays in view beside the new
        // one.
        QCOMPARE(cell(*part.model(), row, FieldTableModel::kOriginal),
                 QStringLiteral("Premier League"));
        QVERIFY(cell(*part.model(), row, FieldTableModel::kSource)
                    .contains(QStringLiteral("Patch Creator: Fields: saved 1 field")));

        std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        QCOMPARE(history->steps().first().cause,
                 QStringLiteral("Patch Creator: Fields: saved 1 field"));
        // The history names the change by its field key, and one changed field makes one change.
        QCOMPARE(history->steps().first().changes.size(), 1);
        QCOMPARE(history->steps().first().changes.first().key, QStringLiteral("english.Text5"));

        selectRows(part, {QStringLiteral("english.Text5")});
        // The same row that could not be reverted before now can be, since the save has left an
        // original behind.
        QVERIFY(revert->isEnabled());
        // Revert only makes the original's value pending; the comparison after it shows the file
        // still as it was saved.
        revert->click();
        QCOMPARE(cell(*part.model(), row, FieldTableModel::kNow), QStringLiteral("Premier League"));
        COMPARE_FILE(fixture.current(), saved);
        save->click();
        // The two bytes after "Premier League" have to be zero again. Saving the same words as a
        // typed text would put spaces there, and the whole-file comparison would fail.
        COMPARE_FILE(fixture.current(), fixture.original());
        history = historyOf(fixture.path());
        QVERIFY(history);
        // The revert is added as a second step; it does not take the first one away.
        QCOMPARE(history->steps().size(), 2);
    }

    // Ctrl+S, pressed while a value is still being typed, saves that value with the
    // other edits, as one step.
    void ctrlSSavesTheValueBeingTyped() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        part.show();
        // The window must be active, not just visible, for the key press to be treated as the
        // window's shortcut.
        QVERIFY(QTest::qWaitForWindowActive(&part));
        // This first edit is already in the model, while the second one below stays in an open
        // editor, so the save has to gather both.
        QVERIFY(edit(part, QStringLiteral("english.Text1"), QStringLiteral("Svensk")));
        auto* table = child<QTableView>(part, "fieldTable");
        const QModelIndex premier = part.filter()->mapFromSource(part.model()->index(
            rowOf(*part.model(), QStringLiteral("english.Text5")), FieldTableModel::kNow));
        table->setCurrentIndex(premier);
        table->edit(premier);
        auto* editor = child<QLineEdit>(*table, "fieldEditor");
        QVERIFY(editor);
        // Setting the text does not end the edit: at this point the model knows nothing of
        // "Allsvenskan".
        editor->setText(QStringLiteral("Allsvenskan"));
        MessageBox::Recorder messages;
        // The key goes to the editor, where a typing user's focus is, and the shortcut still has
        // to be noticed from there. The open value must reach the model before the save is
        // planned, or it would be left out.
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        // The expected file holds both edits, each filled with spaces to its field's width: 7
        // bytes for the first and 16 for the second.
        QByteArray saved = withText(fixture.original(), QStringLiteral("english.Text1"), "Svensk ");
        saved = withBytes(saved, firstWrite(QStringLiteral("english.Text5")), "Allsvenskan     ");
        COMPARE_FILE(fixture.current(), saved);
        QVERIFY(part.model()->pendingRows().isEmpty());
        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history && history->steps().size() == 1);
    }

    // A field changed on disk after the edit was typed is not written over unless the user
    // says so, even once the table has read the file again (as it does when its tab is shown);
    // with No, the file stays and the edit is kept.
    void aFieldChangedSinceReadIsAskedAbout_data() {
        // With true the part reads the file again between the outside change and the save. The new
        // reading must not be taken as what the user saw when typing, or the question would be
        // lost.
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("before the table reads it again") << false;
        QTest::newRow("after the table read it again") << true;
    }
    void aFieldChangedSinceReadIsAskedAbout() {
        QFETCH(bool, readAgain);
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        // "Eredivisie" has 10 letters and 6 zero bytes fill the field. The length 16 is passed
        // because the text would otherwise be cut at the first zero byte.
        const QByteArray elsewhere =
            withBytes(fixture.original(), firstWrite(QStringLiteral("english.Text5")),
                      QByteArray("Eredivisie\0\0\0\0\0\0", 16));
        // The file is written directly, without a step of history, as a program outside would do
        // it.
        writeFile(fixture.path(), elsewhere);
        if (readAgain) {
            part.refresh();
            // Reading the file again must keep the pending edit.
            QCOMPARE(part.model()->pendingRows().size(), 1);
        }

        MessageBox::Recorder messages;
        // The answer No is queued before the click, since the question opens and closes inside it.
        messages.answerNext(false);
        child<QPushButton>(part, "fieldsSave")->click();
        // value(0) gives an empty record when no message was shown, so a missing question fails
        // the check instead of reading past the list.
        QVERIFY(messages.shown().value(0).question);
        QVERIFY2(messages.shown().value(0).prompt.contains(QStringLiteral("now \"Eredivisie\"")),
                 qPrintable(messages.shown().value(0).prompt));
        COMPARE_FILE(fixture.current(), elsewhere);
        QCOMPARE(part.model()->pendingRows().size(), 1);

        // The same edit is saved again without being typed again, this time with Yes.
        messages.answerNext(true);
        child<QPushButton>(part, "fieldsSave")->click();
        COMPARE_FILE(
            fixture.current(),
            withBytes(elsewhere, firstWrite(QStringLiteral("english.Text5")), "Allsvenskan     "));
    }

    // A Save reads the game file twice: to plan the change, and, written, to show the table.
    void aSaveReadsTheFileTwice() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        MessageBox::Recorder messages;
        // Counting starts here so that the reading done when the part was built is left out.
        const CountingReads reads;
        child<QPushButton>(part, "fieldsSave")->click();
        // Shows that the save went through; a save that gave up early could read less and make the
        // count meaningless.
        QVERIFY(part.model()->pendingRows().isEmpty());
        // The count is in bytes, so two whole readings of a file of N bytes give 2N, and one
        // reading more would give 3N.
        QCOMPARE(reads.bytesRead(fixture.path()), 2 * fixture.original().size());
    }

    // The question is asked with the file let go: another Korvane's change made while it is
    // open lands, and the Save then plans again from what the file holds, here with nothing
    // left in the way, so it writes without asking again and says why.
    void aChangeWhileTheSaveAsksLandsAndIsPlannedAgain() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        const FilePos text5 = firstWrite(QStringLiteral("english.Text5"));
        // The field no longer holds the value the edit was typed over, so the first plan has to
        // stop and ask.
        writeFile(fixture.path(),
                  withBytes(fixture.original(), text5, QByteArray("Eredivisie\0\0\0\0\0\0", 16)));
        // The other Korvane puts the league back and changes another field.
        const QByteArray other =
            withText(fixture.original(), QStringLiteral("english.Text1"), "Xy");

        MessageBox::Recorder messages;
        bool landed = false;
        // Runs while the question is open, before its answer is given back to the save.
        messages.whileNextAsked([&] {
            // A lock still held would stop this change at once rather than after a wait.
            const std::chrono::milliseconds wait = FileLock::wait();
            FileLock::setWait(std::chrono::milliseconds(0));
            ChangeWay way;
            // The plan ignores the bytes it is handed and gives the prepared file as the whole
            // result.
            way.plan = [&other](const QByteArray&, bool) { return ChangePlan{other}; };
            way.cause = StepCause::change(QStringLiteral("the tool"));
            const FileResult<ChangeDone> done = changeGame(fixture.path(), way);
            // Both parts are needed: a change can end without an error and still have written
            // nothing.
            landed = done.ok() && done.value().written;
            // The wait is shared by the whole program, so it has to be put back before the save
            // goes on and before later tests run.
            FileLock::setWait(wait);
        });
        messages.answerNext(true);
        child<QPushButton>(part, "fieldsSave")->click();

        QVERIFY(landed);
        // Both changes are in the file: "Xy" from the other side and the league from this save.
        // Writing the first plan after all would have lost "Xy".
        COMPARE_FILE(fixture.current(), withBytes(other, text5, "Allsvenskan     "));
        QVERIFY(messages.shown().value(0).question);
        // The second message explains why the file was planned again.
        QVERIFY2(messages.shown().value(1).prompt.startsWith(
                     QStringLiteral("%1 was changed while the question was open")
                         .arg(native(fixture.path()))),
                 qPrintable(messages.shown().value(1).prompt));
        QVERIFY(part.model()->pendingRows().isEmpty());
    }

    // A save the disk refuses names the file and the reason, writes nothing, and keeps the
    // edit to try again.
    void aSaveThatCannotBeWrittenKeepsTheEdit() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        MessageBox::Recorder messages;
        {
            // The braces limit the failing writes to the click, so they are over before the checks
            // below.
            const FailingWrites fullDisk(0, FailingWrites::Writes::OutsideDataFolder);
            child<QPushButton>(part, "fieldsSave")->click();
        }
        // A refused save must not leave a half-written file, so the whole of it is compared.
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(messages.prompts().size(), 1);
        QVERIFY2(messages.prompts().first().contains(native(fixture.path())) &&
                     messages.prompts().first().contains(QStringLiteral("No space left")),
                 qPrintable(messages.prompts().first()));
        // Comparing with an optional catches both a lost edit and one whose text was changed.
        QCOMPARE(part.model()->pending(rowOf(*part.model(), QStringLiteral("english.Text5"))),
                 std::optional(QStringLiteral("Allsvenskan")));
    }

    // A save that finds the game file unreadable (cut short since the table read it) names it,
    // keeps every edit and the table as they were, and saves them once the file is back.
    void aSaveThatCannotReadTheFileKeepsTheEdits() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        const QByteArray& whole = fixture.original();
        // The file is cut after the table has read it, so the part still shows good rows when the
        // save finds the file too short.
        writeFile(fixture.path(), whole.first(1000));
        MessageBox::Recorder messages;
        child<QPushButton>(part, "fieldsSave")->click();
        QCOMPARE(messages.prompts().size(), 1);
        QVERIFY2(messages.prompts().first().contains(native(fixture.path())),
                 qPrintable(messages.prompts().first()));
        QCOMPARE(part.model()->pending(rowOf(*part.model(), QStringLiteral("english.Text5"))),
                 std::optional(QStringLiteral("Allsvenskan")));
        // The info line tells the length that was found, which explains to the user why the file
        // cannot be read.
        QVERIFY(child<QLabel>(part, "fieldsInfo")->text().contains(QStringLiteral("1000")));

        writeFile(fixture.path(), whole);
        // Nothing is typed again: the edit kept from the failed save is the one written now.
        child<QPushButton>(part, "fieldsSave")->click();
        COMPARE_FILE(
            fixture.current(),
            withBytes(whole, firstWrite(QStringLiteral("english.Text5")), "Allsvenskan     "));
        QVERIFY(part.model()->pendingRows().isEmpty());
    }

    // A game file that cannot be read is named with the reason, and nothing is offered.
    void anUnreadableFileIsNamed() {
        GameFixture fixture;
        // The file is cut before the part is built, so the table has no earlier reading to fall
        // back on and stays empty.
        fixture.truncate(1000);
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        const QString told = child<QLabel>(part, "fieldsInfo")->text();
        QVERIFY2(told.contains(native(fixture.path())) && told.contains(QStringLiteral("1000")),
                 qPrintable(told));
        QCOMPARE(part.model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(part, "saveSelectedAsMod")->isEnabled());
    }

    // A country saved as its blank is warned about, as its screen warns, and still saved.
    void aBlankCountryIsWarnedAbout() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        // Five spaces are a real value and count as an edit; they are not taken as the field being
        // left alone.
        QVERIFY(edit(part, QStringLiteral("italian.Text10"), QStringLiteral("     ")));
        MessageBox::Recorder messages;
        child<QPushButton>(part, "fieldsSave")->click();
        // The file is compared first because the warning does not stop the save.
        COMPARE_FILE(
            fixture.current(),
            withBytes(fixture.original(), firstWrite(QStringLiteral("italian.Text10")), "     "));
        QCOMPARE(messages.prompts().size(), 1);
        // The check uses the screen's own constant, so the two places cannot drift apart in their
        // wording.
        QVERIFY2(messages.prompts().first().contains(CountryCheck::kPrompt),
                 qPrintable(messages.prompts().first()));
        QVERIFY(part.model()->pendingRows().isEmpty());
    }

    // An edit the field cannot hold is refused with the screens' reason beside the box, and the
    // text stays as typed; injuries and the wage limit are chosen from their values.
    void anEditIsRefusedWithTheReason_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("fits") << "english.Text5"
                              << "Allsvenskan" << true;
        // 11 letters, a space and 6 letters make 18, two more than the 16 bytes of the field.
        QTest::newRow("too long") << "english.Text5"
                                  << "Allsvenskan League" << false;
        // These are 11 characters, which would fit, so the capital omega is the sole reason to
        // refuse it.
        QTest::newRow("outside the code page")
            << "english.Text5" << QStringLiteral(u"Superliga \u03A9") << false;
        QTest::newRow("line of a multi-line field") << "credits.Text1"
                                                    << "Made by us" << true;
        // 42 characters on one line, against the 10 of the row above that fits.
        QTest::newRow("multi-line, too long")
            << "credits.Text1"
            << "Made by us, and by many more of us besides" << false;
    }
    void anEditIsRefusedWithTheReason() {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        // The editor is opened by the view in its cell, so the part has to be on the screen first.
        part.show();
        QVERIFY(QTest::qWaitForWindowExposed(&part));
        auto* table = child<QTableView>(part, "fieldTable");
        const int row = rowOf(*part.model(), key);
        const QModelIndex index =
            part.filter()->mapFromSource(part.model()->index(row, FieldTableModel::kNow));
        table->setCurrentIndex(index);
        table->edit(index);
        // Looked up as a plain widget because the field decides the kind of editor: a line edit
        // for one line, a plain text edit for several.
        QWidget* editor = table->findChild<QWidget*>(QStringLiteral("fieldEditor"));
        QVERIFY(editor);
        QVERIFY(!editor->accessibleName().isEmpty());
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // With everything selected the typing replaces the old value; without it the new text
            // would be added to the old one and be too long.
            line->selectAll();
        } else {
            qobject_cast<QPlainTextEdit*>(editor)->selectAll();
        }
        typeText(editor, typed);
        // Tab ends the edit in a box of one line and of several alike.
        QTest::keyClick(editor, Qt::Key_Tab);
        // A refused text must not become pending, so a later save cannot write it.
        QCOMPARE(part.model()->pending(row).has_value(), taken);
        if (taken) {
            QCOMPARE(*part.model()->pending(row), typed);
        } else {
            QWidget* stillOpen = table->findChild<QWidget*>(QStringLiteral("fieldEditor"));
            // The very same editor has to be there still. One that was closed and opened again
            // would show the old value and lose what was typed.
            QCOMPARE(stillOpen, editor);
            auto* line = qobject_cast<QLineEdit*>(editor);
            // The text is neither cut to the room there is nor put back.
            QCOMPARE(line ? line->text() : qobject_cast<QPlainTextEdit*>(editor)->toPlainText(),
                     typed);
        }
        part.close();
    }

    // A multi-line field takes a new line on the key its screen takes it on; the other Enter
    // ends the edit.
    void aMultiLineFieldTakesItsNewLineKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ctrlForNewLine");
        QTest::newRow("lines on Enter") << "credits.Text1" << false;
        QTest::newRow("lines on Ctrl+Enter") << "fanclub.Text3" << true;
    }
    void aMultiLineFieldTakesItsNewLineKey() {
        QFETCH(QString, key);
        QFETCH(bool, ctrlForNewLine);
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        part.show();
        QVERIFY(QTest::qWaitForWindowExposed(&part));
        auto* table = child<QTableView>(part, "fieldTable");
        const int row = rowOf(*part.model(), key);
        const QModelIndex index =
            part.filter()->mapFromSource(part.model()->index(row, FieldTableModel::kNow));
        table->setCurrentIndex(index);
        table->edit(index);
        auto* editor = table->findChild<QPlainTextEdit*>(QStringLiteral("fieldEditor"));
        QVERIFY(editor);
        editor->selectAll();
        // The two fields swap the keys: where plain Enter makes a new line Ctrl+Enter ends the
        // edit, and the other way round.
        const Qt::KeyboardModifiers newLine = ctrlForNewLine ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::KeyboardModifiers ends = ctrlForNewLine ? Qt::NoModifier : Qt::ControlModifier;
        QTest::keyClicks(editor, "Line one");
        QTest::keyClick(editor, Qt::Key_Return, newLine);
        QTest::keyClicks(editor, "Line two");
        // The first Enter must have gone into the text; had it ended the edit, "Line one" would be
        // pending here.
        QVERIFY(!part.model()->pending(row));
        QTest::keyClick(editor, Qt::Key_Return, ends);
        // The edit is taken a moment after the key, through the event loop, so the check is
        // repeated until it holds. The lines are joined by a plain "\n" in the model.
        QTRY_COMPARE(part.model()->pending(row),
                     std::optional(QStringLiteral("Line one\nLine two")));
        part.close();
    }

    // Typing on a row, whichever of its cells is current, edits its value now.
    void typingOnARowEditsItsValue() {
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        part.show();
        QVERIFY(QTest::qWaitForWindowActive(&part));
        auto* table = child<QTableView>(part, "fieldTable");
        const int row = rowOf(*part.model(), QStringLiteral("english.Text5"));
        table->setFocus();
        // The current cell is the label, which is not the value being edited, to show that the key
        // is led to the value column.
        table->setCurrentIndex(
            part.filter()->mapFromSource(part.model()->index(row, FieldTableModel::kLabel)));
        // The first key opens the editor, which takes the focus and the keys after it.
        QTest::keyClick(table, 'A');
        // The keys go to whatever has the focus now, so "A" and "llsvenskan" come together in the
        // editor. Sent to the table they would not show that the editor took over.
        QTest::keyClicks(QApplication::focusWidget(), "llsvenskan");
        // Enter ends the edit a moment later, as Qt's views do.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(part.model()->pending(row), std::optional(QStringLiteral("Allsvenskan")));
        part.close();
    }

    // Neither a saved game's name nor a wage reference value is edited here.
    void readOnlyRowsAreNotEditable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("editable");
        QTest::newRow("text") << "english.Text5" << true;
        QTest::newRow("injury") << "injuries.Command40" << true;
        // This key is the field's own and not the text of the key column; the row it finds first
        // has to be one that can be edited.
        QTest::newRow("wage limit") << "wages.-" << true;
        QTest::newRow("saved game") << "SaveGame.Text8" << false;
    }
    void readOnlyRowsAreNotEditable() {
        QFETCH(QString, key);
        QFETCH(bool, editable);
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        const int row = rowOf(*part.model(), key);
        QVERIFY2(row >= 0, qPrintable(key));
        const QModelIndex now = part.model()->index(row, FieldTableModel::kNow);
        QCOMPARE(part.model()->flags(now).testFlag(Qt::ItemIsEditable), editable);
        if (!editable) {
            // The flags only keep the view from opening an editor. The model has to refuse the
            // value itself too, for callers that set it directly.
            QVERIFY(!part.model()->setData(now, QStringLiteral("x")));
            // The tooltip tells the user why the value cannot be changed.
            QVERIFY(!now.data(Qt::ToolTipRole).toString().isEmpty());
        }
    }

    // A mod's value for each field it sets shows beside the value now; the entry the file does
    // not fit is marked, and applying without it writes the rest, whole file compared.
    void aModIsShownWithItsConflictAndAppliedWithoutIt() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        // The placed text becomes part of the fixture's original as well, so comparisons with
        // original() below expect "Eredivisie" in this field.
        fixture.place(firstWrite(QStringLiteral("english.Text5")),
                      QByteArray("Eredivisie\0\0\0\0\0\0", 16));
        // Each entry gives the key, the value it expects to replace and the new value. The first
        // expects "Premier League", which the file no longer holds, and the second fits.
        const QString mod = writeMod(fixture.folder() + "/swedish.json", "Swedish league",
                                     {{"english.Text5", "Premier League", "Allsvenskan"},
                                      {"english.Text1", "English", "Svensk"}});
        PatchCreator creator(fixture.path());
        auto* tabs = child<QTabWidget>(creator, "tabs");
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("fieldsTab"));
        QCOMPARE(tabs->currentIndex(), 0);
        // The drop goes to the window while the Fields tab shows, so the mod is opened in the
        // table and the tab stays.
        QVERIFY(dropFiles(&creator, {mod}));
        QCOMPARE(tabs->currentIndex(), 0);

        auto* part = child<FieldsPart>(creator, "fieldsTab");
        const FieldTableModel& model = *part->model();
        const int premier = rowOf(model, QStringLiteral("english.Text5"));
        const int nationality = rowOf(model, QStringLiteral("english.Text1"));
        QVERIFY(model.modCell(premier) && model.modCell(premier)->conflict);
        const QModelIndex conflict = model.index(premier, FieldTableModel::kWithMod);
        QVERIFY(conflict.data().toString().contains(QStringLiteral("conflict")));
        // The tooltip has to give all three values: what the mod expects, what it would write and
        // what the file holds.
        for (const char* fact : {"Premier League", "Allsvenskan", "Eredivisie"}) {
            QVERIFY2(conflict.data(Qt::ToolTipRole).toString().contains(QLatin1String(fact)),
                     qPrintable(conflict.data(Qt::ToolTipRole).toString()));
        }
        QCOMPARE(cell(model, nationality, FieldTableModel::kWithMod), QStringLiteral("Svensk"));
        QVERIFY(!model.modCell(nationality)->conflict);
        // A field the mod does not name has no mod value at all, which differs from having an
        // empty one.
        QVERIFY(!model.modCell(rowOf(model, QStringLiteral("english.Text2"))));

        MessageBox::Recorder messages;
        child<QPushButton>(creator, "applyWithoutConflicts")->click();
        // The conflicting league is left alone and just the nationality changes, at each of its
        // places.
        COMPARE_FILE(fixture.current(),
                     withText(fixture.original(), QStringLiteral("english.Text1"), "Svensk "));
        QCOMPARE(messages.prompts().size(), 1);
        // This is the field's label, with a small l. The check minds the case, so the mod's value
        // "Premier League" alone would not pass it.
        QVERIFY2(messages.prompts().first().contains(QStringLiteral("Premier league")),
                 qPrintable(messages.prompts().first()));
        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history && history->steps().size() == 1);
        QCOMPARE(
            history->steps().first().cause,
            QStringLiteral("Patch Creator: Fields: applied Swedish league without its conflicts"));
        // The change carries the mod's name as its source, which is what the table can later show
        // and filter by.
        QCOMPARE(history->steps().first().changes.first().source, QStringLiteral("Swedish league"));
        // The table has read the file again after applying, so the value now is the mod's.
        QCOMPARE(cell(model, nationality, FieldTableModel::kNow), QStringLiteral("Svensk"));

        // Dropped while another part shows, a mod joins the list of files to apply.
        tabs->setCurrentWidget(child<QWidget>(creator, "makeTab"));
        QVERIFY(dropFiles(&creator, {mod}));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("applyTab"));
        QCOMPARE(child<QListWidget>(creator, "patchList")->count(), 1);
    }

    // A "%1" in a mod's name or path is shown as it stands: in the line that tells the mod and
    // in the cell that says which mod set a field.
    void aPercentInAModsNameIsShownAsItStands() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        // The "%1" stands in the name and in the path. A text filled in by one arg() after another
        // would put the next value in its place.
        const QString name = QStringLiteral("Swedish %1 league");
        const QString mod = writeMod(fixture.folder() + "/swedish%1.json", name,
                                     {{"english.Text5", "Premier League", "Allsvenskan"}});
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        part.openMod(mod);
        // The expected text is joined with plus signs, not with arg(), so that the test cannot
        // make the mistake it looks for.
        QCOMPARE(child<QLabel>(part, "modInfo")->text(),
                 "Mod: " + name + " (" + native(mod) +
                     "): 1 of its 1 entries change the file, 0 in conflict with it.");
        MessageBox::Recorder messages;
        messages.answerNext(true);
        child<QPushButton>(part, "applyMod")->click();
        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), firstWrite(QStringLiteral("english.Text5")),
                               "Allsvenskan     "));
        // The name appears twice in the cell, as the mod and again inside the cause of the step,
        // and has to come through unchanged in both.
        QCOMPARE(cell(*part.model(), rowOf(*part.model(), QStringLiteral("english.Text5")),
                      FieldTableModel::kSource),
                 name + " (step 1: Patch Creator: Fields: applied " + name + ")");
    }

    // Applying whole asks first where the mod does not fit; No writes nothing.
    void applyingWholeAsksOverAConflict() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        fixture.place(firstWrite(QStringLiteral("english.Text5")),
                      QByteArray("Eredivisie\0\0\0\0\0\0", 16));
        const QString mod = writeMod(fixture.folder() + "/swedish.json", "Swedish league",
                                     {{"english.Text5", "Premier League", "Allsvenskan"}});
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        part.openMod(mod);
        MessageBox::Recorder messages;
        // No answer has been queued for this first click, and the question then counts as answered
        // No: the file below is unchanged.
        child<QPushButton>(part, "applyMod")->click();
        QVERIFY(messages.shown().value(0).question);
        COMPARE_FILE(fixture.current(), fixture.original());
        messages.answerNext(true);
        child<QPushButton>(part, "applyMod")->click();
        // With Yes the mod's value replaces "Eredivisie", although the mod expected to find
        // "Premier League".
        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), firstWrite(QStringLiteral("english.Text5")),
                               "Allsvenskan     "));
    }

    // A file that is no mod is named with the reason, and nothing is shown.
    void aFileThatIsNoModIsNamed() {
        GameFixture fixture;
        // The file is written like a good mod but names a field that does not exist.
        const QString broken =
            writeMod(fixture.folder() + "/broken.json", "Broken", {{"english.NoSuchBox", "", "x"}});
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        MessageBox::Recorder messages;
        part.openMod(broken);
        QVERIFY2(messages.prompts().value(0).contains(native(broken)),
                 qPrintable(messages.prompts().value(0)));
        QVERIFY(messages.prompts().value(0).contains(QStringLiteral("english.NoSuchBox")));
        // The refused file is not kept as the open mod, so there is nothing to apply.
        QVERIFY(!child<QPushButton>(part, "applyMod")->isEnabled());
    }

    // The selected rows' values now (or their edits) go into a mod, each with the original's
    // value as the value it replaces.
    void savesTheSelectedRowsAsAMod() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        // This value is saved at once and the league below stays a pending edit, so the mod has to
        // take one value from the file and one from the table.
        QVERIFY(edit(part, QStringLiteral("english.Text1"), QStringLiteral("Svensk")));
        {
            // The recorder lives in its own block so that messages of this first save are not
            // counted among those checked later.
            MessageBox::Recorder quiet;
            child<QPushButton>(part, "fieldsSave")->click();
        }
        QVERIFY(edit(part, QStringLiteral("english.Text5"), QStringLiteral("Allsvenskan")));
        // The saved game's name is selected too but cannot be edited, so it must be left out:
        // three rows selected, two entries below.
        selectRows(part, {QStringLiteral("english.Text1"), QStringLiteral("english.Text5"),
                          QStringLiteral("SaveGame.Text8")});
        SaveDialog::Answers saveAs;
        // The name for the file is queued beforehand, like the answers to questions.
        saveAs.answerNext(fixture.folder() + "/swedish.json");
        MessageBox::Recorder messages;
        // The driver has to be in place before the click, which does not return until the window
        // asking for the mod's name has closed.
        ModalDriver driver(namingTheMod(QStringLiteral("Swedish league")));
        QSignalSpy told(&part, &FieldsPart::saved);
        child<QPushButton>(part, "saveSelectedAsMod")->click();
        QCOMPARE(messages.prompts(), QStringList());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().first().toString().startsWith(
                     QStringLiteral("The mod has been saved to %1.")
                         .arg(native(fixture.folder() + "/swedish.json"))),
                 qPrintable(told.first().first().toString()));
        // The mod is read back from the disk, which shows that the file written is one the program
        // itself accepts.
        const auto mod = Mods::readMod(fileBytes(fixture.folder() + "/swedish.json"));
        QVERIFY(mod.ok());
        QCOMPARE(mod.value().info.name, QStringLiteral("Swedish league"));
        QCOMPARE(mod.value().entries.size(), 2);
        QCOMPARE(mod.value().entries.at(0).newValue, QStringLiteral("Svensk"));
        // The old value comes from the original. The game file already holds "Svensk", so taking
        // the old value from there would make the entry change nothing.
        QCOMPARE(mod.value().entries.at(0).oldValue, std::optional(QStringLiteral("English")));
        // The pending edit goes into the mod although it has not been saved to the game.
        QCOMPARE(mod.value().entries.at(1).newValue, QStringLiteral("Allsvenskan"));
        QCOMPARE(mod.value().entries.at(1).oldValue,
                 std::optional(QStringLiteral("Premier League")));
    }

    // The model and its filter keep Qt's rules through reading, editing, a mod and filtering.
    void theModelKeepsQtsRules() {
        GameFixture fixture;
        FieldTableModel model;
        FieldFilter filter(&model);
        // The testers watch the signals from here on, so they are attached before the first rows
        // arrive. In this mode a broken rule counts as a failure of the test.
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester filterTester(
            &filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Mods::FieldTableInput input;
        input.game = fixture.original();
        // The original is the game file itself, so the table starts with nothing changed.
        input.original = QByteArrayView(fixture.original());
        model.setRows(Mods::fieldTable(input));
        QVERIFY(model.setPending(rowOf(model, QStringLiteral("english.Text5")),
                                 QStringLiteral("Allsvenskan")));
        // The search looks at the pending value and ignores case: "allsv" finds the edit just
        // made, which is in no file.
        filter.setSearch(QStringLiteral("allsv"));
        QCOMPARE(filter.rowCount(), 1);
        // The list has one place for each row of the model; an empty place means that the mod has
        // no value for it.
        QList<std::optional<FieldTableModel::ModCell>> cells(model.rowCount());
        cells[0] = FieldTableModel::ModCell{QStringLiteral("Svensk"), true,
                                            QStringLiteral("English"), QStringLiteral("Engels")};
        model.setModCells(cells);
        filter.setSearch({});
        // A screen is chosen before the edits are cleared and the rows set again, so the filter
        // goes through both with part of the rows hidden.
        filter.setScreen(QStringLiteral("german"));
        model.clearPending();
        model.setRows(Mods::fieldTable(input));
        filter.setScreen({});
        // With both filters cleared every row has to be back, none lost or doubled on the way.
        QCOMPARE(filter.rowCount(), model.rowCount());
    }

    // Search and the filters, alone and together.
    void searchAndFiltersShowTheRowsAsked_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("changedOnly");
        QTest::addColumn<QString>("setBy");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("keys");
        const QString any;
        // Here an empty list of keys stands for the whole table. The test tells this from "nothing
        // matches", whose list is empty too, by the search being empty.
        QTest::newRow("everything") << any << false << any << any << QStringList();
        QTest::newRow("a key, any case")
            << "SCOTTISH.text14" << false << any << any << QStringList{"scottish.Text14"};
        QTest::newRow("the value now")
            << "allsvenskan" << false << any << any << QStringList{"english.Text5"};
        // The league now reads "Allsvenskan", so this row is found by its original value; the
        // changed filter keeps out unchanged rows with the same words.
        QTest::newRow("the original's value, changed")
            << "premier league" << true << any << any << QStringList{"english.Text5"};
        QTest::newRow("a label") << "w/screen shield" << false << any << any
                                 << QStringList{"english.Text17"};
        QTest::newRow("changed since the original")
            << any << true << any << any << QStringList{"english.Text1", "english.Text5"};
        QTest::newRow("set by a mod")
            << any << false << "Swedish league" << any << QStringList{"english.Text5"};
        QTest::newRow("changed and searched")
            << "nationality" << true << any << any << QStringList{"english.Text1"};
        // Without the changed filter a second field of the screen matches as well, and the keys
        // are expected in the order of the table.
        QTest::newRow("a screen and a search") << "premier" << false << any << "english"
                                               << QStringList{"english.Text5", "english.Text6"};
        QTest::newRow("nothing matches")
            << "no such text anywhere" << false << any << any << QStringList{};
    }
    void searchAndFiltersShowTheRowsAsked() {
        QFETCH(QString, search);
        QFETCH(bool, changedOnly);
        QFETCH(QString, setBy);
        QFETCH(QString, screen);
        QFETCH(QStringList, keys);
        const QByteArray original = GameFixture::edition16Bytes();
        QByteArray now =
            withBytes(original, firstWrite(QStringLiteral("english.Text5")), "Allsvenskan     ");
        // The nationality differs too, which makes two changed fields.
        now = withText(now, QStringLiteral("english.Text1"), "Svensk ");
        Mods::FieldTableInput input;
        input.game = now;
        // The original is passed as a view that owns no bytes, so the local array has to live as
        // long as the input is used.
        input.original = QByteArrayView(original);
        // The league was set in step 2 with a mod named as its source, which is the name the "set
        // by a mod" row filters on.
        input.sources.insert(
            QStringLiteral("english.Text5"),
            ValueSource{
                2, {}, QStringLiteral("korvane-cli import"), QStringLiteral("Swedish league")});
        // This one was set in step 1 without a mod, so filtering by the mod's name must not show
        // it although it has changed too.
        input.sources.insert(QStringLiteral("english.Text1"),
                             ValueSource{1, {}, QStringLiteral("English leagues"), {}});
        FieldTableModel model;
        model.setRows(Mods::fieldTable(input));
        FieldFilter filter(&model);
        // The four conditions are set one after the other and a row must meet them all; the order
        // in which they are set does not matter to the result.
        filter.setSearch(search);
        filter.setChangedOnly(changedOnly);
        filter.setSetBy(setBy);
        filter.setScreen(screen);
        if (keys.isEmpty() && search.isEmpty()) {
            QCOMPARE(filter.rowCount(), int(listedFields().size()));
        } else {
            // The lists are compared as they stand, so a wrong order fails as much as a missing
            // row.
            QCOMPARE(shownKeys(filter), keys);
        }
    }

    // Choosing a screen leaves the fields the listing gives for it, in the same order, and a
    // search narrows that choice further.
    void oneScreenShowsItsListedFields() {
        GameFixture fixture;
        FieldsPart part(fixture.path(), QStringLiteral("Patch Creator"));
        auto* screens = child<QComboBox>(part, "screenFilter");
        // The entry is found by the screen's key stored with it, not by its caption, which may
        // read differently.
        screens->setCurrentIndex(screens->findData(QStringLiteral("german")));
        QStringList expected;
        for (const ListedField& field : listedScreen(QStringLiteral("german"))) {
            expected.append(field.screen + u'.' + field.box);
        }
        QCOMPARE(shownKeys(*part.filter()), expected);
        // The search is typed into the box, so the link from the box to the filter is tested too.
        QTest::keyClicks(child<QLineEdit>(part, "fieldSearch"), "XYZ-none");
        QCOMPARE(part.filter()->rowCount(), 0);
    }

    // Ctrl+F goes to the search box; each of the part's controls is named for screen readers,
    // and no two access keys of the window, with the Fields part showing, are the same.
    void keysAndNames() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        auto* part = child<FieldsPart>(creator, "fieldsTab");
        // The focus starts in the table so that the check below can show it moving.
        child<QTableView>(*part, "fieldTable")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*part, "fieldSearch"));

        for (QWidget* control : part->findChildren<QWidget*>()) {
            // Qt's own parts of a control (a table's corner button, a box's clear button) carry
            // no name of ours.
            const bool ours = !control->objectName().isEmpty() &&
                              !control->objectName().startsWith(QStringLiteral("qt_"));
            // Limited to controls a user works with. Labels and plain containers need no
            // accessible name of their own.
            if (ours &&
                (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                 qobject_cast<QComboBox*>(control) || qobject_cast<QTableView*>(control))) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            }
        }
        auto* tabs = child<QTabWidget>(creator, "tabs");
        // Only one tab's page shows at a time, so the same letter may be used on two different
        // pages; each page gets a fresh set.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            std::set<QChar> keys;
            // The close button and the names of the tabs are there whichever page shows, so their
            // letters count against every page.
            QStringList captions{child<QPushButton>(creator, "closeButton")->text()};
            for (int other = 0; other < tabs->count(); ++other) {
                captions.append(tabs->tabText(other));
            }
            for (const QAbstractButton* action :
                 tabs->currentWidget()->findChildren<QAbstractButton*>()) {
                captions.append(action->text());
            }
            for (const QLabel* label : tabs->currentWidget()->findChildren<QLabel*>()) {
                // An access key in a label does something only when the label has a buddy to hand
                // the focus to; a mark in another label takes no key.
                if (label->buddy()) {
                    captions.append(label->text());
                }
            }
            for (const QString& caption : captions) {
                const QChar key = accessKey(caption);
                if (!key.isNull()) {
                    // insert() says false when the letter is already in the set: after "Re&vert"
                    // has put in V, any other caption with V fails here, and the message names the
                    // tab and the caption.
                    QVERIFY2(keys.insert(key).second,
                             qPrintable(tabs->tabText(tab) + ": " + caption));
                }
            }
        }
        creator.close();
    }

private:
    // Optional so that it can be built anew before each test and dropped after it, while the test
    // object itself lives for the whole run.
    std::optional<FreshSettings> settings_;
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated code for the class, needed because the class is declared in this source file and not
// in a header.
QTEST_MAIN(TestFieldsPart)
#include "tst_fields_part.moc"
