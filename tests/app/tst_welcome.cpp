/*
 * Works the welcome screen by keys and button clicks and checks which windows are left afterwards.
 * openWelcome() hands the screen over only once it is active, because the key tests act on
 * whatever widget has the focus. The information screen is modal: a ModalDriver has to be set up
 * before the click that opens it, and its function does the checks and closes the screen while
 * that click is still waiting.
 */
#include "app/application.h"
#include "app/welcome_screen.h"
#include "support/layout_check.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"

#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

WelcomeScreen* openWelcome() {
    auto* welcome = new WelcomeScreen();
    welcome->show();
    // Without an active window no widget has the focus, so callers must check for null before they
    // send a key.
    return QTest::qWaitForWindowActive(welcome) ? welcome : nullptr;
}

QWidget* focused() {
    // Asked for anew at each use, since a key press may have moved the focus.
    return QApplication::focusWidget();
}

}  // namespace

class TestWelcome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setUpApplication(*qApp);
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void enterOnTheFreshScreenEndsTheProgram() {
        QVERIFY(openWelcome());
        QCOMPARE(focused()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(focused(), Qt::Key_Return);
        // No window left is what counts as the end of the program here.
        QCOMPARE(openWindows(), QStringList());
    }

    void tabFollowsTheFocusOrder() {
        WelcomeScreen* welcome = openWelcome();
        QVERIFY(welcome);
        QStringList order{focused()->objectName()};
        // Four Tabs give five names. The last equals the first, which shows that the order closes
        // into a ring.
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            order.append(focused()->objectName());
        }
        QCOMPARE(order, (QStringList{"Command1", "Command2", "Text1", "Command3", "Command1"}));
        // Enter in the text box presses nothing: the screen has no default button.
        welcome->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

    void informationShowsTheSameTextEachTime() {
        WelcomeScreen* welcome = openWelcome();
        QVERIFY(welcome);
        QStringList shown;
        QList<bool> openAfterEnter;
        // Closed once by its button and once by Escape; the welcome screen waits behind it.
        for (bool byEscape : {false, true}) {
            // The lists are captured by reference and filled from inside the modal screen; they
            // are declared outside the loop, so both rounds add to them.
            ModalDriver driver([&shown, &openAfterEnter, byEscape](QWidget* information) {
                shown.append(information->objectName() + '|' + information->windowTitle() + '|' +
                             information->findChild<QGroupBox*>("Frame1")->title());
                auto* text = information->findChild<QPlainTextEdit*>("Text1");
                shown.append(text->toPlainText());
                // "&Close" is no default button: Enter in the text leaves the screen open.
                QTest::keyClick(text, Qt::Key_Return);
                // Enter must leave the screen visible and the focus in the text; a default button
                // would have closed it.
                openAfterEnter.append(information->isVisible() &&
                                      QApplication::focusWidget() == text);
                if (byEscape) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                } else {
                    information->findChild<QPushButton*>("Command1")->click();
                }
            });
            // click() returns only after the information screen has closed, so the next line sees
            // the state after it.
            welcome->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            QCOMPARE(openWindows(), QStringList{"Welcome"});
        }
        // Each round adds two entries, the names and then the text, so entries 2 and 3 are the
        // second round's counterparts of 0 and 1.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(openAfterEnter, (QList<bool>{true, true}));
        QCOMPARE(shown[0], QStringLiteral("phase|Information|Brindlemoor..."));
        QVERIFY(!shown[1].isEmpty());
        QCOMPARE(shown[2], shown[0]);
        QCOMPARE(shown[3], shown[1]);
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

    void loadLeavesOnlyTheFileSelection() {
        WelcomeScreen* welcome = openWelcome();
        QVERIFY(welcome);
        welcome->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"openform"});
    }

    void noCaptionIsCutOff() {
        WelcomeScreen* welcome = openWelcome();
        QVERIFY(welcome);
        QCOMPARE(clippedCaptions(welcome), QStringList());
        // If the driver's function never ran, this text would remain and the comparison with an
        // empty string would fail.
        QString clipped = QStringLiteral("not checked");
        ModalDriver driver([&clipped](QWidget* information) {
            clipped = clippedCaptions(information).join('\n');
            // Without this the modal screen would stay open and click() would not return.
            information->close();
        });
        welcome->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        QCOMPARE(clipped, QString());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
