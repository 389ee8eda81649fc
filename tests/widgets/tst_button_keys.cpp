/*
 * Sends single key presses to a ScreenDialog and counts which button they click. Each data row
 * gives the focused widget, Cancel's role, the key and the expected clicks; the test builds a
 * fresh Screen, assigns the roles before show(), presses the key and reads the two spies. A
 * separate test checks the titles and icons MessageBox::Recorder collected.
 */
#include "support/open_windows.h"
#include "widgets/field_line_edit.h"
#include "widgets/field_text_edit.h"
#include "widgets/message_box.h"
#include "widgets/screen_dialog.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen with a line box, a multi-line box whose new line is Ctrl+Enter, and two buttons.
struct Screen {
    // Declared first because the members below take it as parent while they are initialised. It is
    // also destroyed last, deleting the child widgets, so nothing here needs its own delete.
    ScreenDialog dialog;
    FieldLineEdit* line = new FieldLineEdit(10, &dialog);
    FieldTextEdit* text = new FieldTextEdit(50, FieldTextEdit::NewLineKey::CtrlEnter, &dialog);
    QPushButton* save = new QPushButton(QStringLiteral("&Save Changes"), &dialog);
    QPushButton* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    // The spies must follow the buttons, whose pointers they read on construction.
    QSignalSpy saved{save, &QPushButton::clicked};
    QSignalSpy cancelled{cancel, &QPushButton::clicked};

    Screen() {
        line->move(0, 0);
        text->move(0, 30);
        save->move(0, 100);
        cancel->move(100, 100);
    }
};

}  // namespace

class TestButtonKeys : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, when the row's local Screen is already destroyed,
    // even if a check returned early.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void enterAndEscapeFollowTheScreensButtons_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("cancelIsDefault");
        QTest::addColumn<bool>("hasCancelKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("cancels");
        // No default button: Enter in a box does nothing (Qt would press the first button).
        QTest::newRow("no default, Enter in box")
            << "line" << false << false << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("no default, Enter on Save")
            << "save" << false << false << int(Qt::Key_Return) << 1 << 0;
        // Key_Enter is the keypad key and Key_Return the main one; using both covers the two.
        QTest::newRow("no default, Enter on Cancel")
            << "cancel" << false << false << int(Qt::Key_Enter) << 0 << 1;
        QTest::newRow("Cancel default, Enter in box")
            << "line" << true << false << int(Qt::Key_Return) << 0 << 1;
        // This box takes Ctrl+Enter for a new line, so plain Return goes to the default button.
        QTest::newRow("Cancel default, Enter in multi-line box")
            << "text" << true << false << int(Qt::Key_Return) << 0 << 1;
        // The focused button wins over the default one: 1 save, 0 cancels.
        QTest::newRow("Cancel default, Enter on Save")
            << "save" << true << false << int(Qt::Key_Return) << 1 << 0;
        // Being the default does not give Cancel the Escape key. A plain QDialog would close here;
        // this one must stay visible with no clicks.
        QTest::newRow("no cancel key, Escape")
            << "line" << true << false << int(Qt::Key_Escape) << 0 << 0;
        QTest::newRow("cancel key, Escape in box")
            << "line" << false << true << int(Qt::Key_Escape) << 0 << 1;
        QTest::newRow("cancel key, Escape on Save")
            << "save" << false << true << int(Qt::Key_Escape) << 0 << 1;
    }
    void enterAndEscapeFollowTheScreensButtons() {
        QFETCH(QString, focus);
        QFETCH(bool, cancelIsDefault);
        QFETCH(bool, hasCancelKey);
        QFETCH(int, key);
        QFETCH(int, saves);
        QFETCH(int, cancels);
        Screen screen;
        if (cancelIsDefault) {
            screen.dialog.setDefaultButton(screen.cancel);
        }
        if (hasCancelKey) {
            screen.dialog.setCancelButton(screen.cancel);
        }
        screen.dialog.show();
        // Keyboard focus needs an active window, so wait before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&screen.dialog));
        // The casts give the branches one common type. A name other than line, text or save
        // selects cancel.
        QWidget* target = focus == QLatin1String("line")   ? static_cast<QWidget*>(screen.line)
                          : focus == QLatin1String("text") ? static_cast<QWidget*>(screen.text)
                          : focus == QLatin1String("save") ? static_cast<QWidget*>(screen.save)
                                                           : static_cast<QWidget*>(screen.cancel);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(screen.saved.count(), saves);
        QCOMPARE(screen.cancelled.count(), cancels);
        // No click is connected to closing, so the dialog must still be open whichever key was
        // sent.
        QVERIFY(screen.dialog.isVisible());
        // Return must not have put a new line into the box, even when it had the focus.
        QCOMPARE(screen.text->fieldText(), QString());
    }

    void messageBoxRecorderTakesTheApplicationTitle() {
        MessageBox::Recorder recorder;
        // Title and icon are left out here, so entry 0 shows the defaults; the next call passes
        // both.
        MessageBox::show(nullptr, QStringLiteral("Changes have been saved!"));
        MessageBox::show(nullptr, QStringLiteral("No disk/cd in drive!"), QStringLiteral("Error"),
                         QMessageBox::Warning);
        // The size is checked first because a failed QCOMPARE returns, which keeps at() within
        // range.
        QCOMPARE(recorder.shown().size(), 2);
        QCOMPARE(recorder.shown().at(0).title, QStringLiteral("Korvane"));
        QCOMPARE(recorder.shown().at(0).icon, QMessageBox::NoIcon);
        QCOMPARE(recorder.shown().at(1).title, QStringLiteral("Error"));
        QCOMPARE(recorder.shown().at(1).icon, QMessageBox::Warning);
    }
};

QTEST_MAIN(TestButtonKeys)
#include "tst_button_keys.moc"
