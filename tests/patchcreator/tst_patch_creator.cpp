#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "fields/step_changes.h"
#include "gamefile/edition.h"
#include "gamefile/file_lock.h"
#include "gamefile/whole_file.h"
#include "history/change_game.h"
#include "history/kept_original.h"
#include "mod_naming.h"
#include "mods/mod_file.h"
#include "mods/mod_plan.h"
#include "patchcreator/patch_creator.h"
#include "patchformat/ips.h"
#include "support/counting_reads.h"
#include "support/failing_file.h"
#include "support/failing_sqlite.h"
#include "support/fresh_settings.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/main_menu_flow.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "support/stack_files.h"
#include "widgets/message_box.h"
#include "widgets/open_dialog.h"
#include "widgets/save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUrl>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

const QString kEditListed =
    QStringLiteral("English leagues / Premier league: 'Premier League' to 'Allsvenskan     '\n");

// The fixture's file after one edit on a screen.
QByteArray edited(const GameFixture& fixture) {
    return withBytes(fixture.original(), FilePos(0x1401B5), "Allsvenskan     ");
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The fixture's file as it was made, kept as its original; dropped again when the test ends,
// so that the test's data folder does not grow with every run.
struct KeptFixture {
    explicit KeptFixture(const GameFixture& fixture) {
        if (KeptOriginals::keep(fixture.path(), fixture.original()).ok()) {
            original = KeptOriginals::find(fixture.path());
        }
    }
    ~KeptFixture() {
        if (original) {
            (void)GameHistory::forget(original->gamePath);
        }
    }
    std::optional<KeptOriginal> original;
};

template <typename T>
T* child(const QObject& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

void showHistoryTab(const PatchCreator& creator) {
    child<QTabWidget>(creator, "tabs")->setCurrentWidget(child<QWidget>(creator, "historyTab"));
}

// Writes bytes over the game file as one step of its history, as the tool or a screen would,
// keeping the file as it was first as its original.
bool writeStep(const QString& path, const QByteArray& bytes, const QString& made) {
    ChangeWay way;
    way.plan = [&bytes](const QByteArray&, bool) { return ChangePlan{bytes}; };
    way.cause = StepCause::change(made);
    way.namer = [](const QByteArray& before, const QByteArray& after) {
        return stepChanges(before, after);
    };
    const FileResult<ChangeDone> done = changeGame(path, way);
    return done.ok() && done.value().written;
}

// The rows of the History part's list, each as its number (with its marks) and what made it.
QStringList stepRows(const PatchCreator& creator) {
    QStringList rows;
    auto* steps = child<QTreeWidget>(creator, "historySteps");
    for (int row = 0; row < steps->topLevelItemCount(); ++row) {
        rows.append(steps->topLevelItem(row)->text(0) + QStringLiteral(": ") +
                    steps->topLevelItem(row)->text(2));
    }
    return rows;
}

// Selects the row of the History part that shows the step (0: the original).
void selectStep(const PatchCreator& creator, int number) {
    auto* steps = child<QTreeWidget>(creator, "historySteps");
    for (int row = 0; row < steps->topLevelItemCount(); ++row) {
        if (steps->topLevelItem(row)->data(0, Qt::UserRole).toInt() == number) {
            steps->setCurrentItem(steps->topLevelItem(row));
        }
    }
}

// The paths of the Apply part's list, as its tooltips name them.
QStringList listed(const PatchCreator& creator) {
    QStringList paths;
    auto* list = child<QListWidget>(creator, "patchList");
    for (int row = 0; row < list->count(); ++row) {
        paths.append(list->item(row)->toolTip());
    }
    return paths;
}

// The fixture's file with its Premier league renamed, and the Transfers button, which it holds
// with zero bytes after the text at both its places, padded with spaces as a screen's Save
// pads it: one change and one field that differs only in padding.
QByteArray renamedAndPadded(const GameFixture& fixture) {
    QByteArray bytes = edited(fixture);
    for (const qint64 position : {0x140721, 0x14A85D}) {
        bytes = withBytes(bytes, FilePos(position), "Transfers        ");
    }
    return bytes;
}

// The mod of renamedAndPadded, as 'mod make' writes it: the field padded only is left out.
const QByteArray kRenamedMod =
    "{\n"
    "  \"format\": \"korvane-mod\",\n"
    "  \"version\": 2,\n"
    "  \"name\": \"Swedish league\",\n"
    "  \"changes\": [\n"
    "    {\"field\": \"english.Text5\", \"label\": \"Premier league\", "
    "\"old\": \"Premier League\", \"new\": \"Allsvenskan\"}\n"
    "  ]\n"
    "}\n";

// Drops files onto a widget as a file manager would: the drag enters, then the files drop.
bool dropFiles(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Presses a button by its access key; the button clicks a moment later, as a user sees it.
bool pressByKey(PatchCreator& creator, const char* name, Qt::Key key) {
    QSignalSpy clicked(child<QPushButton>(creator, name), &QPushButton::clicked);
    QTest::keyClick(&creator, key, Qt::AltModifier);
    return clicked.wait(1000);
}

// Chooses the files through the open dialog and checks them against the window's game file.
void checkList(PatchCreator& creator, const QStringList& paths) {
    OpenDialog::Answers chosen;
    chosen.answerNext(paths);
    child<QPushButton>(creator, "addButton")->click();
    child<QPushButton>(creator, "checkButton")->click();
}

QString verdictOf(const PatchCreator& creator) {
    return child<QLabel>(creator, "verdict")->text();
}

const FilePos kPremierLeague(0x1401B5);                                   // english.Text5, 16 bytes
const QList<FilePos> kNationality{FilePos(0x1452F9), FilePos(0x1424C5)};  // english.Text1, 7

// bytes with the English nationality changed at both its places.
QByteArray svensk(QByteArray bytes) {
    for (const FilePos position : kNationality) {
        bytes = withBytes(bytes, position, "Svensk ");
    }
    return bytes;
}

}  // namespace

class TestPatchCreator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // What one test's Patch Creator remembers is not the next one's.
    void init() { settings_.emplace(); }
    void cleanup() {
        settings_.reset();
        VERIFY_NO_WINDOW_LEFT_OPEN();
    }

    // The icon on the main menu opens the window over it, on the menu's game file.
    void opensFromTheMainMenuIcon_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter on the focused icon") << true;
    }
    void opensFromTheMainMenuIcon() {
        QFETCH(bool, byKeyboard);
        GameFixture fixture;
        MainMenu* menu = openMainMenuOn(fixture.path());
        QVERIFY(menu);
        auto* icon = menu->findChild<QLabel*>(QStringLiteral("OLE1"));
        QVERIFY(icon->isEnabled());

        QString gameShown;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* creator = qobject_cast<PatchCreator*>(modal)) {
                gameShown = creator->findChild<QLineEdit*>(QStringLiteral("gamePath"))->text();
            }
            modal->close();
        });
        if (byKeyboard) {
            icon->setFocus();
            QTest::keyClick(icon, Qt::Key_Return);
        } else {
            QTest::mouseDClick(icon, Qt::LeftButton);
        }
        QCOMPARE(gameShown, fixture.path());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    void makesAndAppliesAPatch() {
        GameFixture fixture;
        const QString changedPath = fixture.folder() + QStringLiteral("/changed.exe");
        const QString patchPath = fixture.folder() + QStringLiteral("/mod.bps");
        const QByteArray changed =
            withBytes(fixture.original(), FilePos(0x1401B5), "Allsvenskan     ");
        writeFile(changedPath, changed);

        PatchCreator creator(fixture.path());
        creator.findChild<QLineEdit*>(QStringLiteral("unchangedPath"))->setText(fixture.path());
        creator.findChild<QLineEdit*>(QStringLiteral("changedPath"))->setText(changedPath);
        creator.findChild<QPushButton*>(QStringLiteral("compareButton"))->click();
        QCOMPARE(creator.findChild<QPlainTextEdit*>(QStringLiteral("madeChanges"))->toPlainText(),
                 QStringLiteral("English leagues / Premier league: 'Premier League' to "
                                "'Allsvenskan     '\n"));
        QVERIFY(creator.findChild<QPushButton*>(QStringLiteral("saveBps"))->isEnabled());
        QVERIFY(PatchFiles::writePatch(patchPath, PatchFiles::Format::Bps,
                                       PatchFiles::compare(fixture.path(), changedPath).value())
                    .ok());

        auto* apply = creator.findChild<QPushButton*>(QStringLiteral("applyButton"));
        OpenDialog::Answers chosen;
        chosen.answerNext({patchPath});
        child<QPushButton>(creator, "addButton")->click();
        QVERIFY(!apply->isEnabled());
        creator.findChild<QPushButton*>(QStringLiteral("checkButton"))->click();
        QCOMPARE(creator.findChild<QLabel*>(QStringLiteral("verdict"))->text(),
                 QStringLiteral("The patch fits this file. These are the changes it will make:"));
        COMPARE_FILE(fixture.current(), fixture.original());

        MessageBox::Recorder messages;
        const CountingReads reads;
        apply->click();
        COMPARE_FILE(fixture.current(), changed);
        QCOMPARE(messages.prompts(), QStringList({"The patch has been applied to the game file."}));
        // One opening and one read of the game file, from the original kept to the patch written.
        QCOMPARE(reads.openings(fixture.path()), 1);
        QCOMPARE(reads.bytesRead(fixture.path()), kEdition16Length);
        QVERIFY(!apply->isEnabled());
        // The file was kept as it was before its first change.
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        COMPARE_FILE(KeptCopy::read(*kept).value(), fixture.original());
        QVERIFY(GameHistory::forget(kept->gamePath).ok());
    }

    // The History part, reached by its access key, shows the original and lists what changed
    // since it was kept, read afresh each time it is shown.
    void historyListsWhatChangedSinceKept() {
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        writeFile(fixture.path(), edited(fixture));

        QTest::keyClick(&creator, Qt::Key_Y, Qt::AltModifier);
        auto* tabs = child<QTabWidget>(creator, "tabs");
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("historyTab"));
        auto* info = child<QLabel>(creator, "historyInfo");
        auto* changes = child<QPlainTextEdit>(creator, "historyChanges");
        auto* restore = child<QPushButton>(creator, "restoreOriginal");
        QVERIFY2(info->text().contains(native(kept.original->copyPath)), qPrintable(info->text()));
        QCOMPARE(stepRows(creator),
                 QStringList{QStringLiteral("0: The original, as Korvane first saw it")});
        QCOMPARE(changes->toPlainText(), kEditListed);
        QVERIFY(restore->isEnabled());
        QVERIFY(!child<QPushButton>(creator, "historyUndo")->isEnabled());
        QVERIFY(!child<QPushButton>(creator, "historyMakeOfStep")->isEnabled());

        writeFile(fixture.path(), fixture.original());
        tabs->setCurrentIndex(0);
        showHistoryTab(creator);
        QCOMPARE(changes->toPlainText(), QString());
        QVERIFY(!restore->isEnabled());
        QVERIFY(child<QPushButton>(creator, "patchFromOriginal")->isEnabled());
    }

    // Restore asks first, naming the file and what it undoes; only Yes writes.
    void restoreAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes puts the original back") << true;
        QTest::newRow("No leaves the file") << false;
    }
    void restoreAsksFirst() {
        QFETCH(bool, yes);
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        writeFile(fixture.path(), edited(fixture));
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);

        MessageBox::Recorder messages;
        messages.answerNext(yes);
        child<QPushButton>(creator, "restoreOriginal")->click();
        const MessageBox::Shown question = messages.shown().value(0);
        QVERIFY(question.question);
        QVERIFY2(question.prompt.contains(native(fixture.path())), qPrintable(question.prompt));
        QVERIFY2(question.prompt.contains(QStringLiteral("undoes 1 change.")),
                 qPrintable(question.prompt));
        auto* changes = child<QPlainTextEdit>(creator, "historyChanges");
        selectStep(creator, 0);
        if (yes) {
            COMPARE_FILE(fixture.current(), fixture.original());
            QCOMPARE(messages.prompts().mid(1),
                     QStringList{QStringLiteral("The original of %1 has been restored.")
                                     .arg(native(fixture.path()))});
            QCOMPARE(changes->toPlainText(), QString());
            QCOMPARE(stepRows(creator).first(),
                     QStringLiteral("1: Patch Creator: Restore original"));
        } else {
            COMPARE_FILE(fixture.current(), edited(fixture));
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(changes->toPlainText(), kEditListed);
        }
        QCOMPARE(child<QPushButton>(creator, "restoreOriginal")->isEnabled(), !yes);
    }

    // No question is asked while the file or its history is locked: while the window asks
    // whether to write over an outside change, another Korvane's change of the same file lands;
    // the window's undo then finds the file changed, plans again from what it holds, and says so.
    void changeWhileTheWindowAsksLandsAndIsPlannedAgain() {
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        const QByteArray first = edited(fixture);
        QVERIFY(writeStep(fixture.path(), first, QStringLiteral("first")));
        // Changed outside Korvane where the step wrote: undo must ask.
        const QByteArray outside = withBytes(first, FilePos(0x1401B6), "Outside");
        writeFile(fixture.path(), outside);
        const QByteArray other = withBytes(outside, FilePos(0x1000), "Other");
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);

        MessageBox::Recorder messages;
        bool landed = false;
        messages.whileNextAsked([&] {
            // A lock still held would stop this change at once rather than after a wait.
            const std::chrono::milliseconds wait = FileLock::wait();
            FileLock::setWait(std::chrono::milliseconds(0));
            landed = writeStep(fixture.path(), other, QStringLiteral("the tool"));
            FileLock::setWait(wait);
        });
        messages.answerNext(true);
        child<QPushButton>(creator, "historyUndo")->click();

        QVERIFY(landed);
        // Planned again: the tool's change is now the last, and undo takes it back alone.
        COMPARE_FILE(fixture.current(), outside);
        QCOMPARE(messages.shown().size(), 2);
        QVERIFY(messages.shown().at(0).question);
        QVERIFY2(messages.shown().at(1).prompt.startsWith(
                     QStringLiteral("%1 was changed while the question was open")
                         .arg(native(fixture.path()))),
                 qPrintable(messages.shown().at(1).prompt));
        QVERIFY2(messages.shown().at(1).prompt.contains(QStringLiteral("Step 2 of")),
                 qPrintable(messages.shown().at(1).prompt));
    }

    // A game file that is gone is made again from the original, after asking.
    void aGoneFileIsMadeAgainFromTheOriginal() {
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        QVERIFY(QFile::remove(fixture.path()));
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);
        const QString info = child<QLabel>(creator, "historyInfo")->text();
        QVERIFY2(info.endsWith(QStringLiteral("The game file is not there.")), qPrintable(info));
        QVERIFY(!child<QPushButton>(creator, "historyGoBack")->isEnabled());

        MessageBox::Recorder messages;
        messages.answerNext(true);
        child<QPushButton>(creator, "restoreOriginal")->click();
        QVERIFY2(messages.shown().value(0).prompt.startsWith(
                     QStringLiteral("%1 is not there any more.").arg(native(fixture.path()))),
                 qPrintable(messages.shown().value(0).prompt));
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(messages.prompts().mid(1),
                 QStringList{QStringLiteral("The original of %1 has been restored.")
                                 .arg(native(fixture.path()))});
    }

    // A restore that fails names the file and the reason, and says whether the file changed.
    void failedRestoreSaysWhereTheFileIs_data() {
        QTest::addColumn<bool>("historySyncFails");  // else the disk is full
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full: file as it was")
            << false << QStringLiteral("The original of %1 could not be restored.")
            << QStringLiteral("No space left on device");
        // The step that records the restore is committed first; a history that cannot be synced
        // then stops the restore before the game file is touched.
        QTest::newRow("history not synced: file as it was")
            << true << QStringLiteral("The original of %1 could not be restored.")
            << QStringLiteral("could not be synced");
    }
    void failedRestoreSaysWhereTheFileIs() {
        QFETCH(bool, historySyncFails);
        QFETCH(QString, headline);
        QFETCH(QString, reason);
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        writeFile(fixture.path(), edited(fixture));
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);

        MessageBox::Recorder messages;
        messages.answerNext(true);
        {
            std::optional<FailingWrites> fullDisk;
            std::optional<SqliteFaults::Installed> historyNotSynced;
            if (historySyncFails) {
                historyNotSynced.emplace(SqliteFaults::Hooks{
                    {}, [](const char*) { return int(SQLITE_IOERR_FSYNC); }, {}});
            } else {
                fullDisk.emplace(0);
            }
            child<QPushButton>(creator, "restoreOriginal")->click();
        }
        QCOMPARE(messages.shown().size(), 2);
        const MessageBox::Shown failure = messages.shown().at(1);
        QCOMPARE(failure.icon, QMessageBox::Warning);
        QVERIFY2(failure.prompt.startsWith(headline.arg(native(fixture.path()))),
                 qPrintable(failure.prompt));
        QVERIFY2(failure.prompt.contains(reason), qPrintable(failure.prompt));
        QVERIFY(failure.prompt.endsWith(QStringLiteral("The file is as it was.")));
        COMPARE_FILE(fixture.current(), edited(fixture));
        QVERIFY(child<QPushButton>(creator, "restoreOriginal")->isEnabled());
    }

    void withoutAKeptOriginalNothingIsOffered() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        QCOMPARE(child<QLineEdit>(creator, "unchangedPath")->text(), QString());
        showHistoryTab(creator);
        QCOMPARE(child<QLabel>(creator, "historyInfo")->text(),
                 QStringLiteral("Korvane has not changed %1 yet, so it has no history: there is "
                                "nothing to undo, to restore or to make a patch from.")
                     .arg(native(fixture.path())));
        QCOMPARE(stepRows(creator), QStringList());
        QVERIFY(!child<QPushButton>(creator, "restoreOriginal")->isEnabled());
        QVERIFY(!child<QPushButton>(creator, "patchFromOriginal")->isEnabled());
    }

    // The Make part offers the kept original as the unchanged file, and the History part's
    // button puts it back there, with the main menu's file as the changed one unless one is
    // given, ready to compare.
    void makesAPatchFromTheOriginal_data() {
        QTest::addColumn<bool>("changedGiven");
        QTest::newRow("changed file box empty") << false;
        QTest::newRow("changed file given") << true;
    }
    void makesAPatchFromTheOriginal() {
        QFETCH(bool, changedGiven);
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        writeFile(fixture.path(), edited(fixture));
        const QString given = fixture.folder() + QStringLiteral("/changed.exe");
        writeFile(given, edited(fixture));
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        auto* unchanged = child<QLineEdit>(creator, "unchangedPath");
        auto* changed = child<QLineEdit>(creator, "changedPath");
        QCOMPARE(unchanged->text(), native(kept.original->copyPath));

        unchanged->setText(given);
        changed->setText(changedGiven ? given : QString());
        showHistoryTab(creator);
        child<QPushButton>(creator, "patchFromOriginal")->click();
        QCOMPARE(child<QTabWidget>(creator, "tabs")->currentWidget()->objectName(),
                 QStringLiteral("makeTab"));
        QCOMPARE(unchanged->text(), native(kept.original->copyPath));
        QCOMPARE(changed->text(), changedGiven ? given : native(fixture.path()));
        auto* compare = child<QPushButton>(creator, "compareButton");
        QCOMPARE(QApplication::focusWidget(), compare);
        QTest::keyClick(compare, Qt::Key_Return);
        QCOMPARE(child<QPlainTextEdit>(creator, "madeChanges")->toPlainText(), kEditListed);
    }

    // "Save as" adds the format's suffix to a name that has none, so the Apply part's filter
    // finds the file again, and asks before replacing a file of the name it made; a name with a
    // suffix is kept. The save goes through the same refusals as every output.
    void savedFilesGetTheirSuffix_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");  // a file already there, if any
        QTest::addColumn<bool>("replace");      // the answer to the replace question
        QTest::addColumn<QString>("saved");     // empty: nothing saved
        QTest::newRow("BPS") << "saveBps"
                             << "swedish"
                             << "" << false << "swedish.bps";
        QTest::newRow("IPS") << "saveIps"
                             << "swedish"
                             << "" << false << "swedish.ips";
        QTest::newRow("change list") << "saveList"
                                     << "swedish"
                                     << "" << false << "swedish.txt";
        QTest::newRow("suffix given") << "saveBps"
                                      << "swedish.bps"
                                      << "" << false << "swedish.bps";
        QTest::newRow("made name exists, kept") << "saveBps"
                                                << "swedish"
                                                << "swedish.bps" << false << "";
        QTest::newRow("made name exists, replaced") << "saveBps"
                                                    << "swedish"
                                                    << "swedish.bps" << true << "swedish.bps";
    }
    void savedFilesGetTheirSuffix() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(QString, saved);
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        const QString changedPath = folder + QStringLiteral("changed.exe");
        writeFile(changedPath, withBytes(fixture.original(), FilePos(0x1401B5), "Allsvenskan"));
        if (!existing.isEmpty()) {
            writeFile(folder + existing, "an older patch");
        }
        PatchCreator creator(fixture.path());
        creator.findChild<QLineEdit*>(QStringLiteral("unchangedPath"))->setText(fixture.path());
        creator.findChild<QLineEdit*>(QStringLiteral("changedPath"))->setText(changedPath);
        creator.findChild<QPushButton*>(QStringLiteral("compareButton"))->click();

        SaveDialog::Answers dialog;
        dialog.answerNext(folder + typed);
        MessageBox::Recorder messages;
        messages.answerNext(replace);
        creator.findChild<QPushButton*>(button)->click();
        QCOMPARE(dialog.asked(), 1);
        QCOMPARE(!messages.shown().isEmpty() && messages.shown().first().question,
                 !existing.isEmpty());
        if (saved.isEmpty()) {
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(readAtMost(folder + existing, 100).value(), QByteArray("an older patch"));
            return;
        }
        QVERIFY2(QFileInfo(folder + saved).size() > 14, qPrintable(messages.prompts().join('\n')));
        // Told in the status line, with no box to close.
        QCOMPARE(messages.shown().size(), existing.isEmpty() ? 0 : 1);
        QVERIFY(child<QLabel>(creator, "statusLine")->text().contains(native(folder + saved)));
        QVERIFY(typed == saved || !QFileInfo::exists(folder + typed));
    }

    // Several files come at once through the dialog and by a drop anywhere on the window, in
    // the order given; a drop shows the list, and links to elsewhere are left out. The list's
    // order is changed and its files removed from the keyboard.
    void theListTakesChosenAndDroppedFiles() {
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        OpenDialog::Answers chosen;
        chosen.answerNext({folder + "a.bps", folder + "b.json"});
        child<QPushButton>(creator, "addButton")->click();
        QCOMPARE(chosen.asked(), 1);

        auto* tabs = child<QTabWidget>(creator, "tabs");
        tabs->setCurrentIndex(0);
        QVERIFY(dropFiles(child<QPlainTextEdit>(creator, "madeChanges")->viewport(),
                          {QUrl::fromLocalFile(folder + "c.ips"),
                           QUrl(QStringLiteral("https://example.com/d.bps")),
                           QUrl::fromLocalFile(folder + "e.json")}));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("applyTab"));
        QCOMPARE(listed(creator),
                 QStringList({native(folder + "a.bps"), native(folder + "b.json"),
                              native(folder + "c.ips"), native(folder + "e.json")}));
        QVERIFY(!dropFiles(&creator, {QUrl(QStringLiteral("https://example.com/d.bps"))}));

        auto* list = child<QListWidget>(creator, "patchList");
        QVERIFY(!list->accessibleName().isEmpty());
        list->setFocus();
        list->setCurrentRow(1);
        QVERIFY(pressByKey(creator, "moveDownButton", Qt::Key_W));
        QVERIFY(pressByKey(creator, "moveDownButton", Qt::Key_W));
        QCOMPARE(list->currentRow(), 3);
        QVERIFY(!child<QPushButton>(creator, "moveDownButton")->isEnabled());
        QVERIFY(pressByKey(creator, "moveUpButton", Qt::Key_V));
        QVERIFY(pressByKey(creator, "removeButton", Qt::Key_E));
        QCOMPARE(listed(creator), QStringList({native(folder + "a.bps"), native(folder + "c.ips"),
                                               native(folder + "e.json")}));
        creator.close();
    }

    // A mod whose field holds neither its old text nor its new one is a conflict: the check
    // marks it and writes nothing; Apply asks, and only Yes writes over it.
    void aConflictIsWrittenOverOnlyWhenChosen_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No writes nothing") << false;
        QTest::newRow("Yes writes over the conflict") << true;
    }
    void aConflictIsWrittenOverOnlyWhenChosen() {
        QFETCH(bool, yes);
        GameFixture fixture;
        fixture.place(kPremierLeague, QByteArray("Eredivisie\0\0\0\0\0\0", 16));
        const QString mod = writeMod(fixture.folder() + "/swedish.json", "Swedish league",
                                     {{"english.Text5", "Premier League", "Allsvenskan"}});
        PatchCreator creator(fixture.path());
        checkList(creator, {mod});
        QVERIFY2(verdictOf(creator).contains(QStringLiteral("1 conflict")),
                 qPrintable(verdictOf(creator)));
        QVERIFY(verdictOf(creator).contains(
            QStringLiteral("Nothing will be written unless you choose to write over them")));
        const QString shown = child<QPlainTextEdit>(creator, "patchChanges")->toPlainText();
        for (const char* fact : {"english.Text5", "Premier League", "Allsvenskan", "Eredivisie"}) {
            QVERIFY2(shown.contains(QLatin1String(fact)), qPrintable(shown));
        }
        // The verdict says the conflict is marked below: its line starts with the mark, in bold,
        // and the lines about it do not.
        for (QTextBlock block = child<QPlainTextEdit>(creator, "patchChanges")->document()->begin();
             block.isValid() && !block.text().isEmpty(); block = block.next()) {
            const bool conflict = block.text().contains(QStringLiteral("Conflict: "));
            QCOMPARE(block.text().startsWith(QStringLiteral("\u26A0 ")), conflict);
            QCOMPARE(block.begin().fragment().charFormat().fontWeight() == QFont::Bold, conflict);
        }
        COMPARE_FILE(fixture.current(), fixture.original());

        MessageBox::Recorder messages;
        messages.answerNext(yes);
        child<QPushButton>(creator, "applyButton")->click();
        QVERIFY(messages.shown().value(0).question);
        QVERIFY2(messages.shown().value(0).prompt.contains(QStringLiteral("Write over them?")),
                 qPrintable(messages.shown().value(0).prompt));
        if (yes) {
            COMPARE_FILE(fixture.current(),
                         withBytes(fixture.original(), kPremierLeague, "Allsvenskan     "));
            QCOMPARE(verdictOf(creator), QStringLiteral("The files of the list have been applied "
                                                        "to %1.")
                                             .arg(native(fixture.path())));
            const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
            QVERIFY(kept && GameHistory::forget(kept->gamePath).ok());
        } else {
            QCOMPARE(messages.shown().size(), 1);
            COMPARE_FILE(fixture.current(), fixture.original());
            QVERIFY(child<QPushButton>(creator, "applyButton")->isEnabled());
        }
    }

    // A patch and two mods on other fields go on as one replace of the game file.
    void aPatchAndTwoModsApplyAsOne() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        const QString folder = fixture.folder() + u'/';
        const QByteArray credits = withBytes(fixture.original(), FilePos(0x1412B1), "Korvane Ltd");
        const QString patch = writeBps(folder + "credits.bps", fixture.original(), credits);
        const QString swedish = writeMod(folder + "swedish.json", "Swedish league",
                                         {{"english.Text5", "Premier League", "Allsvenskan"}});
        const QString svensk =
            writeMod(folder + "svensk.json", "Svensk", {{"english.Text1", "English", "Svensk"}});
        PatchCreator creator(fixture.path());
        checkList(creator, {patch, swedish, svensk});
        QCOMPARE(verdictOf(creator),
                 QStringLiteral("The 3 files fit this file, applied in the order of the list. "
                                "These are the changes they will make:"));
        const QString shown = child<QPlainTextEdit>(creator, "patchChanges")->toPlainText();
        for (const char* source : {"credits.bps", "Swedish league", "Svensk"}) {
            QVERIFY2(shown.contains(QStringLiteral("[from %1]").arg(QLatin1String(source))),
                     qPrintable(shown));
        }

        MessageBox::Recorder messages;
        child<QPushButton>(creator, "applyButton")->click();
        QByteArray expected = withBytes(credits, kPremierLeague, "Allsvenskan     ");
        for (const FilePos position : kNationality) {
            expected = withBytes(expected, position, "Svensk ");
        }
        COMPARE_FILE(fixture.current(), expected);
        QCOMPARE(messages.prompts(),
                 QStringList{"The files of the list have been applied to the game file."});
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        COMPARE_FILE(KeptCopy::read(*kept).value(), fixture.original());

        // One step, naming the files applied and, for each field, the file that set it.
        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        const Step& step = history->steps().first();
        QCOMPARE(step.cause,
                 QStringLiteral("Patch Creator: applied credits.bps, Swedish league, Svensk"));
        QMap<QString, QString> sources;
        for (const StepChange& change : step.changes) {
            sources.insert(change.key, change.source);
        }
        QCOMPARE(sources, (QMap<QString, QString>{{"credits.Text5", "credits.bps"},
                                                  {"english.Text5", "Swedish league"},
                                                  {"english.Text1", "Svensk"}}));
        const FileResult<GameHistory::Plan> undo = history->planUndo(expected);
        QVERIFY(undo.ok());
        COMPARE_FILE(undo.value().bytes, fixture.original());
    }

    // A disk that cannot sync: no original can be kept, which the user is asked about with the
    // file let go, and then the patch cannot be written, which is told with the reason; the file
    // is as it was. It was opened once, before the question: after it, the change stops at the
    // history's own sync, before the game file is opened again.
    void anApplyThatCannotBeWrittenIsTold() {
        GameFixture fixture;
        const QString patch =
            writeBps(fixture.folder() + "/credits.bps", fixture.original(),
                     withBytes(fixture.original(), FilePos(0x1412B1), "Korvane Ltd"));
        PatchCreator creator(fixture.path());
        checkList(creator, {patch});
        MessageBox::Recorder messages;
        messages.answerNext(true);
        const CountingReads reads;
        {
            const FailingSyncs failing;
            child<QPushButton>(creator, "applyButton")->click();
        }
        COMPARE_FILE(fixture.current(), fixture.original());
        QCOMPARE(messages.prompts().size(), 2);
        QVERIFY2(messages.prompts().at(0).startsWith("Korvane could not keep a copy"),
                 qPrintable(messages.prompts().at(0)));
        QVERIFY2(messages.prompts().at(1).contains(native(fixture.path())) &&
                     messages.prompts().at(1).contains("could not be synced"),
                 qPrintable(messages.prompts().at(1)));
        QCOMPARE(reads.openings(fixture.path()), 1);
        QVERIFY(!KeptOriginals::find(fixture.path()));
    }

    // A file the list cannot use is named with the reason, and Apply stays off.
    void aFileThatCannotBeUsedIsNamed_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("start");  // %1: the file at fault
        QTest::newRow("neither patch nor mod")
            << "text"
            << "%1 is neither a BPS or IPS patch nor a Korvane mod.";
        QTest::newRow("a mod with an unknown field")
            << "mod"
            << "%1 is a Korvane mod that cannot be used:\n";
        QTest::newRow("a patch after a mod it was not made over")
            << "patch"
            << "%1 does not fit the game file as the files above it in the list "
               "leave it: ";
    }
    void aFileThatCannotBeUsedIsNamed() {
        QFETCH(QString, problem);
        QFETCH(QString, start);
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        const QString swedish = writeMod(folder + "swedish.json", "Swedish league",
                                         {{"english.Text5", "Premier League", "Allsvenskan"}});
        QStringList list{swedish};
        QString faulty = folder + "faulty";
        if (problem == QLatin1String("text")) {
            writeFile(faulty, "just some notes");
        } else if (problem == QLatin1String("mod")) {
            writeMod(faulty, "Broken", {{"english.NoSuchBox", "", "x"}});
        } else {
            writeBps(faulty, fixture.original(),
                     withBytes(fixture.original(), FilePos(0x1412B1), "Korvane Ltd"));
        }
        list.append(faulty);
        PatchCreator creator(fixture.path());
        checkList(creator, list);
        QVERIFY2(verdictOf(creator).startsWith(start.arg(native(faulty))),
                 qPrintable(verdictOf(creator)));
        QVERIFY(!child<QPushButton>(creator, "applyButton")->isEnabled());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // The mod saved from the Make part carries the details typed into its dialog (Enter in a
    // one-line box says OK, in the description it starts a line) and turns the unchanged file
    // into the changed one byte for byte.
    void savesAModThatRemakesTheChangedFile() {
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        QByteArray changed = withBytes(fixture.original(), kPremierLeague, "Allsvenskan     ");
        changed = withBytes(changed, FilePos(0x200), "\xAB\xCD");  // outside every field
        writeFile(folder + "changed.exe", changed);
        PatchCreator creator(fixture.path());
        child<QLineEdit>(creator, "unchangedPath")->setText(fixture.path());
        child<QLineEdit>(creator, "changedPath")->setText(folder + "changed.exe");
        child<QPushButton>(creator, "compareButton")->click();

        SaveDialog::Answers saveAs;
        saveAs.answerNext(folder + "swedish");
        MessageBox::Recorder messages;
        ModalDriver driver([](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("modName"));
            if (!name) {
                modal->close();
                return;
            }
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("modAuthor")), "A. Maker");
            auto* description = modal->findChild<QPlainTextEdit*>(QStringLiteral("modDescription"));
            QTest::keyClicks(description, "Swedish leagues.");
            QTest::keyClick(description, Qt::Key_Return);
            QTest::keyClicks(description, "Second line.");
            QTest::keyClicks(name, "Swedish league");
            QTest::keyClick(name, Qt::Key_Return);
        });
        child<QPushButton>(creator, "saveMod")->click();
        QCOMPARE(messages.prompts(), QStringList());
        QCOMPARE(
            child<QLabel>(creator, "statusLine")->text(),
            QStringLiteral("The mod has been saved to %1.").arg(native(folder + "swedish.json")));

        const auto mod = Mods::readMod(readAtMost(folder + "swedish.json", 100000).value());
        QVERIFY2(mod.ok(), qPrintable(mod.ok() ? QString() : mod.error().lines().join(u'\n')));
        QCOMPARE(mod.value().info.name, QStringLiteral("Swedish league"));
        QCOMPARE(mod.value().info.author, QStringLiteral("A. Maker"));
        QCOMPARE(mod.value().info.description, QStringLiteral("Swedish leagues.\nSecond line."));
        const Mods::Plan plan =
            Mods::planMods(fixture.original(), {{"Swedish league", mod.value()}}, false);
        COMPARE_FILE(plan.changed, changed);
    }

    // Cancelling the details saves nothing and asks for no path.
    void cancellingTheModDetailsSavesNothing() {
        GameFixture fixture;
        writeFile(fixture.folder() + "/changed.exe", edited(fixture));
        PatchCreator creator(fixture.path());
        child<QLineEdit>(creator, "unchangedPath")->setText(fixture.path());
        child<QLineEdit>(creator, "changedPath")->setText(fixture.folder() + "/changed.exe");
        child<QPushButton>(creator, "compareButton")->click();
        SaveDialog::Answers saveAs;
        ModalDriver driver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        child<QPushButton>(creator, "saveMod")->click();
        QCOMPARE(saveAs.asked(), 0);
    }

    // Undo takes back the last step and Redo makes it again; going back reaches any step or the
    // original. Each is written as a step of its own, and the file is compared whole each time.
    void undoRedoAndGoBack() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        const QByteArray first = edited(fixture);
        const QByteArray second = svensk(first);
        QVERIFY(writeStep(fixture.path(), first, "first"));
        QVERIFY(writeStep(fixture.path(), second, "second"));
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        showHistoryTab(creator);
        const QString original = QStringLiteral("0: The original, as Korvane first saw it");
        QCOMPARE(stepRows(creator), (QStringList{"2: second", "1: first", original}));
        auto* changes = child<QPlainTextEdit>(creator, "historyChanges");
        QCOMPARE(changes->toPlainText() + u'\n', changeListText(listChanges(first, second)));
        QVERIFY(!child<QPushButton>(creator, "historyRedo")->isEnabled());

        MessageBox::Recorder messages;
        QVERIFY(pressByKey(creator, "historyUndo", Qt::Key_U));
        COMPARE_FILE(fixture.current(), first);
        QCOMPARE(stepRows(creator), (QStringList{"3: Patch Creator: Undo", "2 (taken back): second",
                                                 "1: first", original}));
        QVERIFY(pressByKey(creator, "historyRedo", Qt::Key_R));
        COMPARE_FILE(fixture.current(), second);
        selectStep(creator, 0);
        QVERIFY(pressByKey(creator, "historyGoBack", Qt::Key_G));
        COMPARE_FILE(fixture.current(), fixture.original());
        selectStep(creator, 1);
        child<QPushButton>(creator, "historyGoBack")->click();
        COMPARE_FILE(fixture.current(), first);
        const QString game = native(fixture.path());
        QCOMPARE(messages.prompts(),
                 (QStringList{
                     QStringLiteral("Step 2 of %1 has been undone.").arg(game),
                     QStringLiteral("Step 2 of %1 has been made again.").arg(game),
                     QStringLiteral("%1 is now as it was when its original was kept.").arg(game),
                     QStringLiteral("%1 is now as it was after step 1.").arg(game)}));
        QCOMPARE(stepRows(creator).first(), QStringLiteral("6: Patch Creator: Go back to step 1"));
    }

    // A last step whose change never reached the file (Korvane was stopped in between) is
    // marked, and the file is said to be as it was before it.
    void aLastStepThatDidNotLandIsMarked() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        QVERIFY(writeStep(fixture.path(), edited(fixture), "first"));
        StepCause cause;
        cause.cause = QStringLiteral("second");
        QVERIFY(GameHistory::record(fixture.path(), edited(fixture), svensk(edited(fixture)), cause)
                    .ok());
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);
        QCOMPARE(stepRows(creator).mid(0, 2),
                 (QStringList{"2 (did not land): second", "1: first"}));
        const QString info = child<QLabel>(creator, "historyInfo")->text();
        QVERIFY2(info.endsWith(QStringLiteral(
                     "The last step did not land: the file is as it was before it.")),
                 qPrintable(info));
    }

    // A place the history would write that was changed outside Korvane since is named, and
    // asked about; only Yes writes, and then the step's value goes there.
    void aPlaceChangedOutsideKorvaneIsAskedAbout_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes undoes") << true;
        QTest::newRow("No leaves the file") << false;
    }
    void aPlaceChangedOutsideKorvaneIsAskedAbout() {
        QFETCH(bool, yes);
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        QVERIFY(writeStep(fixture.path(), edited(fixture), "first"));
        const QByteArray outside =
            withBytes(fixture.original(), kPremierLeague, "Outside Korvane ");
        writeFile(fixture.path(), outside);
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);
        QVERIFY2(child<QLabel>(creator, "historyInfo")
                     ->text()
                     .endsWith(QStringLiteral("it was changed outside Korvane since.")),
                 qPrintable(child<QLabel>(creator, "historyInfo")->text()));

        MessageBox::Recorder messages;
        messages.answerNext(yes);
        child<QPushButton>(creator, "historyUndo")->click();
        const MessageBox::Shown question = messages.shown().value(0);
        QVERIFY(question.question);
        QVERIFY2(question.prompt.contains(QStringLiteral("English leagues / Premier league")),
                 qPrintable(question.prompt));
        COMPARE_FILE(fixture.current(), yes ? fixture.original() : outside);
        QCOMPARE(messages.shown().size(), yes ? 2 : 1);
    }

    // A step's file before and after goes to the Make part, made in memory from the history;
    // the mod saved from it turns the file before the step into the file after it exactly.
    void makesAModOfAStep() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        const QByteArray first = edited(fixture);
        const QByteArray second = svensk(first);
        QVERIFY(writeStep(fixture.path(), first, "first"));
        QVERIFY(writeStep(fixture.path(), second, "second"));
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        showHistoryTab(creator);
        selectStep(creator, 2);
        QVERIFY(pressByKey(creator, "historyMakeOfStep", Qt::Key_E));
        QCOMPARE(child<QTabWidget>(creator, "tabs")->currentWidget()->objectName(),
                 QStringLiteral("makeTab"));
        QCOMPARE(child<QPlainTextEdit>(creator, "madeChanges")->toPlainText(),
                 changeListText(listChanges(first, second)));
        QVERIFY2(child<QLabel>(creator, "madeFrom")->text().contains(QStringLiteral("step 2")),
                 qPrintable(child<QLabel>(creator, "madeFrom")->text()));

        const QString path = fixture.folder() + QStringLiteral("/step2.json");
        SaveDialog::Answers saveAs;
        saveAs.answerNext(path);
        MessageBox::Recorder messages;
        ModalDriver driver(namingTheMod(QStringLiteral("Step two")));
        child<QPushButton>(creator, "saveMod")->click();
        QCOMPARE(messages.prompts(), QStringList());
        QCOMPARE(child<QLabel>(creator, "statusLine")->text(),
                 QStringLiteral("The mod has been saved to %1.").arg(native(path)));
        const auto mod = Mods::readMod(readAtMost(path, 100000).value());
        QVERIFY(mod.ok());
        COMPARE_FILE(Mods::planMods(first, {{"Step two", mod.value()}}, false).changed, second);
        COMPARE_FILE(fixture.current(), second);
    }

    // Compare lists the real change and counts the field that differs only in padding; the mod
    // saved from it leaves that field out, and the message names it.
    void compareLeavesPaddingOut() {
        GameFixture fixture;
        GameFixture saved(QStringLiteral("saved.exe"));
        writeFile(saved.path(), renamedAndPadded(fixture));
        PatchCreator creator{QString()};
        child<QLineEdit>(creator, "unchangedPath")->setText(fixture.path());
        child<QLineEdit>(creator, "changedPath")->setText(saved.path());
        child<QPushButton>(creator, "compareButton")->click();
        QCOMPARE(child<QPlainTextEdit>(creator, "madeChanges")->toPlainText(),
                 kEditListed + "1 field differs only in padding (not counted as a change)\n");

        const QString path = fixture.folder() + QStringLiteral("/swedish.json");
        SaveDialog::Answers saveAs;
        saveAs.answerNext(path);
        MessageBox::Recorder messages;
        ModalDriver driver(namingTheMod(QStringLiteral("Swedish league")));
        child<QPushButton>(creator, "saveMod")->click();
        QCOMPARE(messages.prompts(), QStringList());
        QCOMPARE(child<QLabel>(creator, "statusLine")->text(),
                 QStringLiteral(
                     "The mod has been saved to %1.\n1 field differs only in padding "
                     "(not counted as a change)\nLeft out: English leagues / Transfers button.")
                     .arg(native(path)));
        QCOMPARE(fileBytes(path), kRenamedMod);
    }

    // The History part's step and its list since the original leave out the field that a Save
    // only padded; the list since the original counts it in one line.
    void theHistoryLeavesPaddingOut() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        QVERIFY(writeStep(fixture.path(), renamedAndPadded(fixture), "English leagues"));
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);
        QCOMPARE(stepRows(creator),
                 QStringList({"1: English leagues", "0: The original, as Korvane first saw it"}));
        auto* changes = child<QPlainTextEdit>(creator, "historyChanges");
        selectStep(creator, 1);
        QCOMPARE(changes->toPlainText() + u'\n', kEditListed);
        selectStep(creator, 0);
        QCOMPARE(changes->toPlainText(),
                 kEditListed + "1 field differs only in padding (not counted as a change)\n");
    }

    // A file that differs from its original only in padding can still be restored.
    void aFilePaddedOnlyCanBeRestored() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        QVERIFY(writeStep(fixture.path(),
                          withBytes(fixture.original(), kPremierLeague, "Premier League  "),
                          "English leagues"));
        PatchCreator creator(fixture.path());
        showHistoryTab(creator);
        selectStep(creator, 0);
        QCOMPARE(child<QPlainTextEdit>(creator, "historyChanges")->toPlainText(),
                 QStringLiteral("1 field differs only in padding (not counted as a change)\n"));
        QVERIFY(child<QPushButton>(creator, "restoreOriginal")->isEnabled());
    }

    // The Apply part names each mod by its name, author and description and each patch by its
    // file name and format; the path is the tooltip and the accessible description.
    void theApplyListNamesEachFile() {
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        writeFile(folder + "swedish.json",
                  R"({"format": "korvane-mod", "version": 2, "name": "Swedish league",
                      "author": "Anna", "description": "Renames the top league.",
                      "changes": [{"field": "english.Text5", "new": "Allsvenskan"}]})");
        writeFile(folder + "nameless.json",
                  R"({"format": "korvane-mod", "version": 2, "changes": []})");
        const QString patch = writeBps(folder + "credits.bps", fixture.original(), edited(fixture));
        writeFile(folder + "notes.txt", "not a patch");
        PatchCreator creator(fixture.path());
        OpenDialog::Answers chosen;
        chosen.answerNext(
            {folder + "swedish.json", folder + "nameless.json", patch, folder + "notes.txt"});
        child<QPushButton>(creator, "addButton")->click();
        auto* list = child<QListWidget>(creator, "patchList");
        QStringList rows;
        for (int row = 0; row < list->count(); ++row) {
            rows.append(list->item(row)->text());
            QCOMPARE(list->item(row)->data(Qt::AccessibleDescriptionRole).toString(),
                     list->item(row)->toolTip());
        }
        QCOMPARE(rows,
                 QStringList({"Swedish league\nby Anna\nRenames the top league.",
                              "nameless.json (a mod without a name)", "credits.bps\nBPS patch",
                              "notes.txt\nNeither a patch nor a mod Korvane can read; Check "
                              "tells why"}));
        QCOMPARE(listed(creator),
                 QStringList({native(folder + "swedish.json"), native(folder + "nameless.json"),
                              native(patch), native(folder + "notes.txt")}));
    }

    // A checked IPS patch saves as the mod 'mod make' makes of the game file and the patched
    // copy: the field that differs only in padding left out. Only a list of one patch offers it.
    void aCheckedPatchSavesAsAMod() {
        GameFixture fixture;
        const QString folder = fixture.folder() + u'/';
        const QString patch = folder + "swedish.ips";
        writeFile(patch, Ips::make(fixture.original(), renamedAndPadded(fixture)).value());
        PatchCreator creator(fixture.path());
        auto* saveAsMod = child<QPushButton>(creator, "saveCheckedMod");
        QVERIFY(!saveAsMod->accessibleDescription().isEmpty());
        checkList(creator, {patch});
        QVERIFY(saveAsMod->isEnabled());
        QVERIFY2(child<QPlainTextEdit>(creator, "patchChanges")
                     ->toPlainText()
                     .endsWith("1 field differs only in padding (not counted as a change)\n"),
                 qPrintable(child<QPlainTextEdit>(creator, "patchChanges")->toPlainText()));

        const QString path = folder + "swedish.json";
        SaveDialog::Answers saveAs;
        saveAs.answerNext(path);
        MessageBox::Recorder messages;
        ModalDriver driver(namingTheMod(QStringLiteral("Swedish league")));
        saveAsMod->click();
        QCOMPARE(messages.prompts(), QStringList());
        QVERIFY2(child<QLabel>(creator, "statusLine")
                     ->text()
                     .startsWith(QStringLiteral("The mod has been saved to %1.").arg(native(path))),
                 qPrintable(child<QLabel>(creator, "statusLine")->text()));
        QCOMPARE(fileBytes(path), kRenamedMod);
        COMPARE_FILE(fixture.current(), fixture.original());

        // A mod in the list makes it a list of files, which is no patch to save as a mod.
        OpenDialog::Answers more;
        more.answerNext({path});
        child<QPushButton>(creator, "addButton")->click();
        QVERIFY(!saveAsMod->isEnabled());
        child<QPushButton>(creator, "checkButton")->click();
        QVERIFY(!saveAsMod->isEnabled());
    }

    void escapeCloses() {
        PatchCreator creator{QString()};
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!creator.isVisible());
    }

private:
    std::optional<FreshSettings> settings_;
};

QTEST_MAIN(TestPatchCreator)
#include "tst_patch_creator.moc"
