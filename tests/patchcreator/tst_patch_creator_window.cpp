/*
 * Drives a PatchCreator window over a game file that GameFixture makes, through key presses,
 * button clicks and edits put straight into its model, then checks the widgets and the bytes on
 * disk. Each test builds its own fixture and window, while init and cleanup give it settings of
 * its own. Message boxes, file dialogs and modal dialogs are handled by helper objects that have
 * to exist, with their answers queued, before the action that opens the box. The functions in the
 * unnamed namespace find widgets by object name and work out the bytes a save should leave.
 */
#include "app/application.h"
#include "mod_naming.h"
#include "patchcreator/field_table_model.h"
#include "patchcreator/fields_part.h"
#include "patchcreator/mod_details_dialog.h"
#include "patchcreator/patch_creator.h"
#include "support/failing_file.h"
#include "support/field_listing.h"
#include "support/fresh_settings.h"
#include "support/game_fixture.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/desktop_font.h"
#include "widgets/message_box.h"
#include "widgets/open_dialog.h"
#include "widgets/save_dialog.h"
#include "widgets/screen_font.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// The Patch Creator as a window of its own: what its Close asks, the desktop's font, the status
// line, what it remembers from one run to the next, how its Fields table keeps and extends its
// selection and counts what it shows.

namespace {

// In the form savedEdit() composes, screen, dot, box; edit() looks up the same key in the model,
// so both speak of one field.
const QString kEdited = QStringLiteral("english.Text5");

// Prompts and path boxes show the platform's separators, while the fixture and the file dialogs
// give Qt's forward slashes. On Windows "C:/a/b" becomes "C:\a\b"; elsewhere the path stays as it
// is.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The lookup goes by object name, so renaming the widget in the window makes this null.
FieldsPart* fieldsOf(const PatchCreator& creator) {
    return creator.findChild<FieldsPart*>(QStringLiteral("fieldsTab"));
}

// Gives the field a new value in the Fields table, not yet saved.
bool edit(const PatchCreator& creator, const QString& key, const QString& value) {
    FieldTableModel& model = *fieldsOf(creator)->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        // Matched by key and not by a fixed row, so the order of the table may change. A key that
        // isn't there and a value the model refuses both give false, which the callers turn into a
        // failed test.
        if (model.fieldRow(row).field->key() == key) {
            return model.setData(model.index(row, FieldTableModel::kNow), value);
        }
    }
    return false;
}

// The fixture's file with the edited field saved as "Allsvenskan".
QByteArray savedEdit(const GameFixture& fixture) {
    // The expected bytes come from the original file and the field listing, not from the model
    // under test. The new text is 16 bytes, 11 letters and 5 spaces, though edit() is given the
    // letters alone: the padding is part of what a save must write.
    for (const ListedField& field : listedFields()) {
        if (field.screen + u'.' + field.box == kEdited) {
            return withBytes(fixture.original(), field.writes.first(), "Allsvenskan     ");
        }
    }
    // A key that isn't listed gives empty bytes, which can't equal the game file, so the
    // comparison fails instead of passing unnoticed.
    return {};
}

QTableView* tableOf(const PatchCreator& creator) {
    return creator.findChild<QTableView*>(QStringLiteral("fieldTable"));
}

// The keys of the rows selected in the Fields table, in the table's order.
QStringList selectedKeys(const PatchCreator& creator) {
    QTableView* table = tableOf(creator);
    QStringList keys;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        // True when the whole row is selected, so a single selected cell doesn't count. That is
        // why the tests select with the Rows flag.
        if (table->selectionModel()->isRowSelected(row)) {
            keys.append(table->model()->index(row, FieldTableModel::kKey).data().toString());
        }
    }
    return keys;
}

enum class CloseBy { Button, Escape, Window };

void closeBy(PatchCreator& creator, CloseBy how) {
    switch (how) {
        case CloseBy::Button:
            creator.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
            return;
        case CloseBy::Escape:
            // Sent to the window itself, not to whichever child has the focus.
            QTest::keyClick(&creator, Qt::Key_Escape);
            return;
        case CloseBy::Window:
            // What the title bar's close button and Alt+F4 send.
            creator.close();
            return;
    }
}

}  // namespace

