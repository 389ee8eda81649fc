#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "gamefile/kept_original.h"
#include "gamefile/whole_file.h"
#include "gamefile/write_seam.h"
#include "patchcreator/patch_creator.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"
#include "support/main_menu_flow.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"
#include "widgets/save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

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
            (void)KeptOriginals::forget(*original);
        }
    }
    std::optional<KeptOriginal> original;
};

// A disk where a file's new contents sync but its folder does not: the replace fails after the
// new file has taken the old one's place.
struct FailingFolderSyncs {
    FailingFolderSyncs() {
        WriteSeam::Hooks hooks;
        hooks.sync = [](int descriptor) {
            struct stat status {};
            if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
                errno = EIO;
                return -1;
            }
            return ::fdatasync(descriptor);
        };
        WriteSeam::install(std::move(hooks));
    }
    ~FailingFolderSyncs() { WriteSeam::install({}); }
};

template <typename T>
T* child(const QObject& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

void showOriginalTab(const PatchCreator& creator) {
    child<QTabWidget>(creator, "tabs")->setCurrentWidget(child<QWidget>(creator, "originalTab"));
}

}  // namespace

class TestPatchCreator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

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
        creator.findChild<QLineEdit*>(QStringLiteral("patchPath"))->setText(patchPath);
        QVERIFY(!apply->isEnabled());
        creator.findChild<QPushButton*>(QStringLiteral("checkButton"))->click();
        QCOMPARE(creator.findChild<QLabel*>(QStringLiteral("verdict"))->text(),
                 QStringLiteral("The patch fits this file. These are the changes it will make:"));
        COMPARE_FILE(fixture.current(), fixture.original());

        MessageBox::Recorder messages;
        apply->click();
        COMPARE_FILE(fixture.current(), changed);
        QCOMPARE(messages.prompts(), QStringList({"The patch has been applied to the game file."}));
        QVERIFY(!apply->isEnabled());
        // The file was kept as it was before its first change.
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        COMPARE_FILE(KeptOriginals::read(*kept).value(), fixture.original());
        QVERIFY(KeptOriginals::forget(*kept).ok());
    }

    // The Original part, reached by its access key, lists what changed since the original was
    // kept, read afresh each time it is shown.
    void originalListsWhatChangedSinceKept() {
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        PatchCreator creator(fixture.path());
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        writeFile(fixture.path(), edited(fixture));

        QTest::keyClick(&creator, Qt::Key_N, Qt::AltModifier);
        auto* tabs = child<QTabWidget>(creator, "tabs");
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("originalTab"));
        auto* info = child<QLabel>(creator, "originalInfo");
        auto* changes = child<QPlainTextEdit>(creator, "originalChanges");
        auto* restore = child<QPushButton>(creator, "restoreOriginal");
        QVERIFY2(info->text().contains(native(kept.original->copyPath)), qPrintable(info->text()));
        QVERIFY2(info->text().endsWith(QStringLiteral("Changed since then (1 change):")),
                 qPrintable(info->text()));
        QCOMPARE(changes->toPlainText(), kEditListed);
        QVERIFY(!changes->accessibleName().isEmpty());
        QVERIFY(restore->isEnabled());

        writeFile(fixture.path(), fixture.original());
        tabs->setCurrentIndex(0);
        showOriginalTab(creator);
        QVERIFY2(info->text().endsWith(QStringLiteral("The file is as it was kept.")),
                 qPrintable(info->text()));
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
        showOriginalTab(creator);

        MessageBox::Recorder messages;
        messages.answerNext(yes);
        child<QPushButton>(creator, "restoreOriginal")->click();
        const MessageBox::Shown question = messages.shown().value(0);
        QVERIFY(question.question);
        QVERIFY2(question.prompt.contains(native(fixture.path())), qPrintable(question.prompt));
        QVERIFY2(question.prompt.contains(QStringLiteral("undoes 1 change.")),
                 qPrintable(question.prompt));
        auto* changes = child<QPlainTextEdit>(creator, "originalChanges");
        if (yes) {
            COMPARE_FILE(fixture.current(), fixture.original());
            QCOMPARE(messages.prompts().mid(1),
                     QStringList{QStringLiteral("The original of %1 has been restored.")
                                     .arg(native(fixture.path()))});
            QCOMPARE(changes->toPlainText(), QString());
        } else {
            COMPARE_FILE(fixture.current(), edited(fixture));
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(changes->toPlainText(), kEditListed);
        }
        QCOMPARE(child<QPushButton>(creator, "restoreOriginal")->isEnabled(), !yes);
    }

    // A restore that fails names the file and the reason, and says whether the file changed.
    void failedRestoreSaysWhereTheFileIs_data() {
        QTest::addColumn<bool>("folderSyncFails");  // else the disk is full
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full: file as it was")
            << false << QStringLiteral("The original of %1 could not be restored.")
            << QStringLiteral("No space left on device");
        QTest::newRow("folder not synced: file replaced")
            << true << QStringLiteral("The original of %1 has been put back, but not every step")
            << QStringLiteral("folder could not be synced");
    }
    void failedRestoreSaysWhereTheFileIs() {
        QFETCH(bool, folderSyncFails);
        QFETCH(QString, headline);
        QFETCH(QString, reason);
        GameFixture fixture;
        KeptFixture kept(fixture);
        QVERIFY(kept.original);
        writeFile(fixture.path(), edited(fixture));
        PatchCreator creator(fixture.path());
        showOriginalTab(creator);

        MessageBox::Recorder messages;
        messages.answerNext(true);
        {
            std::optional<FailingWrites> fullDisk;
            std::optional<FailingFolderSyncs> folderNotSynced;
            if (folderSyncFails) {
                folderNotSynced.emplace();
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
        QCOMPARE(failure.prompt.endsWith(QStringLiteral("The file is as it was.")),
                 !folderSyncFails);
        COMPARE_FILE(fixture.current(), folderSyncFails ? fixture.original() : edited(fixture));
        QCOMPARE(child<QPushButton>(creator, "restoreOriginal")->isEnabled(), !folderSyncFails);
    }

    void withoutAKeptOriginalNothingIsOffered() {
        GameFixture fixture;
        PatchCreator creator(fixture.path());
        QCOMPARE(child<QLineEdit>(creator, "unchangedPath")->text(), QString());
        showOriginalTab(creator);
        QCOMPARE(child<QLabel>(creator, "originalInfo")->text(),
                 QStringLiteral("No original is kept for %1, so there is nothing to restore or to "
                                "make a patch from.")
                     .arg(native(fixture.path())));
        QVERIFY(!child<QPushButton>(creator, "restoreOriginal")->isEnabled());
        QVERIFY(!child<QPushButton>(creator, "patchFromOriginal")->isEnabled());
    }

    // The Make part offers the kept original as the unchanged file, and the Original part's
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
        showOriginalTab(creator);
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
        QCOMPARE(messages.shown().first().question, !existing.isEmpty());
        if (saved.isEmpty()) {
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(readAtMost(folder + existing, 100).value(), QByteArray("an older patch"));
            return;
        }
        QVERIFY2(QFileInfo(folder + saved).size() > 14, qPrintable(messages.prompts().join('\n')));
        QVERIFY(typed == saved || !QFileInfo::exists(folder + typed));
    }

    void escapeCloses() {
        PatchCreator creator{QString()};
        creator.show();
        QVERIFY(QTest::qWaitForWindowActive(&creator));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!creator.isVisible());
    }
};

QTEST_MAIN(TestPatchCreator)
#include "tst_patch_creator.moc"
