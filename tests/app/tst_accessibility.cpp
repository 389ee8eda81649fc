/*
 * Checks how the screens present themselves to a screen reader and to the keyboard. The tests run
 * over data rows that name a screen, taken from allScreens() or from a fixed table, and each run
 * builds that screen anew on the game file of its own GameFixture. Names are read through
 * QAccessible, so what counts is what a screen reader would announce and not the caption drawn.
 * Unnamed controls and clashing buttons are gathered in a list and reported together, so one
 * failing run shows them all.
 */
#include "all_screens.h"
#include "app/application.h"
#include "support/game_fixture.h"
#include "support/open_windows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Controls a user works with, which a screen reader announces by their name alone.
bool needsName(QAccessible::Role role) {
    // Roles left to the default may go without a name here, but everyControlHasAName() still wants
    // one from such a widget when Tab can reach it.
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::Table:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

// Tells a widget apart in a failure message when it has no accessible name to go by, for example
// "Command1 (QPushButton, role 43)".
QString describe(const QWidget* widget, QAccessibleInterface* accessible) {
    return QStringLiteral("%1 (%2, role %3)")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
        .arg(int(accessible->role()));
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // Qt Test runs this after each data row, so a window left open is reported against the row
    // that left it.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // A screen reader finds each screen as a window, and every control a user can reach or
    // change by a name: its label, its caption, or what it shows.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("screen");
        for (const auto& [name, build] : allScreens()) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void everyControlHasAName() {
        QFETCH(QString, screen);
        GameFixture fixture;
        // With WA_DeleteOnClose the window deletes itself once closed; a QPointer then turns null
        // instead of dangling.
        QPointer<QWidget> window = allScreens().at(screen)(fixture.path());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
        QVERIFY(top);
        QVERIFY2(top->role() == QAccessible::Dialog || top->role() == QAccessible::Window,
                 qPrintable(describe(window, top)));
        QVERIFY(!top->text(QAccessible::Name).isEmpty());

        QStringList unnamed;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // What a screen keeps hidden is not there for anyone; the controls of a page not
            // in view, such as another tab, are.
            if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                // Both conditions are needed: a child of a page not yet shown can report
                // isHidden() although nobody hid it, and the attribute tells that from an explicit
                // hide.
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // A widget with a focus proxy passes the focus on; the proxy is what is reached.
            const bool reachable = widget->isEnabled() && !widget->focusProxy() &&
                                   (widget->focusPolicy() & Qt::TabFocus);
            // Either side is enough: a disabled edit box is checked for its role, and a widget of
            // some other role because Tab reaches it. StrongFocus and WheelFocus contain the
            // TabFocus bit and so count as reachable, while ClickFocus alone does not. A name made
            // of blanks counts as none.
            if ((needsName(accessible->role()) || reachable) &&
                accessible->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed.append(describe(widget, accessible));
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        window->close();
    }

    // Buttons that share a caption say apart what each does; no two buttons of a fixed screen
    // share a name or an access key. (The Patch Creator's parts are pages of their own.)
    void buttonsAreToldApart_data() {
        QTest::addColumn<QString>("screen");
        for (const auto& [name, build] : allScreens()) {
            if (name != QStringLiteral("patch creator")) {
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }
    void buttonsAreToldApart() {
        QFETCH(QString, screen);
        GameFixture fixture;
        std::unique_ptr<QWidget> window(allScreens().at(screen)(fixture.path()));
        QHash<QString, QString> byName;
        QHash<QChar, QString> byKey;
        QStringList clashes;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // This window is never shown, and child widgets start out hidden until their parent is
            // shown, so isHidden() alone would skip buttons that the screen means to show.
            if (button->isHidden() && button->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            const QString name = accessible->text(QAccessible::Name);
            if (byName.contains(name)) {
                clashes.append(byName.value(name) + " and " + button->objectName() + ": " + name);
            }
            // A repeated name replaces the earlier button, so a third button of that name is
            // reported against the second.
            byName.insert(name, button->objectName());
            const QRegularExpressionMatch key =
                QRegularExpression(QStringLiteral("&([^&])")).match(button->text());
            // The captured character is the access key: "&Undo All Changes" gives U, lower-cased
            // to u because Alt shortcuts ignore case. When two buttons share a key, Qt only moves
            // the focus between them and clicks neither.
            if (key.hasMatch()) {
                const QChar letter = key.captured(1).at(0).toLower();
                if (byKey.contains(letter)) {
                    clashes.append(byKey.value(letter) + " and " + button->objectName() + ": Alt+" +
                                   letter);
                }
                byKey.insert(letter, button->objectName());
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    void accessibleNamesAndKeys_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // The Undo buttons keep their short caption on the screen, and only the accessible name
        // says whose injury each one undoes.
        QTest::newRow("an injury's Undo") << "injuries"
                                          << "Command2"
                                          << "Undo"
                                          << "Undo Alden Marrowby's injury";
        QTest::newRow("an injury's Undo, name ending in s") << "injuries"
                                                            << "Command21"
                                                            << "Undo"
                                                            << "Undo Jasper Wickens' injury";
        QTest::newRow("the last injury's Undo") << "injuries"
                                                << "Command43"
                                                << "Undo"
                                                << "Undo Bram Oakhurst's injury";
        // This row and the next show that the & marking the access key belongs to the caption and
        // is not part of the name announced.
        QTest::newRow("Remove All Injuries") << "injuries"
                                             << "Command22"
                                             << "&Remove All Injuries"
                                             << "Remove All Injuries";
        QTest::newRow("Undo All Changes") << "injuries"
                                          << "Command23"
                                          << "&Undo All Changes"
                                          << "Undo All Changes";
    }
    void accessibleNamesAndKeys() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        GameFixture fixture;
        std::unique_ptr<QWidget> window(allScreens().at(screen)(fixture.path()));
        auto* found = window->findChild<QAbstractButton*>(button);
        QVERIFY(found);
        QCOMPARE(found->text(), caption);
        QCOMPARE(QAccessible::queryAccessibleInterface(found)->text(QAccessible::Name), name);
    }

    // Escape presses the button that closes each screen, and that alone: a screen whose own
    // description gives it a Close or Cancel button closes, writing nothing.
    void escapePressesTheCloseButton_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::newRow("information") << "information"
                                     << "Command1";
        QTest::newRow("about") << "about"
                               << "Command1";
        QTest::newRow("injuries") << "injuries"
                                  << "Command1";
        QTest::newRow("wage limit") << "wage limit"
                                    << "Command4";
        QTest::newRow("saved games") << "saved games"
                                     << "Command1";
    }
    void escapePressesTheCloseButton() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        GameFixture fixture;
        // The fixture's folder becomes the current one, so a file written under a relative path
        // would also turn up in the folder listing below.
        QVERIFY(QDir::setCurrent(fixture.folder()));
        QPointer<QWidget> window = allScreens().at(screen)(fixture.path());
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* dialog = qobject_cast<ScreenDialog*>(window);
        QVERIFY(dialog);
        // Loading and showing are done separately because openModal() would stay in exec() until
        // the screen closed, and the key press below would never be reached.
        QVERIFY(dialog->Form_Load());
        auto* close = window->findChild<QPushButton*>(button);
        QVERIFY(close);
        // The window's closing alone would not prove enough, since a dialog can also close on
        // Escape without any button being pressed; the spy shows that the click took place, and
        // just once.
        QSignalSpy pressed(close, &QPushButton::clicked);
        window->show();
        // Without an active window focusWidget() can be null, and the key press would have no
        // target.
        QVERIFY(QTest::qWaitForWindowActive(window));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        QCOMPARE(pressed.count(), 1);
        // The deletion waits for the event loop, so the check is retried until the QPointer is
        // null.
        QTRY_VERIFY(!window);
        COMPARE_FILE(fixture.current(), fixture.original());
        // Comparing the game file's contents would miss a new file written beside it; the listing
        // catches that.
        QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files), QStringList{"tc2e.exe"});
        // The fixture goes at the end of this function, so the process leaves its folder first.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