// QTest keeps the values of data columns in QVariant, so an enum used in addColumn and QFETCH has
// to be known to the meta-type system. The macro belongs outside any namespace.
Q_DECLARE_METATYPE(CloseBy)
Q_DECLARE_METATYPE(MessageBox::Unsaved)

class TestPatchCreatorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // QtTest runs init and cleanup around each data row too, so nothing one row's window remembers
    // reaches the next.
    void init() { settings_.emplace(); }
    void cleanup() {
        // The test's own window is already destroyed here, so it had these settings for its whole
        // life. They are dropped before the check, whatever the check finds.
        settings_.reset();
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    // Cancel alone keeps the window open and Save alone changes the file, whichever way the close
    // was asked for.
    void closeWithUnsavedEditsAsks_data() {
        QTest::addColumn<CloseBy>("how");
        QTest::addColumn<MessageBox::Unsaved>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Close, Discard")
            << CloseBy::Button << MessageBox::Unsaved::Discard << true << false;
        QTest::newRow("Close, Cancel")
            << CloseBy::Button << MessageBox::Unsaved::Cancel << false << false;
        QTest::newRow("Close, Save")
            << CloseBy::Button << MessageBox::Unsaved::Save << true << true;
        QTest::newRow("Escape, Cancel")
            << CloseBy::Escape << MessageBox::Unsaved::Cancel << false << false;
        QTest::newRow("Escape, Save")
            << CloseBy::Escape << MessageBox::Unsaved::Save << true << true;
        QTest::newRow("title bar, Discard")
            << CloseBy::Window << MessageBox::Unsaved::Discard << true << false;
        QTest::newRow("title bar, Cancel")
            << CloseBy::Window << MessageBox::Unsaved::Cancel << false << false;
        QTest::newRow("title bar, Save")
            << CloseBy::Window << MessageBox::Unsaved::Save << true << true;
    }
    void closeWithUnsavedEditsAsks() {
        QFETCH(CloseBy, how);
        QFETCH(MessageBox::Unsaved, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saves);
        // Declared before the window and so destroyed after it: the game file outlasts the window
        // that has it open.
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QVERIFY(edit(creator, kEdited, QStringLiteral("Allsvenskan")));

        MessageBox::Recorder messages;
        // Queued first, because the question is asked and answered while closeBy() is still
        // running.
        messages.answerNextUnsaved(answer);
        closeBy(creator, how);
        // A save that succeeds is told in the status line: the question is the only box.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt,
                 QStringLiteral("The Fields part holds edits not yet saved to %1.\n\nSave them "
                                "before the Patch Creator closes?")
                     .arg(native(fixture.path())));
        QVERIFY(messages.shown().first().question);
        QCOMPARE(creator.isVisible(), !closes);
        // Discard and Cancel must both leave the original bytes.
        COMPARE_FILE(fixture.current(), saves ? savedEdit(fixture) : fixture.original());
        // Cancelled, the edit is still there to save.
        QCOMPARE(fieldsOf(creator)->hasUnsavedEdits(), !saves);
        // After Cancel the window is still up with its edits. Hiding sends no close event, so the
        // question isn't asked again.
        creator.hide();
    }

    // A save that fails keeps the window open, with the edits, and says why.
    void aFailedSaveKeepsTheWindowOpen() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QVERIFY(edit(creator, kEdited, QStringLiteral("Allsvenskan")));
        MessageBox::Recorder messages;
        messages.answerNextUnsaved(MessageBox::Unsaved::Save);
        {
            // Just the close runs while writes fail; the block ends before the checks below read
            // the game file.
            const FailingWrites fullDisk(0, FailingWrites::Writes::OutsideDataFolder);
            creator.close();
        }
        QVERIFY(creator.isVisible());
        QVERIFY(fieldsOf(creator)->hasUnsavedEdits());
        COMPARE_FILE(fixture.current(), fixture.original());
        // The question, answered with Save, and then the warning about the failed write, which is
        // why the checks below look at the last one.
        QCOMPARE(messages.shown().size(), 2);
        QVERIFY(messages.shown().last().prompt.contains(QStringLiteral("nothing was written")));
        QCOMPARE(messages.shown().last().icon, QMessageBox::Warning);
        creator.hide();
    }

    // Ctrl+S is told in the status line, with no box to close; a failure still has its box.
    void aSaveIsToldInTheStatusLine() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        auto* table = creator.findChild<QTableView*>(QStringLiteral("fieldTable"));
        auto* status = creator.findChild<QLabel*>(QStringLiteral("statusLine"));
        QCOMPARE(status->accessibleName(), QStringLiteral("Status"));
        QVERIFY(edit(creator, kEdited, QStringLiteral("Allsvenskan")));
        MessageBox::Recorder messages;
        {
            // The block bounds the failure: the same key press after it has to succeed, which also
            // shows that the edit survived the first attempt.
            const FailingWrites fullDisk(0, FailingWrites::Writes::OutsideDataFolder);
            QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        // A failed save leaves the line empty, with no word of success.
        QCOMPARE(status->text(), QString());
        QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
        // The recorder has counted since before the first attempt, so a count still at 1 means
        // that the second save opened no box.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(status->text(),
                 QStringLiteral("1 field has been saved to %1.").arg(native(fixture.path())));
        COMPARE_FILE(fixture.current(), savedEdit(fixture));
        creator.hide();
    }

    // The Patch Creator and its mod details, laid out by Qt, take the desktop's font, where the
    // fixed-size screens keep their own.
    void followsTheDesktopFont() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        QCOMPARE(creator.font(), desktopFont());
        // Checked one by one, because a child can be given a font of its own even when the
        // window's is right.
        for (const char* name : {"fieldTable", "closeButton", "compareButton", "fieldSearch"}) {
            QCOMPARE(creator.findChild<QWidget*>(QLatin1String(name))->font(), desktopFont());
        }
        const ModDetailsDialog details(&creator);
        QCOMPARE(details.font(), desktopFont());
        // The application's default has to stay the screen font, so the desktop's font must be set
        // on these windows and not on the whole application.
        QCOMPARE(QApplication::font(), screenFont());
    }

    void withoutEditsCloseAsksNothing() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        // In place although no box is expected, so that one shown by mistake is recorded and fails
        // the last check.
        MessageBox::Recorder messages;
        creator.close();
        QVERIFY(!creator.isVisible());
        QCOMPARE(messages.prompts(), QStringList());
    }

    // Kept in the user's config folder, a run leaves the next one the last folder of each file
    // dialog, the changed file Make compared, the mods' author and the window's size; the save
    // dialogs suggest a name.
    void theNextRunStartsWhereThisOneEnded() {
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        const QString changedPath = folder + QStringLiteral("changed.exe");
        // Up to 11 bytes differ from the original, written here without padding, so Compare has a
        // change to find.
        writeFile(changedPath, withBytes(fixture.original(), FilePos(0x1401B5), "Allsvenskan"));
        // Three separate folders, so that each remembered one can be told from the others.
        QDir(folder).mkpath(QStringLiteral("games"));
        QDir(folder).mkpath(QStringLiteral("mods"));
        QDir(folder).mkpath(QStringLiteral("saved"));
        const QString savedPatch = folder + QStringLiteral("saved/swedish.bps");
        {
            PatchCreator first(fixture.path());
            first.show();
            QVERIFY(QTest::qWaitForWindowActive(&first));
            // Larger than the minimum by an uneven amount, so the second window can't reach this
            // size by default. Taken from minimumSize() and not as fixed pixels, it holds whatever
            // the font makes the minimum.
            first.resize(first.minimumSize() + QSize(70, 50));
            // Answers are used in the order they are queued: the game for the first click, the
            // patch for the second. Neither file is created, as what matters here is the folder
            // each leaves behind.
            OpenDialog::Answers choose;
            choose.answerNext({folder + QStringLiteral("games/other.exe")});
            choose.answerNext({folder + QStringLiteral("mods/a.bps")});
            first.findChild<QPushButton*>(QStringLiteral("gamePathBrowse"))->click();
            QCOMPARE(choose.start(), fixture.path());
            first.findChild<QPushButton*>(QStringLiteral("addButton"))->click();
            // Empty, as the fresh settings hold no folder for patches yet.
            QCOMPARE(choose.start(), QString());

            first.findChild<QLineEdit*>(QStringLiteral("unchangedPath"))->setText(fixture.path());
            first.findChild<QLineEdit*>(QStringLiteral("changedPath"))->setText(changedPath);
            first.findChild<QPushButton*>(QStringLiteral("compareButton"))->click();
            SaveDialog::Answers saveAs;
            saveAs.answerNext(savedPatch);
            first.findChild<QPushButton*>(QStringLiteral("saveBps"))->click();
            // The changed file's base name with the patch's extension, and no folder, since
            // nothing has been saved yet.
            QCOMPARE(saveAs.suggested(), QStringLiteral("changed.bps"));
            QVERIFY(QFileInfo::exists(savedPatch));

            saveAs.answerNext(folder + QStringLiteral("saved/swedish.json"));
            // Set up before the click, because the details dialog holds up click() until it
            // closes. The author is typed before the name, as Return in the name box accepts the
            // dialog.
            ModalDriver driver([](QWidget* modal) {
                QCOMPARE(modal->findChild<QLineEdit*>(QStringLiteral("modAuthor"))->text(),
                         QString());
                QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("modAuthor")),
                                 "A. Maker");
                auto* name = modal->findChild<QLineEdit*>(QStringLiteral("modName"));
                QTest::keyClicks(name, "Swedish: league?");
                QTest::keyClick(name, Qt::Key_Return);
            });
            first.findChild<QPushButton*>(QStringLiteral("saveMod"))->click();
            // The folder comes from the patch just saved, the name from what was typed: the colon
            // and the question mark each become an underscore, while the space stays.
            QCOMPARE(saveAs.suggested(), folder + QStringLiteral("saved/Swedish_ league_.json"));
            // No field was edited, so this closes without a question. The block then destroys the
            // window, and the second one can learn of this run only through the settings.
            first.close();
            QVERIFY(!first.isVisible());
        }
        // Looks in the test's own settings folder, so a run that kept its values elsewhere fails
        // here.
        QVERIFY(QFileInfo::exists(settings_->folder() + u'/' + QCoreApplication::applicationName() +
                                  QStringLiteral("/korvane.conf")));

        PatchCreator second(fixture.path());
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QCOMPARE(second.size(), second.minimumSize() + QSize(70, 50));
        QCOMPARE(second.findChild<QLineEdit*>(QStringLiteral("changedPath"))->text(),
                 native(changedPath));
        // No answer is queued from here on: these clicks are made just to see where each dialog
        // starts.
        OpenDialog::Answers choose;
        second.findChild<QPushButton*>(QStringLiteral("changedPathBrowse"))->click();
        // A box that names a file starts there; an empty one in the last folder.
        QCOMPARE(choose.start(), changedPath);
        second.findChild<QLineEdit*>(QStringLiteral("unchangedPath"))->clear();
        second.findChild<QPushButton*>(QStringLiteral("unchangedPathBrowse"))->click();
        // This folder was chosen through gamePathBrowse in the first window, so the two buttons
        // share one remembered folder.
        QCOMPARE(choose.start(), folder + QStringLiteral("games"));
        second.findChild<QPushButton*>(QStringLiteral("addButton"))->click();
        QCOMPARE(choose.start(), folder + QStringLiteral("mods"));

        // Cleared above, so it must be filled again before Compare; the changed file's box still
        // holds the remembered path.
        second.findChild<QLineEdit*>(QStringLiteral("unchangedPath"))->setText(fixture.path());
        second.findChild<QPushButton*>(QStringLiteral("compareButton"))->click();
        SaveDialog::Answers saveAs;
        second.findChild<QPushButton*>(QStringLiteral("saveList"))->click();
        // The list's dialog opens in the folder where the first run saved its patch and its mod,
        // so the kinds of saved file share it.
        QCOMPARE(saveAs.suggested(), folder + QStringLiteral("saved/changed changes.txt"));
        QString author;
        // The value is copied out and compared after the click, which returns once the dialog is
        // closed. Closing it without accepting saves no mod.
        ModalDriver driver([&author](QWidget* modal) {
            author = modal->findChild<QLineEdit*>(QStringLiteral("modAuthor"))->text();
            modal->close();
        });
        second.findChild<QPushButton*>(QStringLiteral("saveMod"))->click();
        QCOMPARE(author, QStringLiteral("A. Maker"));
        second.hide();
    }

    // A save reads the table again, and the rows selected and the current one stay so.
    void theSelectionStaysThroughASave() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QTableView* table = tableOf(creator);
        table->setFocus();
        const QModelIndex third = table->model()->index(2, FieldTableModel::kNow);
        // Selects the whole row and makes its Now cell current, which gives the Shift keys below
        // their starting point.
        table->selectionModel()->setCurrentIndex(
            third, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
        // Kept as keys and not as indexes, so the comparison still means something after the save
        // has read the table again.
        const QStringList selected = selectedKeys(creator);
        QCOMPARE(selected.size(), 3);
        QVERIFY(edit(creator, kEdited, QStringLiteral("Allsvenskan")));
        MessageBox::Recorder messages;
        QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
        COMPARE_FILE(fixture.current(), savedEdit(fixture));
        QCOMPARE(selectedKeys(creator), selected);
        // Started at row 2 and moved down twice.
        QCOMPARE(table->currentIndex().row(), 4);
        QCOMPARE(table->currentIndex().column(), int(FieldTableModel::kNow));
        creator.hide();
    }

    // Shift with a key that moves extends the selection from the row where it started to the
    // row the key moves to, with Ctrl too; "Save selected as mod" saves what is selected.
    void shiftAndAMoveExtendTheSelection_data() {
        // The key travels as a plain int and is cast back to Qt::Key in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("control");
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << false;
        QTest::newRow("Shift+PgDn") << int(Qt::Key_PageDown) << false;
        QTest::newRow("Shift+Ctrl+End") << int(Qt::Key_End) << true;
        QTest::newRow("Shift+Ctrl+Down") << int(Qt::Key_Down) << true;
    }
    void shiftAndAMoveExtendTheSelection() {
        QFETCH(int, key);
        QFETCH(bool, control);
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QTableView* table = tableOf(creator);
        table->setFocus();
        // Not the first row, so a selection that wrongly began at the top of the table would show.
        const int start = 3;
        table->selectionModel()->setCurrentIndex(
            table->model()->index(start, FieldTableModel::kNow),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(table, Qt::Key(key),
                        control ? Qt::ShiftModifier | Qt::ControlModifier : Qt::ShiftModifier);
        // Read back from the table, since how far Page Down goes depends on the window's height
        // and End on the number of rows. For Shift+Down it is 4, and the keys of rows 3 and 4 are
        // expected.
        const int to = table->currentIndex().row();
        // Without this, a key that moved nothing would pass, with the starting row as the whole
        // selection.
        QVERIFY(to > start);
        QStringList expected;
        for (int row = start; row <= to; ++row) {
            expected.append(table->model()->index(row, FieldTableModel::kKey).data().toString());
        }
        QCOMPARE(selectedKeys(creator), expected);
        creator.hide();
    }

    // Above the table, how many fields it shows, of how many, or that none matches.
    void theTableCountsWhatItShows() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        auto* count = creator.findChild<QLabel*>(QStringLiteral("fieldCount"));
        // Taken before any search, as the total that the label must go on naming while the table
        // is filtered.
        const int all = fieldsOf(creator)->model()->rowCount();
        // Guards against a table that loaded little or nothing, for which the counts below would
        // prove nothing.
        QVERIFY(all > 100);
        QCOMPARE(count->text(), QStringLiteral("%1 fields").arg(all));
        auto* search = creator.findChild<QLineEdit*>(QStringLiteral("fieldSearch"));
        // The label is read straight after setText(), with no events processed between, so the
        // filter and the count have to follow the text at once.
        search->setText(QStringLiteral("premier league"));
        QCOMPARE(
            count->text(),
            QStringLiteral("%1 of %2 fields").arg(tableOf(creator)->model()->rowCount()).arg(all));
        // With no row left the label would use its other wording, so this makes sure that the
        // search matched something.
        QVERIFY(tableOf(creator)->model()->rowCount() >= 1);
        search->setText(QStringLiteral("no field holds this"));
        QCOMPARE(count->text(), QStringLiteral("No field matches"));
        search->clear();
        QCOMPARE(count->text(), QStringLiteral("%1 fields").arg(all));
    }

private:
    // Optional so that init() and cleanup() decide when it is made and destroyed, not the test
    // object, which lives through all the tests.
    std::optional<FreshSettings> settings_;
};

// Makes the QApplication that the widgets need before it runs the tests. The include after it
// brings in the moc output, needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPatchCreatorWindow)
#include "tst_patch_creator_window.moc"
