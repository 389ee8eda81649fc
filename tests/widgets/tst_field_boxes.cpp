#include "support/game_fixture.h"
#include "support/open_windows.h"
#include "support/typing.h"
#include "widgets/field_box_io.h"
#include "widgets/field_line_edit.h"
#include "widgets/field_text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

const QChar kTabPicture(0x2409);
const QChar kLineFeedPicture(0x240A);
const QChar kCarriageReturnPicture(0x240D);

std::unique_ptr<FieldBox> makeBox(
    bool multiLine, int width, FieldTextEdit::NewLineKey key = FieldTextEdit::NewLineKey::Enter) {
    if (multiLine) {
        return std::make_unique<FieldTextEdit>(width, key);
    }
    return std::make_unique<FieldLineEdit>(width);
}

void paste(FieldBox& box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box.widget(), Qt::Key_V, Qt::ControlModifier);
}

// The visible label, in a window of its own or not, that shows text.
QLabel* visibleLabel(const QString& text) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->isVisible() && label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Clicks at a place of the screen as the window system does: the top window there gets the
// click, and Qt hands it to that window's widget under the pointer.
void clickOnScreen(QPoint global) {
    QWindow* window = QGuiApplication::topLevelAt(global);
    QVERIFY(window);
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

}  // namespace

