#include "all_screens.h"
#include "app/application.h"
#include "support/game_fixture.h"
#include "support/open_windows.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

namespace {

// Controls a user works with, which a screen reader announces by their name alone.
bool needsName(QAccessible::Role role) {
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
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // A widget with a focus proxy passes the focus on; the proxy is what is reached.
            const bool reachable = widget->isEnabled() && !widget->focusProxy() &&
                                   (widget->focusPolicy() & Qt::TabFocus);
            if ((needsName(accessible->role()) || reachable) &&
                accessible->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed.append(describe(widget, accessible));
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        window->close();
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
