/*
 * Checks the about screen alone and as the main menu opens it. The first test passes the screen a
 * function in place of a browser, works its link by mouse or keyboard, and looks at the addresses
 * that function received. The second opens the screen from the menu and inspects it while it is
 * modal.
 */
#include "app/about_screen.h"
#include "app/application.h"
#include "app/main_menu.h"
#include "support/layout_check.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void linkHandsItsAddressToTheOpener_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<bool>("browserOpens");
        QTest::newRow("click, a browser opens") << false << true;
        QTest::newRow("click, no browser") << false << false;
        QTest::newRow("Tab and Enter, no browser") << true << false;
    }

    void linkHandsItsAddressToTheOpener() {
        QFETCH(bool, byKeyboard);
        QFETCH(bool, browserOpens);
        MessageBox::Recorder messages;
        QList<QUrl> asked;
        AboutScreen about(nullptr, [&asked, browserOpens](const QUrl& url) {
            asked.append(url);
            return browserOpens;
        });
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        auto* link = about.findChild<QLabel*>(QStringLiteral("Label6"));
        if (byKeyboard) {
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), link);
            QTest::keyClick(link, Qt::Key_Return);
        } else {
            QTest::mouseClick(link, Qt::LeftButton);
        }
        // One entry, equal to the label's own text: the link opened once, and its address is the
        // text shown.
        QCOMPARE(asked, QList<QUrl>{QUrl(link->text())});
        QCOMPARE(asked.first().scheme(), QStringLiteral("http"));
        QCOMPARE(asked.first().host(), QStringLiteral("www.brindlemoor.example"));
        // Holds in the rows where the opener returns false too: a failed opening brings up no
        // message and leaves the screen open.
        QCOMPARE(messages.prompts(), QStringList());
        QVERIFY(about.isVisible());
    }

    void mainMenuOpensItModally() {
        MainMenu menu;
        menu.show();
        QStringList seen;
        ModalDriver driver([&seen](QWidget* about) {
            // clippedCaptions() adds nothing when the captions fit, so the two-item list expected
            // below also proves that none is cut off.
            seen << about->objectName() << about->windowTitle() << clippedCaptions(about);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        menu.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        QCOMPARE(seen, (QStringList{"Form2", "About"}));
        QCOMPARE(openWindows(), QStringList{"main"});
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
