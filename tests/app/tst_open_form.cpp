/*
 * Drives an OpenForm through its child widgets, found by object name, and checks what a user would
 * meet: the file list, the chosen path, the message boxes and the window left at the end. Before
 * each test a shared temporary folder is filled with files whose names and lengths lead to
 * different outcomes, and it becomes the current folder, where the form starts.
 * MessageBox::Recorder collects the prompts, and closeWindowsLeftOpen() both names and closes what
 * a test leaves open, so the check in cleanup() finds nothing. A copy kept in one test is still
 * known to later ones, so the declared order matters.
 */
#include "app/application.h"
#include "app/drives.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "gamefile/edition.h"
#include "history/kept_original.h"
#include "support/game_fixture.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

namespace {

// Names come back in row order, so comparing the result checks the sorting as well as the filter.
QStringList listed(OpenForm& form) {
    auto* files = form.findChild<QListWidget*>(QStringLiteral("filFiles"));
    QStringList names;
    for (int row = 0; row < files->count(); ++row) {
        names.append(files->item(row)->text());
    }
    return names;
}

// Making the item current through setCurrentItem() also selects it, and it is the selection that
// the form takes as a choice. The check comes before first(), which must not be called on an empty
// list.
void select(OpenForm& form, const QString& name) {
    auto* files = form.findChild<QListWidget*>(QStringLiteral("filFiles"));
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    files->setCurrentItem(found.first());
}

// A file that cannot be opened gives an empty array, so a missing copy fails the comparison with
// the game's bytes.
QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text is empty until a file has been selected, and stays as it is when the form moves to
// another folder.
QString chosen(OpenForm& form) {
    return form.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text();
}

}  // namespace