class TestFieldBoxes : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void typingAndPastingStopAtTheWidth_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single line, typing")
            << false << QStringLiteral("Premiership") << QString() << QStringLiteral("Premier");
        QTest::newRow("single line, pasting")
            << false << QString() << QStringLiteral("Premiership") << QStringLiteral("Premier");
        QTest::newRow("single line, pasting after typing")
            << false << QStringLiteral("Ab") << QStringLiteral("Premiership")
            << QStringLiteral("AbPremi");
        QTest::newRow("multi-line, typing")
            << true << QStringLiteral("Premiership") << QString() << QStringLiteral("Premier");
        QTest::newRow("multi-line, pasting")
            << true << QString() << QStringLiteral("Premiership") << QStringLiteral("Premier");
        QTest::newRow("multi-line, line break counts two")
            << true << QString() << QStringLiteral("Pre\r\nmiership")
            << QStringLiteral("Pre\r\nmi");
        QTest::newRow("multi-line, no half line break at the limit")
            << true << QStringLiteral("Premie") << QStringLiteral("\nx")
            << QStringLiteral("Premie");
    }
    void typingAndPastingStopAtTheWidth() {
        QFETCH(bool, multiLine);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        auto box = makeBox(multiLine, 7);
        box->widget()->show();
        QTest::keyClicks(box->widget(), typed);
        if (!pasted.isEmpty()) {
            paste(*box, pasted);
        }
        QCOMPARE(box->fieldText(), expected);
    }

    void enterInAMultiLineBoxAddsCrLf_data() {
        QTest::addColumn<FieldTextEdit::NewLineKey>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter box, Enter") << FieldTextEdit::NewLineKey::Enter
                                          << Qt::KeyboardModifiers() << QStringLiteral("ab\r\ncd");
        QTest::newRow("Enter box, Shift+Enter")
            << FieldTextEdit::NewLineKey::Enter << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringLiteral("abcd");
        QTest::newRow("Ctrl+Enter box, Enter") << FieldTextEdit::NewLineKey::CtrlEnter
                                               << Qt::KeyboardModifiers() << QStringLiteral("abcd");
        QTest::newRow("Ctrl+Enter box, Ctrl+Enter")
            << FieldTextEdit::NewLineKey::CtrlEnter << Qt::KeyboardModifiers(Qt::ControlModifier)
            << QStringLiteral("ab\r\ncd");
    }
    void enterInAMultiLineBoxAddsCrLf() {
        QFETCH(FieldTextEdit::NewLineKey, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, expected);
        FieldTextEdit box(10, key);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return, modifiers);
        QTest::keyClicks(&box, QStringLiteral("cd"));
        QCOMPARE(box.fieldText(), expected);
    }

    void enterIsRefusedWhenOnlyOneByteIsLeft() {
        FieldTextEdit box(3, FieldTextEdit::NewLineKey::Enter);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.fieldText(), QStringLiteral("ab"));
        QTest::keyClicks(&box, QStringLiteral("cd"));
        QCOMPARE(box.fieldText(), QStringLiteral("abc"));
    }

    void charactersOutsideTheCodePageAreRefused_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("single line") << false;
        QTest::newRow("multi-line") << true;
    }
    void charactersOutsideTheCodePageAreRefused() {
        QFETCH(bool, multiLine);
        auto box = makeBox(multiLine, 20);
        box->widget()->show();
        typeText(box->widget(), QStringLiteral("Malm\u00F6 \u0141\u00F3d\u017A"));
        QCOMPARE(box->fieldText(), QStringLiteral("Malm\u00F6 \u00F3d"));
        paste(*box, QStringLiteral("\u0141\u00F3d\u017A"));
        QCOMPARE(box->fieldText(), QStringLiteral("Malm\u00F6 \u00F3d"));
    }

    void screenTextIsCutAtZeroAndWidth_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("shown");
        const QString zeroInside = QStringLiteral("Cup") + QChar(0) + QStringLiteral("xyz");
        QTest::newRow("single, zero inside") << false << zeroInside << QStringLiteral("Cup");
        QTest::newRow("multi, zero inside") << true << zeroInside << QStringLiteral("Cup");
        QTest::newRow("single, zero first")
            << false << QString(QChar(0)) + QStringLiteral("Cup") << QString();
        QTest::newRow("single, longer than width")
            << false << QStringLiteral("Premier League") << QStringLiteral("Premier");
        QTest::newRow("multi, longer than width")
            << true << QStringLiteral("Premier League") << QStringLiteral("Premier");
    }
    void screenTextIsCutAtZeroAndWidth() {
        QFETCH(bool, multiLine);
        QFETCH(QString, fieldText);
        QFETCH(QString, shown);
        auto box = makeBox(multiLine, 7);
        box->setFieldText(fieldText);
        QCOMPARE(box->fieldText(), shown);
    }

    // Control bytes show as pictures and come back as the same bytes, so a field saved
    // unedited writes what it held; CR LF is a line break only in a multi-line box.
    void controlBytesShowAndComeBackUnchanged_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("shown");
        const QString text = QStringLiteral("a\tb\nc\rd\r\ne\u00A0f");
        QTest::newRow("single line") << false << text
                                     << QStringLiteral("a%1b%2c%3d%3%2e\u00A0f")
                                            .arg(kTabPicture)
                                            .arg(kLineFeedPicture)
                                            .arg(kCarriageReturnPicture);
        QTest::newRow("multi-line") << true << text
                                    << QStringLiteral("a%1b%2c%3d\ne\u00A0f")
                                           .arg(kTabPicture)
                                           .arg(kLineFeedPicture)
                                           .arg(kCarriageReturnPicture);
    }
    void controlBytesShowAndComeBackUnchanged() {
        QFETCH(bool, multiLine);
        QFETCH(QString, fieldText);
        QFETCH(QString, shown);
        auto box = makeBox(multiLine, 30);
        box->setFieldText(fieldText);
        QCOMPARE(box->shownText(), shown);
        QCOMPARE(box->fieldText(), fieldText);
    }

    void pastedControlBytesShowAsPictures() {
        FieldLineEdit box(10);
        box.show();
        paste(box, QStringLiteral("a\tb"));
        QCOMPARE(box.text(), QStringLiteral("a%1b").arg(kTabPicture));
        QCOMPARE(box.fieldText(), QStringLiteral("a\tb"));
    }

    void oneCharacterAtATimeSkipsZeroBytes_data() {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("single line") << false;
        QTest::newRow("multi-line") << true;
    }
    void oneCharacterAtATimeSkipsZeroBytes() {
        QFETCH(bool, multiLine);
        auto box = makeBox(multiLine, 4);
        box->setFieldText(QStringLiteral("old"));
        box->setFieldText(BoxText::loaded(QStringLiteral("1") + QChar(0) + QStringLiteral("00"), 4,
                                          BoxKind::CharacterLine));
        QCOMPARE(box->fieldText(), QStringLiteral("100"));
        box->setFieldText(BoxText::loaded(QStringLiteral("\r\nab"), 4, BoxKind::CharacterLine));
        QCOMPARE(box->fieldText(), QStringLiteral("\r\nab"));
    }

    // The tip that tells why a box refused a character lies over the next box, which still
    // takes the click meant for it, and with it the focus and what is typed next. At the
    // window's foot the tip goes above the box, whole.
    void aRefusalTipLetsClicksThrough_data() {
        QTest::addColumn<bool>("multiLine");  // the box that refuses
        QTest::addColumn<bool>("refusingBelow");
        QTest::newRow("single-line box above") << false << false;
        QTest::newRow("multi-line box above") << true << false;
        QTest::newRow("single-line box at the foot") << false << true;
    }
    void aRefusalTipLetsClicksThrough() {
        QFETCH(bool, multiLine);
        QFETCH(bool, refusingBelow);
        QWidget window;
        window.resize(240, 66);
        FieldLineEdit other(10, &window);
        QWidget* refusing = multiLine ? static_cast<QWidget*>(new FieldTextEdit(
                                            3, FieldTextEdit::NewLineKey::Enter, &window))
                                      : new FieldLineEdit(3, &window);
        const QRect upper(10, 10, 220, 26);
        const QRect lower(10, 38, 220, 26);
        refusing->setGeometry(refusingBelow ? lower : upper);
        other.setGeometry(refusingBelow ? upper : lower);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        refusing->setFocus();
        QTest::keyClicks(refusing, QStringLiteral("abcd"));
        QLabel* tip = visibleLabel(QStringLiteral("This field holds at most 3 characters."));
        QVERIFY(tip);
        const QRect tipOnScreen(tip->mapToGlobal(QPoint(0, 0)), tip->size());
        const QRect otherOnScreen(other.mapToGlobal(QPoint(0, 0)), other.size());
        QVERIFY(tipOnScreen.intersects(otherOnScreen));
        QVERIFY(QRect(tip->window()->mapToGlobal(QPoint(0, 0)), tip->window()->size())
                    .contains(tipOnScreen));

        clickOnScreen(tipOnScreen.intersected(otherOnScreen).center());
        QVERIFY(other.hasFocus());
        QTest::keyClicks(nullptr, QStringLiteral("xy"));
        QCOMPARE(other.text(), QStringLiteral("xy"));
        QCOMPARE(dynamic_cast<FieldBox*>(refusing)->fieldText(), QStringLiteral("abc"));
    }

    void loadPutsTheFieldIntoTheBox() {
        GameFixture fixture;
        FieldLineEdit name(26);
        QVERIFY(LoadFieldText(fixture.path(), Field::at({0x13FD81}, 26), name).ok());
        QCOMPARE(name.text(), QStringLiteral("Touchline Chief 97/98"));
        FieldLineEdit version(4);
        QVERIFY(
            LoadFieldText(fixture.path(), Field::at({0x145599}, 4), version, BoxKind::CharacterLine)
                .ok());
        QCOMPARE(version.text(), QStringLiteral("100"));
    }
};

QTEST_MAIN(TestFieldBoxes)
#include "tst_field_boxes.moc"
