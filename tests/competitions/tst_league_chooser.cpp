/*
 * Drives the league chooser with mouse and key events and records which windows it opens. Country
 * screens are modal, so a click on a flag returns only after the screen has closed. Each test that
 * opens one therefore sets up a ModalDriver first, whose callback notes the window's object name
 * and closes it or works in it. Most tests show a LeagueChooser directly on the path of a
 * GameFixture; the last one goes from the file selection through the main menu and back.
 */
#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "competitions/countries.h"
#include "competitions/league_chooser.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/field_line_edit.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The chooser's flags as they stand on screen, row by row from the top left.
QList<QPushButton*> flagsInPlace(QWidget* chooser) {
    // Searching inside Frame1 keeps "&Close" out of the list, so its size can be compared with the
    // number of countries.
    auto* frame = chooser->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    QList<QPushButton*> flags = frame->findChildren<QPushButton*>();
    // findChildren() follows the object tree, not the screen. Sorting by y first gives rows only
    // while the flags of a row have exactly the same y: one standing a pixel lower would sort
    // after the rest of its row.
    std::sort(flags.begin(), flags.end(), [](QWidget* a, QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return flags;
}

// What a widget paints itself, on a clear background.
QImage painted(QWidget* widget) {
    // A new QImage holds undefined pixels, so it is cleared before painting.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone drops DrawWindowBackground, which render() uses by default. With
    // it, the background would show through the transparent parts of a flag and the comparison of
    // pictures would fail.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

class TestLeagueChooser : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, on the application object that QTEST_MAIN creates.
    void initTestCase() { setUpApplication(*qApp); }

    // Runs after each test function has returned and its local chooser is gone, so it finds
    // windows that outlive their test.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // The place counts from 0 along the rows, so 5 is the last flag of the middle row. Names are
    // written out here rather than read from countries(), so a wrong entry there does not also
    // change what is expected.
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
        // A list rather than one name, so that a click opening two windows fails the comparison.
        QStringList opened;
        ModalDriver driver([&](QWidget* modal) {
            opened.append(modal->objectName());
            modal->close();
        });
        // Returns only once the callback has closed the country screen, so the result can be
        // compared at once.
        QTest::mouseClick(flag, Qt::LeftButton);
        QCOMPARE(opened, QStringList{window});
        QVERIFY(chooser.isVisible());
        chooser.close();
    }

    // Each country's entry decides its flag in the chooser (name, picture, place in the grid,
    // drawing) and the screen that flag opens (window and football scene).
    void flagsAndScenesComeFromTheCountries_data() {
        QTest::addColumn<int>("index");
        for (qsizetype index = 0; index < countries().size(); ++index) {
            QTest::newRow(qPrintable(countries()[index].name)) << int(index);
        }
    }
    void flagsAndScenesComeFromTheCountries() {
        QFETCH(int, index);
        const Country& country = countries().at(index);
        QCOMPARE(countries().size(), countryScreens().size());
        // Exactly one entry may have this window. As the test runs for every country, this shows
        // that no two countries share one.
        QCOMPARE(
            std::count_if(countries().begin(), countries().end(),
                          [&](const Country& other) { return other.window == country.window; }),
            1);

        GameFixture fixture;
        LeagueChooser chooser(fixture.path());
        chooser.show();
        const QList<QPushButton*> flags = flagsInPlace(&chooser);
        QCOMPARE(flags.size(), countries().size());
        // Found by object name here, and looked up in the sorted list further down, which ties the
        // name to the place.
        auto* flag = chooser.findChild<QPushButton*>(country.picture);
        QVERIFY(flag);
        QCOMPARE(flag->accessibleName(), country.name);
        QCOMPARE(flag->toolTip(), country.name);
        // The grid: flags of one row stand level, flags of one column one above the other, and
        // the countries before this one in row and column order stand before it on screen.
        int before = 0;
        for (const Country& other : countries()) {
            auto* otherFlag = chooser.findChild<QPushButton*>(other.picture);
            // Each line compares two truths, so it fails when flags of one row are not level and
            // also when flags of different rows are.
            QCOMPARE(otherFlag->y() == flag->y(), other.row == country.row);
            QCOMPARE(otherFlag->x() == flag->x(), other.column == country.column);
            // Adds 1 for each country earlier in the grid. The third flag of the second row has 3
            // + 2 = 5 before it, which must be its index in the sorted list.
            before += std::pair(other.row, other.column) < std::pair(country.row, country.column);
        }
        QCOMPARE(flags.indexOf(flag), before);
        // The flag picture is drawn in the middle of the button, so a rectangle of the picture's
        // size is centred there and only that part is compared.
        QRect drawn(QPoint(0, 0), Flags::kSize);
        drawn.moveCenter(flag->rect().center());
        QCOMPARE(painted(flag).copy(drawn), Flags::flag(country.flag).toImage());

        QString opened;
        QImage scene;
        ModalDriver driver([&](QWidget* modal) {
            opened = modal->objectName();
            // This Picture1 is a label on the country screen, not the chooser's button of the same
            // name. Its picture is copied out here, while the window is still open.
            scene = modal->findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap().toImage();
            modal->close();
        });
        QTest::mouseClick(flag, Qt::LeftButton);
        QCOMPARE(opened, country.window);
        QCOMPARE(scene, FootballScenes::scene(country.scene).toImage());
        chooser.close();
    }

    // Enter presses "&Close" whenever no country screen is open, however a flag was reached and
    // used: a flag that keeps the focus after its screen closed must not open it again. Space
    // on a flag reached by Tab opens it; Escape does nothing.
    void enterClosesWhenNoCountryIsOpen_data() {
        QTest::addColumn<int>("tabs");  // Tab presses from "&Close" to the flag used
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("space");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("Enter on a flag reached by Tab") << 1 << QString() << false << QStringList();
        QTest::newRow("Space on a flag reached by Tab")
            << 1 << QString() << true << QStringList{"english"};
        // Three Tabs from "&Close" land on Picture9, the top right flag.
        QTest::newRow("Space on the third flag")
            << 3 << QString() << true << QStringList{"spanish"};
        QTest::newRow("click") << 0 << "Picture2" << false << QStringList{"belgian"};
        QTest::newRow("click while a flag holds the focus")
            << 1 << "Picture2" << false << QStringList{"belgian"};
    }
    void enterClosesWhenNoCountryIsOpen() {
        QFETCH(int, tabs);
        QFETCH(QString, clicked);
        QFETCH(bool, space);
        QFETCH(QStringList, opened);
        GameFixture fixture;
        LeagueChooser chooser(fixture.path());
        chooser.show();
        // Without an active window QApplication::focusWidget() is null, and the key presses below
        // are sent to that widget.
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QCOMPARE(clippedCaptions(&chooser), QStringList());
        QCOMPARE(chooser.windowTitle(), QStringLiteral("League Edit"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
        for (int tab = 0; tab < tabs; ++tab) {
            // The focus moves with each press, so the widget is asked for anew each time.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList shown;
        ModalDriver driver([&](QWidget* modal) {
            shown.append(modal->objectName());
            modal->close();
        });
        // The first row neither presses Space nor clicks: its flag just holds the focus when Enter
        // comes.
        if (space) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        if (!clicked.isEmpty()) {
            QTest::mouseClick(chooser.findChild<QPushButton*>(clicked), Qt::LeftButton);
        }
        QCOMPARE(shown, opened);
        // A country screen may have taken the activation, so the chooser must be active again
        // before it gets keys.
        chooser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        // Escape comes before Enter, because Enter closes the chooser and would leave nothing to
        // test it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(chooser.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!chooser.isVisible());
        // The driver is still in place, so a screen opened by Enter would have added its name to
        // the list.
        QCOMPARE(shown, opened);
    }

    // The flags stand in Tab order row by row, after "&Close", and Shift+Tab goes back.
    void tabGoesThroughTheFlagsRowByRow() {
        GameFixture fixture;
        LeagueChooser chooser(fixture.path());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QStringList order{QApplication::focusWidget()->objectName()};
        // Nine Tabs reach the last flag and the tenth returns to "&Close", so the list holds
        // eleven names and shows that the order is a ring.
        for (int step = 0; step < 10; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, (QStringList{"Command2", "Picture1", "Picture6", "Picture9", "Picture5",
                                     "Picture4", "Picture8", "Picture3", "Picture7", "Picture2",
                                     "Command2"}));
        // From "&Close" one step back wraps round to the last flag.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture2"));
        chooser.close();
    }

    // From the main menu's "&Leagues" through a flag to the English screen, which works on the
    // menu's game file; a save there shows on the next opening by the same flag.
    void savedTextsShowOnTheNextOpening() {
        GameFixture fixture;
        // newFileSelection() is given no folder, so the fixture's folder is made the current one
        // before the form is created.
        QVERIFY(QDir::setCurrent(fixture.folder()));
        MessageBox::Recorder messages;
        // The QPointer turns null when the form is deleted, which is what the wait below looks
        // for.
        QPointer<OpenForm> form = newFileSelection();
        form->show();
        auto* files = form->findChild<QListWidget*>(QStringLiteral("filFiles"));
        files->setCurrentItem(
            files->findItems(QStringLiteral("tc2e.exe"), Qt::MatchExactly).first());
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QVERIFY(QTest::qWaitFor([&] { return form.isNull(); }));
        MainMenu* menu = nullptr;
        // Keeps the first MainMenu found and passes over the other top-level windows.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            menu = menu ? menu : qobject_cast<MainMenu*>(window);
        }
        QVERIFY(menu);
        // Drops any prompt from opening the file, so that the last check sees only those of the
        // country screens.
        messages.clear();

        QStringList opened;
        QString shownOnReopening;
        // The chooser is handed over again each time a country screen has closed, so the size of
        // the list tells the step. At 1 and 3 the chooser's flag is clicked, at 2 the text is
        // typed and saved, at 4 it is read back, and at 5 the chooser is closed.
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
                // Command2 saves on the country screen, while on the chooser it is "&Close".
                modal->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            } else {
                shownOnReopening = box->fieldText();
                // Leaves without a second save: the test expects just one message.
                modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            }
        });
        // Returns only when the whole chain of windows has closed.
        menu->findChild<QPushButton*>(QStringLiteral("Command6"))->click();
        QCOMPARE(opened, QStringList({"league", "english", "league", "english", "league"}));
        // The 13 typed characters come back with a space after them, because fieldText() includes
        // the padding that fills the saved field.
        QCOMPARE(shownOnReopening, QStringLiteral("Pick a league "));
        QCOMPARE(messages.prompts(), QStringList{"Changes have been saved to the game file!"});
        QVERIFY(menu->isVisible());
        menu->close();
    }
};

QTEST_MAIN(TestLeagueChooser)
#include "tst_league_chooser.moc"