// Qt Test runs the slots in the order they are declared. The first confirmation of tc2e.exe, in
// selectingAFileGivesItsFullPath, is the one that announces a kept copy; the later tests confirm
// the same path and expect the edition message alone.
class TestOpenForm : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. Writing all the files again brings back
    // what a test removed, such as tc2e.exe, with the same path and the same bytes.
    void init() {
        QVERIFY(folder_.isValid());
        writeFile(folder_.filePath(QStringLiteral("tc2e.exe")), GameFixture::edition16Bytes());
        // Filler of the right length is enough to be answered as the 8 MB edition. The capitals in
        // the name show that the filter tc2e*.exe ignores case.
        writeFile(folder_.filePath(QStringLiteral("TC2E_Eight.EXE")),
                  QByteArray(kEdition8Length, 'x'));
        // One byte under the 16 MB length: the name passes the filter, but the size is refused on
        // confirming.
        writeFile(folder_.filePath(QStringLiteral("tc2e_short.exe")),
                  QByteArray(kEdition16Length - 1, 'x'));
        // The name fails tc2e*.exe and passes the wider .exe filter, which tells those two entries
        // apart.
        writeFile(folder_.filePath(QStringLiteral("other.exe")),
                  QByteArray(kEdition16Length + 1, 'x'));
        writeFile(folder_.filePath(QStringLiteral("readme.txt")), QByteArray("hello"));
        QVERIFY(QDir().mkpath(folder_.filePath(QStringLiteral("sub"))));
        // Lies one level down, so it must be missing from the list until setDirectory() moves to
        // sub.
        writeFile(folder_.filePath(QStringLiteral("sub/tc2e_sub.exe")), QByteArray("x"));
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    // Qt Test calls this even when a check has ended the test early, so a drive source set by
    // anUnreadableDriveGoesBack cannot reach the next test.
    void cleanup() {
        Drives::setSourceForTesting({});
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    void opensOnTheGameFileFilter() {
        OpenForm form;
        auto* types = form.findChild<QComboBox*>(QStringLiteral("cboFileType"));
        QCOMPARE(types->count(), 3);
        QCOMPARE(types->currentText(), QStringLiteral("TC Game Files (tc2e*.exe)"));
        // The order ignores case: sorting by character code would put TC2E_Eight.EXE first, as
        // capitals come before small letters.
        QCOMPARE(listed(form), QStringList({"tc2e.exe", "TC2E_Eight.EXE", "tc2e_short.exe"}));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lblDirName"))->text(),
                 QDir::toNativeSeparators(folder_.path()));
        QCOMPARE(chosen(form), QString());

        // Index 0 lists every file: other.exe, readme.txt and the three tc2e files make five, and
        // the folder sub is not counted. Index 2 drops readme.txt, which leaves four.
        types->setCurrentIndex(0);
        QCOMPARE(listed(form).size(), 5);
        types->setCurrentIndex(2);
        QCOMPARE(listed(form),
                 QStringList({"other.exe", "tc2e.exe", "TC2E_Eight.EXE", "tc2e_short.exe"}));
    }

    void selectingAFileGivesItsFullPath() {
        // The form deletes itself when the main menu closes it, so it lives on the heap.
        QPointer<OpenForm> form = newFileSelection();
        select(*form, QStringLiteral("tc2e.exe"));
        QCOMPARE(chosen(*form), folder_.filePath(QStringLiteral("tc2e.exe")));

        // Moving elsewhere keeps the chosen file until another is chosen.
        form->setDirectory(folder_.filePath(QStringLiteral("sub")));
        QCOMPARE(listed(*form), QStringList({"tc2e_sub.exe"}));
        QCOMPARE(chosen(*form), folder_.filePath(QStringLiteral("tc2e.exe")));

        MessageBox::Recorder messages;
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // The first choice of a file Korvane has never seen keeps it, and says so.
        QCOMPARE(messages.prompts(),
                 QStringList({folder_.filePath(QStringLiteral("tc2e.exe")) +
                                  " is kept as it is now: Korvane has not seen this file before.",
                              "You selected the 16MB version for editing"}));
        // The form may be deleted only once control is back in the event loop, so QTRY_VERIFY
        // keeps handling events until the QPointer turns null.
        QTRY_VERIFY(form.isNull());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    // The root path already ends in its separator. Joining folder, separator and name without
    // regard to that would give "//tc2e-root-..." instead of "/tc2e-root-...".
    void aFileInTheRootHasOneSeparator() {
        QTemporaryFile file(QStringLiteral("/tc2e-root-XXXXXX.exe"));
        if (!file.open()) {
            QSKIP("the root folder cannot be written here");
        }
        // Asking for the name makes the file appear in its folder.
        const QString name = QFileInfo(file.fileName()).fileName();
        OpenForm form;
        form.findChild<QComboBox*>(QStringLiteral("cboFileType"))->setCurrentIndex(0);
        form.setDirectory(QStringLiteral("/"));
        select(form, name);
        QCOMPARE(chosen(form), QStringLiteral("/") + name);
    }

    void confirmingTellsTheEdition_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("menuOpens");
        QTest::newRow("nothing selected") << QString() << "You must first select a file!" << false;
        QTest::newRow("16 MB edition") << "tc2e.exe"
                                       << "You selected the 16MB version for editing" << true;
        QTest::newRow("8 MB edition") << "TC2E_Eight.EXE"
                                      << "The 8MB version is not complete yet!" << false;
        // The length is compared exactly: kEdition16Length - 1 is refused although the name fits.
        QTest::newRow("one byte short")
            << "tc2e_short.exe"
            << "Incorrect filesize. You need the patched version of tc 97/98" << false;
    }
    void confirmingTellsTheEdition() {
        QFETCH(QString, name);
        QFETCH(QString, prompt);
        QFETCH(bool, menuOpens);
        QPointer<OpenForm> form = newFileSelection();
        form->show();
        if (!name.isEmpty()) {
            select(*form, name);
        }
        MessageBox::Recorder messages;
        // The spy has to be connected before the click, because the signal is sent while the click
        // is handled.
        QSignalSpy accepted(form, &OpenForm::fileAccepted);
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(messages.prompts(), QStringList({prompt}));
        // Comparing the whole list checks the count too: one signal with the full path when the
        // menu opens, and none otherwise.
        QCOMPARE(accepted,
                 menuOpens ? QList<QVariantList>{{folder_.filePath(name)}} : QList<QVariantList>{});
        QCOMPARE(messages.shown().first().title, QStringLiteral("Korvane"));
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
        if (menuOpens) {
            QTRY_VERIFY(form.isNull());
            QVERIFY(openWindow(QStringLiteral("main")));
        } else {
            // After a refusal the form stays open and keeps the chosen path, so the user can pick
            // another file.
            QVERIFY(form->isVisible());
            QCOMPARE(chosen(*form), name.isEmpty() ? QString() : folder_.filePath(name));
            QVERIFY(!openWindow(QStringLiteral("main")));
        }
        QCOMPARE(closeWindowsLeftOpen(), QStringList{menuOpens ? "main" : "openform"});
    }

    // The file is kept as it was when first chosen; when no copy can be made, the user is
    // asked once whether to go on without one.
    void confirmingKeepsTheOriginal_data() {
        QTest::addColumn<bool>("copyPossible");
        QTest::addColumn<bool>("goOn");  // the answer to the question
        QTest::newRow("copy kept") << true << false;
        QTest::newRow("no copy, user goes on") << false << true;
        QTest::newRow("no copy, user stops") << false << false;
    }
    // Row by row: with a copy possible the edition message stands alone; without one the question
    // comes first, and the edition message follows only if the answer is to go on.
    void confirmingKeepsTheOriginal() {
        QFETCH(bool, copyPossible);
        QFETCH(bool, goOn);
        const QString game = folder_.filePath(QStringLiteral("tc2e.exe"));
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        const QString blocked = folder_.filePath(QStringLiteral("readme.txt"));
        if (!copyPossible) {
            // The data folder is pointed at readme.txt, a plain file. No folder can be made
            // beneath a file, so keeping a copy has to fail.
            qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
        }
        QPointer<OpenForm> form = newFileSelection();
        form->show();
        select(*form, QStringLiteral("tc2e.exe"));
        MessageBox::Recorder messages;
        // The answer is set before the click, since the question is asked while the click is
        // handled.
        messages.answerNext(goOn);
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // The lookup must happen while XDG_DATA_HOME still has the value used for the click. With
        // the usual folder back in place it would find the copy kept earlier for the same path.
        const std::optional<KeptOriginal> kept = KeptOriginals::find(game);
        // Restored before the first check, because a failing check returns at once and would leave
        // later tests with the blocked folder.
        qputenv("XDG_DATA_HOME", home);

        if (copyPossible) {
            QVERIFY(kept);
            QCOMPARE(readFileBytes(kept->copyPath), GameFixture::edition16Bytes());
            QCOMPARE(messages.prompts(),
                     QStringList({"You selected the 16MB version for editing"}));
            QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
            return;
        }
        QVERIFY(!kept);
        const MessageBox::Shown question = messages.shown().first();
        QVERIFY(question.question);
        QCOMPARE(question.icon, QMessageBox::Warning);
        QVERIFY2(question.prompt.contains(game) && question.prompt.contains(blocked) &&
                     question.prompt.endsWith("Go on without a copy?"),
                 qPrintable(question.prompt));
        // Going on gives two messages, the question and then the edition; stopping gives the
        // question alone.
        QCOMPARE(messages.shown().size(), goOn ? 2 : 1);
        if (goOn) {
            QTRY_VERIFY(form.isNull());
            QVERIFY(openWindow(QStringLiteral("main")));
        } else {
            QVERIFY(form->isVisible());
            QVERIFY(!openWindow(QStringLiteral("main")));
        }
        QCOMPARE(closeWindowsLeftOpen(), QStringList{goOn ? "main" : "openform"});
    }

    void aFileThatVanishedIsNamedWithTheReason() {
        OpenForm form;
        form.show();
        select(form, QStringLiteral("tc2e.exe"));
        // Removed after the form has listed and selected it, so the failure shows up only on
        // confirming. init() writes the file again for the next test.
        QVERIFY(QFile::remove(folder_.filePath(QStringLiteral("tc2e.exe"))));
        MessageBox::Recorder messages;
        form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(messages.shown().size(), 1);
        const QString prompt = messages.shown().first().prompt;
        QVERIFY2(prompt.contains(folder_.filePath(QStringLiteral("tc2e.exe"))), qPrintable(prompt));
        QVERIFY2(prompt.contains(QStringLiteral("No such file or directory")), qPrintable(prompt));
        QVERIFY(form.isVisible());
    }

    // Uses the 8 MB file because its refusal leaves the form open. The single prompt shows that
    // the first click only selects and that the double click confirms once.
    void doubleClickConfirmsTheFileClicked() {
        QPointer<OpenForm> form = new OpenForm();
        form->show();
        auto* files = form->findChild<QListWidget*>(QStringLiteral("filFiles"));
        QListWidgetItem* item =
            files->findItems(QStringLiteral("TC2E_Eight.EXE"), Qt::MatchExactly).first();
        MessageBox::Recorder messages;
        const QPoint centre = files->visualItemRect(item).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(messages.prompts(), QStringList({"The 8MB version is not complete yet!"}));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"openform"});
    }

    void keysConfirmAndCancel_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter in the file list")
            << "filFiles" << int(Qt::Key_Return) << true << false;
        QTest::newRow("Enter on the type list")
            << "cboFileType" << int(Qt::Key_Return) << true << false;
        QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << false << true;
        QTest::newRow("Escape in the file list")
            << "filFiles" << int(Qt::Key_Escape) << false << true;
        QTest::newRow("Escape on Open") << "cmdOK" << int(Qt::Key_Escape) << false << true;
    }
    // The 8 MB file is selected in every row, so a confirming key shows exactly one message and
    // leaves the form open, while a cancelling key shows none and the form is deleted without a
    // main window.
    void keysConfirmAndCancel() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, confirms);
        QFETCH(bool, closes);
        QPointer<OpenForm> form = new OpenForm();
        form->show();
        // A widget can hold the keyboard focus only in the active window, so setFocus() has to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowActive(form));
        select(*form, QStringLiteral("TC2E_Eight.EXE"));
        auto* target = form->findChild<QWidget*>(focus);
        target->setFocus();
        MessageBox::Recorder messages;
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(messages.prompts().size(), confirms ? 1 : 0);
        if (closes) {
            QTRY_VERIFY(form.isNull());
        } else {
            QVERIFY(form->isVisible());
        }
        QCOMPARE(closeWindowsLeftOpen(), closes ? QStringList() : QStringList{"openform"});
    }

    // Tab into the file list makes its first file the current one, but only a file the user
    // selects is chosen: by arrow keys, Space or a click.
    void onlyASelectionChoosesAFile_data() {
        QTest::addColumn<QList<int>>("keys");  // pressed once the list holds the focus
        QTest::addColumn<QString>("name");     // the file chosen, if any
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Tab in") << QList<int>{} << QString() << "You must first select a file!";
        // The list starts on row 0, tc2e.exe, so Down reaches row 1 and End reaches row 2, the
        // last one.
        QTest::newRow("Tab in, Down") << QList<int>{Qt::Key_Down} << "TC2E_Eight.EXE"
                                      << "The 8MB version is not complete yet!";
        QTest::newRow("Tab in, End")
            << QList<int>{Qt::Key_End} << "tc2e_short.exe"
            << "Incorrect filesize. You need the patched version of tc 97/98";
        // Space selects the row that is already current, without moving.
        QTest::newRow("Tab in, Space") << QList<int>{Qt::Key_Space} << "tc2e.exe"
                                       << "You selected the 16MB version for editing";
    }
    void onlyASelectionChoosesAFile() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, name);
        QFETCH(QString, prompt);
        QPointer<OpenForm> form = newFileSelection();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Two Tabs lead from txtFileName over cboFileType to filFiles, the order that
        // focusOrderFollowsTheScreen checks. A change of tab order breaks this test as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* files = form->findChild<QListWidget*>(QStringLiteral("filFiles"));
        QCOMPARE(QApplication::focusWidget(), files);
        QCOMPARE(files->currentRow(), 0);
        for (int key : keys) {
            QTest::keyClick(files, Qt::Key(key));
        }
        QCOMPARE(chosen(*form), name.isEmpty() ? QString() : folder_.filePath(name));
        MessageBox::Recorder messages;
        QTest::keyClick(files, Qt::Key_Return);
        QCOMPARE(messages.prompts(), QStringList{prompt});
        QCOMPARE(closeWindowsLeftOpen(), QStringList{name == "tc2e.exe" ? "main" : "openform"});
    }

    void anUnreadableDriveGoesBack() {
        const QString gone = folder_.filePath(QStringLiteral("no-medium"));
        // Set before the form is built, so that its drive list holds just these two entries. The
        // lambda holds its own copy of the path, as the source outlives this call until cleanup()
        // replaces it.
        Drives::setSourceForTesting([gone] { return QStringList({"/", gone}); });
        OpenForm form;
        form.show();
        auto* drives = form.findChild<QComboBox*>(QStringLiteral("drvDrive"));
        QCOMPARE(drives->currentData().toString(), QStringLiteral("/"));
        MessageBox::Recorder messages;
        drives->setCurrentIndex(1);
        // Exactly one message: putting the box back to "/" must not set off a second attempt or a
        // second warning.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt, QStringLiteral("No disk/cd in drive!"));
        QCOMPARE(messages.shown().first().title, QStringLiteral("Error"));
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        QCOMPARE(drives->currentData().toString(), QStringLiteral("/"));
        QCOMPARE(form.directory(), folder_.path());
    }

    void focusOrderFollowsTheScreen() {
        OpenForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList order = {"txtFileName", "cboFileType", "filFiles", "DirDirectory",
                                   "cmdOK",       "drvDrive",    "cmdCancel"};
        QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
        // Each Tab goes to whichever widget has the focus now, so one widget out of place fails at
        // its own name.
        for (const QString& name : order.mid(1)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

private:
    // One folder serves the whole run, so tc2e.exe has the same path in every test and a copy kept
    // for it is found again later.
    QTemporaryDir folder_;
};

QTEST_MAIN(TestOpenForm)
#include "tst_open_form.moc"
