#include "application.h"
#include "game_fixture.h"
#include "main_menu.h"
#include "main_menu_flow.h"
#include "message_box.h"
#include "open_form.h"
#include "open_windows.h"
#include "patch_creator.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestPatchCreator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void cleanup() {
        closeAllWindows();
        QTest::qWait(0);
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
        QTimer::singleShot(0, [&] {
            auto* creator = qobject_cast<PatchCreator*>(QApplication::activeModalWidget());
            if (creator) {
                gameShown = creator->findChild<QLineEdit*>(QStringLiteral("gamePath"))->text();
                creator->reject();
            }
        });
        if (byKeyboard) {
            icon->setFocus();
            QTest::keyClick(icon, Qt::Key_Return);
        } else {
            QTest::mouseDClick(icon, Qt::LeftButton);
        }
        QCOMPARE(gameShown, fixture.path());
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
