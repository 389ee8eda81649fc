#include "application.h"
#include "field_line_edit.h"
#include "game_fixture.h"
#include "layout_check.h"
#include "league_chooser.h"
#include "main_menu.h"
#include "message_box.h"
#include "modal_driver.h"
#include "open_form.h"

#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The chooser's flags as they stand on screen, row by row from the top left.
QList<QPushButton*> flagsInPlace(QWidget* chooser) {
    auto* frame = chooser->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    QList<QPushButton*> flags = frame->findChildren<QPushButton*>();
    std::sort(flags.begin(), flags.end(), [](QWidget* a, QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return flags;
}

}  // namespace

class TestLeagueChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName() + " left open"));
        }
    }

    void flagOpensItsCountry_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("window");
        QTest::newRow("top left") << 0 << "Picture1"
                                  << "english";
        QTest::newRow("top middle") << 1 << "Picture6"
                                    << "italian";
        QTest::newRow("top right") << 2 << "Picture9"
                                   << "spanish";
        QTest::newRow("middle left") << 3 << "Picture5"
                                     << "german";
        QTest::newRow("centre") << 4 << "Picture4"
                                << "french";
        QTest::newRow("middle right") << 5 << "Picture8"
                                      << "scottish";
        QTest::newRow("bottom left") << 6 << "Picture3"
                                     << "dutch";
        QTest::newRow("bottom middle") << 7 << "Picture7"
                                       << "portuguese";
        QTest::newRow("bottom right") << 8 << "Picture2"
                                      << "belgian";
    }
    void flagOpensItsCountry() {
        QFETCH(int, place);
        QFETCH(QString, picture);
        QFETCH(QString, window);
        GameFixture fixture;
        LeagueChooser chooser(fixture.path());
        chooser.show();
        QPushButton* flag = flagsInPlace(&chooser).at(place);
        QCOMPARE(flag->objectName(), picture);
        QStringList opened;
        ModalDriver driver([&](QWidget* modal) {
            opened.append(modal->objectName());
            modal->close();
        });
        QTest::mouseClick(flag, Qt::LeftButton);
        QCOMPARE(opened, QStringList{window});
        QVERIFY(chooser.isVisible());
        chooser.close();
    }

    // Also after a flag's screen has been opened by a click and closed again.
    void enterClosesAndEscapeDoesNothing() {
        GameFixture fixture;
        LeagueChooser chooser(fixture.path());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QCOMPARE(clippedCaptions(&chooser), QStringList());
        QCOMPARE(chooser.windowTitle(), QStringLiteral("League Edit"));
        {
            ModalDriver driver([](QWidget* modal) { modal->close(); });
            QTest::mouseClick(flagsInPlace(&chooser).at(8), Qt::LeftButton);
        }
        chooser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(chooser.isVisible());
        // Tab reaches the flags; Enter on the focused flag opens its screen, not "&Close".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!chooser.isVisible());
    }

    // From the main menu's "&Leagues" through a flag to the English screen, which works on the
    // menu's game file; a save there shows on the next opening by the same flag.
    void savedTextsShowOnTheNextOpening() {
        GameFixture fixture;
        QVERIFY(QDir::setCurrent(fixture.folder()));
        MessageBox::Recorder messages;
        QPointer<OpenForm> form = new OpenForm();
        form->show();
        auto* files = form->findChild<QListWidget*>(QStringLiteral("filFiles"));
        files->setCurrentItem(
            files->findItems(QStringLiteral("tc2e.exe"), Qt::MatchExactly).first());
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
        MainMenu* menu = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            menu = menu ? menu : qobject_cast<MainMenu*>(window);
        }
        QVERIFY(menu);
        messages.clear();

        QStringList opened;
        QString shownOnReopening;
        ModalDriver driver([&](QWidget* modal) {
            opened.append(modal->objectName());
            if (modal->objectName() == QLatin1String("league")) {
                QPushButton* next =
                    opened.size() < 5 ? modal->findChild<QPushButton*>(QStringLiteral("Picture1"))
                                      : modal->findChild<QPushButton*>(QStringLiteral("Command2"));
                next->click();
                return;
            }
            auto* box = modal->findChild<FieldLineEdit*>(QStringLiteral("Text2"));
            if (opened.size() == 2) {
                box->clear();
                QTest::keyClicks(box, QStringLiteral("Pick a league"));
                modal->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            } else {
                shownOnReopening = box->fieldText();
                modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            }
        });
        menu->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
        QCOMPARE(opened, QStringList({"league", "english", "league", "english", "league"}));
        QCOMPARE(shownOnReopening, QStringLiteral("Pick a league "));
        QCOMPARE(messages.prompts(), QStringList{"Changes have been saved to the game file!"});
        QVERIFY(menu->isVisible());
        menu->close();
    }
};

QTEST_MAIN(TestLeagueChooser)
#include "tst_league_chooser.moc"
