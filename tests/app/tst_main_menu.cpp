/*
 * Drives the main menu as the file selection opens it: what it takes over, which keys and buttons
 * it answers, and whether its captions fit. The tests share one game file, kept by fixture_ for
 * the whole class, and open a menu of their own on it. init() makes that file's folder the current
 * one before each test, which also undoes a change of folder made by the test before. A test that
 * still has its menu open ends with closeWindowsLeftOpen(), and comparing the result with "main"
 * shows that no other window remained, the file selection included.
 */
#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/main_menu_flow.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }
    void init() { QVERIFY(QDir::setCurrent(fixture_.folder())); }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // The file selection hands the accepted path to the main menu and is gone.
    MainMenu* openMenu() { return openMainMenuOn(fixture_.path()); }

    void takesThePathAndClosesTheFileSelection() {
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("main"));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Touchline Chief 97/98 Game file editor"));
        auto* path = menu->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QCOMPARE(path->text(), fixture_.path());
        QCOMPARE(menu->GameFilePath(), fixture_.path());
        QVERIFY(!path->isEnabled());
        QVERIFY(path->isReadOnly());
        QCOMPARE(path->focusPolicy(), Qt::NoFocus);
        QCOMPARE(menu->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Patch Creator"));
        QVERIFY(menu->findChild<QLabel*>(QStringLiteral("OLE1")));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    void enterOnTheFreshMenuEndsTheProgram() {
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        // The focus starts on the Exit button, so Enter straight after opening ends the program,
        // and no window is left to close here.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(openWindows().isEmpty());
    }

    void escapeDoesNothing() {
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(menu->isVisible());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    void buttonsFollowTheirFocusOrder() {
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        // Listed in Tab order. nextInFocusChain() also counts widgets that Tab would skip, so
        // nothing at all may stand between two neighbours of this list.
        const QList<QPair<QString, QString>> buttons = {
            {"Command4", "&Exit"},
            {"Command5", "&About"},
            {"Command6", "&Leagues"},
            {"Command3", "&Game Info"},
            {"injuriesbut", "&Player Injuries"},
            {"fanbutton", "&Fan Club"},
            {"pics", "&Startup Pics"},
            {"creditsbut", "&Credits"},
            {"Command1", "Sa&ved Games"},
            {"Command2", "&Wage Limit"},
        };
        QWidget* previous = nullptr;
        for (const auto& [name, caption] : buttons) {
            auto* button = menu->findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->text(), caption);
            if (previous) {
                QCOMPARE(previous->nextInFocusChain(), button);
            }
            previous = button;
        }
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    // Started from a folder without the saved games' index files, the menu's Saved Games works
    // on the chosen game file's folder.
    void savedGamesFollowTheGameFile() {
        QTemporaryDir elsewhere;
        writeFile(fixture_.folder() + "/Gamess16.idx",
                  QByteArray("In the game's folder").leftJustified(500, '\0'));
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        // The folder changes only after the menu is open, and to an empty one: a screen that
        // looked in the current folder would find no index file, so the name shown must come from
        // the game file's folder.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QString shownName;
        QString shownFolder;
        // The click on Saved Games returns only when its screen has closed, so what happens inside
        // is set up first. The texts are copied out because the screen may be gone by the time
        // they are compared. Command1 is the closing button in that screen, but the Saved Games
        // button in the menu.
        const ModalDriver driver([&](QWidget* modal) {
            shownName = modal->findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
            shownFolder = modal->findChild<QLabel*>(QStringLiteral("lblFolder"))->text();
            modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        menu->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(shownName, QStringLiteral("In the game's folder"));
        QCOMPARE(shownFolder, QDir::toNativeSeparators(fixture_.folder()));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
        // The other tests use the same fixture folder, so the added index file is taken away
        // again.
        QVERIFY(QFile::remove(fixture_.folder() + "/Gamess16.idx"));
    }

    void noCaptionIsCutOff() {
        MainMenu* menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(clippedCaptions(menu), QStringList());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
        OpenForm form;
        QCOMPARE(clippedCaptions(&form), QStringList());
    }

private:
    GameFixture fixture_;
};

QTEST_MAIN(TestMainMenu)
#include "tst_main_menu.moc"
