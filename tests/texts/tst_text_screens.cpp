/*
 * Drives four dialogs that edit texts of a game file (game info, credits, fan club, startup
 * pictures) and checks what they show, which messages they give and what they leave in the file. A
 * table holds, for each screen, its buttons, its confirmation and the expected content of its
 * boxes, so one test body can run on several screens. A typical test makes a fresh GameFixture,
 * builds a screen on its path, calls Form_Load, acts through boxes and buttons, then compares the
 * whole file with bytes worked out from the fixture's original. Later tests make writes or syncs
 * fail, change the file behind the screen's back, and open the screens from the main menu. Windows
 * must be gone when a test ends, because cleanup fails a test that leaves one visible.
 */
#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "history/kept_original.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/layout_check.h"
#include "support/main_menu_flow.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "texts/credits_screen.h"
#include "texts/fan_club_screen.h"
#include "texts/game_info_screen.h"
#include "texts/startup_pictures_screen.h"
#include "widgets/field_box.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The two confirmations differ just in the closing exclamation mark. Tests compare the whole
// prompt, so a screen that used the other wording would fail; of the four screens, credits is the
// one without the mark.
const QString kSavedWithMark = QStringLiteral("Changes have been saved to the game file!");
const QString kSavedWithoutMark = QStringLiteral("Changes have been saved to the game file");

// A box of a screen, what it shows once the fixture is loaded, and what a save leaves in the
// field when the box is unchanged.
struct FieldCase {
    // Object name of the box, unique within its screen but not between screens: Text1 exists on
    // all four.
    const char* box;
    QString shown;
    // Positions count from 1, as the fixture's do: 0x13FD81 is the byte at offset 0x13FD80.
    qint64 position;
    // Must be as long as the field. withBytes replaces just as many bytes as it is given, so a
    // shorter value would leave the field's old tail in the expected file and the comparison would
    // fail.
    QByteArray saved;
};

// What the tests need to know of one screen. The button names are kept per screen because they are
// not uniform: Command2 saves and Command1 cancels on three screens, while the fan club has them
// the other way round. The first field has to be Text1, since the menu test reads that box and
// compares it with the first entry.
struct ScreenCase {
    const char* save;
    const char* cancel;
    QString confirmation;
    QList<FieldCase> fields;
};

// Fills up to width with spaces, the way a save ends a short text. A text longer than width comes
// back uncut, so expected values have to fit their field by themselves.
QByteArray padded(const QByteArray& text, int width) {
    return text.leftJustified(width, ' ');
}

// The name must be one of the four keys, as the lookup result is used without a check. The map is
// built on the first call and never changed afterwards, so the returned reference stays good for
// the whole run.
const ScreenCase& screenCase(const QString& name) {
    // The values follow from the fixture's bytes. The version holds 1, zero, 0, 0: it shows as 100
    // and is saved as 100 and a space. The website shows its tab as the symbol U+2409, ends at the
    // first zero byte and loses the "old" behind it: 25 bytes of text and 12 spaces make 37. In
    // the quit message CR LF shows as a line break, while a lone LF or CR shows as a symbol and is
    // saved as it was; its 29 bytes and 150 dots fill all 179, leaving nothing to pad.
    static const QMap<QString, ScreenCase> cases = {
        {"gameinfo",
         {"Command2",
          "Command1",
          kSavedWithMark,
          {
              {"Text1", "Touchline Chief 97/98", 0x13FD81, padded("Touchline Chief 97/98", 26)},
              {"Text2", "100", 0x145599, "100 "},
              {"Text3", "1997", 0x1455A1, "1997"},
              {"Text4", "ENG", 0x1455AA, "ENG"},
          }}},
        {"credits",
         {"Command2",
          "Command1",
          kSavedWithoutMark,
          {
              {"Text1", "Thanks for playing\nSee you", 0x14130A,
               padded("Thanks for playing\r\nSee you", 34)},
              {"Text2", QStringLiteral(u"www.touchline.example\u2409\u00E9t\u00E9"), 0x14119D,
               padded("www.touchline.example\t\xE9t\xE9", 37)},
              {"Text3",
               QStringLiteral(u"Goodbye!\nlone LF\u240Alone CR\u240Dend") + QString(150, u'.'),
               0x1411DF, QByteArray("Goodbye!\r\nlone LF\nlone CR\rend").leftJustified(179, '.')},
              {"Text4", "Touchline Chief team", 0x141299, padded("Touchline Chief team", 22)},
              {"Text5", "Chief Software Ltd", 0x1412B1, "Chief Software Ltd"},
          }}},
        {"fanclub",
         {"Command1",
          "Command2",
          kSavedWithMark,
          {
              {"Text1", "Fan Club", 0x140855, padded("Fan Club", 11)},
              {"Text2", "Official Fan Club", 0x140A25, padded("Official Fan Club", 37)},
              {"Text3", "Welcome to the fan club!\nWrite here.", 0x1408CD,
               padded("Welcome to the fan club!\r\nWrite here.", 334)},
              {"Text4", "www.fans.example", 0x1408B1, padded("www.fans.example", 27)},
          }}},
        {"startpics",
         {"Command2",
          "Command1",
          kSavedWithMark,
          {
              {"Text1", "devlgo", 0x14556D, "devlgo"},
              {"Text2", "pub", 0x145579, "pub  "},
          }}},
    };
    return cases.find(name).value();
}

// Builds the screen without loading it; the caller has to call Form_Load before the boxes hold the
// file's texts. A name that matches none of the comparisons gives the startup pictures screen, so
// a misspelt row would test that one.
std::unique_ptr<TextScreen> makeScreen(const QString& name, const QString& path) {
    if (name == QLatin1String("gameinfo")) {
        return std::make_unique<GameInfoScreen>(path);
    }
    if (name == QLatin1String("credits")) {
        return std::make_unique<CreditsScreen>(path);
    }
    if (name == QLatin1String("fanclub")) {
        return std::make_unique<FanClubScreen>(path);
    }
    return std::make_unique<StartupPicturesScreen>(path);
}

// The file after saving a screen whose boxes were left as loaded.
QByteArray savedUnchanged(QByteArray bytes, const ScreenCase& screen) {
    // Each field overwrites its own range with the same number of bytes, so the length stays the
    // same and bytes outside the listed fields remain those passed in. That is what makes a stray
    // write show in the comparison.
    for (const FieldCase& field : screen.fields) {
        bytes = withBytes(bytes, FilePos(field.position), field.saved);
    }
    return bytes;
}

// Looks the child up as a plain widget and casts afterwards. The result is null when there is no
// such child or when it is not a FieldBox; the callers use it unchecked, so the name has to be
// right.
FieldBox* box(QWidget& screen, const char* name) {
    return dynamic_cast<FieldBox*>(screen.findChild<QWidget*>(QLatin1String(name)));
}

QPushButton* button(QWidget& screen, const char* name) {
    return screen.findChild<QPushButton*>(QLatin1String(name));
}

// One row for each screen, tagged with the screen's name, for tests that need no further data. The
// name serves as key for both screenCase and makeScreen.
void addScreenRows() {
    QTest::addColumn<QString>("screen");
    for (const char* name : {"gameinfo", "credits", "fanclub", "startpics"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// What a key press may lead to. NewLine is kept apart from Nothing because both leave the screen
// open and the file untouched, and differ just in the text of the focused box.
enum class Outcome { Nothing, NewLine, Cancels, Saves };

}  // namespace

// Needed for Outcome to serve as a test data column. The macro specializes a Qt template, so it
// has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Outcome)

class TestTextScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the screens are created in an application
    // set up by the program's own function.
    void initTestCase() { setUpApplication(*qApp); }

    // Runs after each test and each data row, when the test's local windows have already been
    // destroyed. A window still visible is closed here and named in the failure, so it cannot take
    // the focus in the next test.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // The year version's label stands on two lines, as its screen shows it, and whole.
    void yearVersionLabelOnTwoLines() {
        GameFixture fixture;
        GameInfoScreen screen(fixture.path());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const auto* label = screen.findChild<QLabel*>(QStringLiteral("Label3"));
        QCOMPARE(label->text(), QStringLiteral("Year version (does not change actual start date)"));
        const QFontMetrics metrics(label->font());
        // Lays the text out in the label's own width, as the label does. Wrapping breaks between
        // words, so a single word too long for the label would still give a rectangle wider than
        // the label, which the width check below catches.
        const QRect needed = metrics.boundingRect(
            label->contentsRect(), Qt::TextWordWrap | label->alignment(), label->text());
        // Rounded because the height of two lines need not be exactly twice the line spacing: the
        // gap after the last line may be missing. One line would round to 1 and three to 3.
        QCOMPARE(qRound(qreal(needed.height()) / metrics.lineSpacing()), 2);
        QVERIFY(needed.width() <= label->contentsRect().width());
        // Narrowed only as far as two lines take, not into an illegible squeeze.
        QVERIFY(label->font().stretch() >= QFont::Condensed);
        QCOMPARE(clippedCaptions(&screen), QStringList());
        screen.close();
    }

    // Saving unchanged writes every field as shown, padded with spaces: zero bytes inside a
    // field become spaces, control bytes go back as they were, nothing outside a field moves.
    void loadThenSaveUnchanged_data() { addScreenRows(); }
    void loadThenSaveUnchanged() {
        QFETCH(QString, screen);
        // A reference into the shared table, so the same entry supplies the texts to look for, the
        // button to press and the bytes to expect.
        const ScreenCase& expected = screenCase(screen);
        GameFixture fixture;
        // Has to exist before the click, as the prompts raised by the save are read from it
        // afterwards.
        MessageBox::Recorder messages;
        auto window = makeScreen(screen, fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        for (const FieldCase& field : expected.fields) {
            QCOMPARE(box(*window, field.box)->shownText(), field.shown);
        }
        button(*window, expected.save)->click();
        // Checks that there was exactly one message. A failed comparison leaves the test at once,
        // so first() on the next line cannot meet an empty list.
        QCOMPARE(messages.prompts(), QStringList{expected.confirmation});
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // original() is the fixture's own copy in memory, which a save by the screen does not
        // touch, so it still serves as the starting point after the file has changed.
        COMPARE_FILE(fixture.current(), savedUnchanged(fixture.original(), expected));
    }

    void cancelOrCloseWritesNothing_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("byCloseButton");
        // Two rows for each screen, eight in all. The close button must act like Cancel, without a
        // question or a save.
        for (const char* name : {"gameinfo", "credits", "fanclub", "startpics"}) {
            QTest::addRow("%s, Cancel", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s, close button", name) << QString::fromLatin1(name) << true;
        }
    }
    void cancelOrCloseWritesNothing() {
        QFETCH(QString, screen);
        QFETCH(bool, byCloseButton);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto window = makeScreen(screen, fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        for (const FieldCase& field : screenCase(screen).fields) {
            // Z differs from what the boxes show after loading, so a write of any of these fields
            // would change the file. Unedited boxes would prove less: the developer logo's name
            // fills its field, and saving it unchanged leaves the same bytes.
            box(*window, field.box)->setFieldText(QStringLiteral("Z"));
        }
        if (byCloseButton) {
            window->close();
        } else {
            button(*window, screenCase(screen).cancel)->click();
        }
        QVERIFY(!window->isVisible());
        QVERIFY(messages.shown().isEmpty());
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // The Tab key visits the screen's controls in its focus order, starting from the control
    // that holds the focus when it opens; the disabled ".pcx" boxes are never reached.
    void captionsFocusOrderAndDefaultButton_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("focusOrder");
        QTest::addColumn<QString>("defaultButton");
        // The order has to begin with the control that holds the focus on opening. An empty
        // default button means that no button of the screen may be the default, which is why Enter
        // in a game info box does nothing.
        QTest::newRow("gameinfo") << "gameinfo"
                                  << "Game Info" << QStringList{"Command1", "Text1", "Text2",
                                                                "Text3",    "Text4", "Command2"}
                                  << QString();
        QTest::newRow("credits") << "credits"
                                 << "Credits"
                                 << QStringList{"Command1", "Text1", "Text2",   "Text3",
                                                "Text4",    "Text5", "Command2"}
                                 << QString();
        // Here the focus starts in a box instead of on Cancel, but the default button is Command2,
        // this screen's Cancel. Enter therefore cancels right after opening as well.
        QTest::newRow("fanclub") << "fanclub"
                                 << "Fanclub details"
                                 << QStringList{"Text1", "Text2",    "Text3",
                                                "Text4", "Command1", "Command2"}
                                 << "Command2";
        QTest::newRow("startpics")
            << "startpics"
            << "Startup Pictures" << QStringList{"Command1", "Command2", "Text1", "Text2"}
            << "Command1";
    }
    void captionsFocusOrderAndDefaultButton() {
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QStringList, focusOrder);
        QFETCH(QString, defaultButton);
        GameFixture fixture;
        auto window = makeScreen(screen, fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        // Until the window is active there may be no focus widget, and the lines below use it
        // without a null check.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->objectName(), screen);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(clippedCaptions(window.get()), QStringList());
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Takes one step more than there are controls left to visit, so the round has to come back
        // to its start. For startpics, four presses give five names: Command1, Command2, Text1,
        // Text2, Command1. The focus widget is asked for anew each time because Tab has moved it;
        // in the multi-line boxes Tab must move on too, not type a tab.
        for (qsizetype step = 1; step <= focusOrder.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, focusOrder + QStringList{focusOrder.first()});
        for (QPushButton* each : window->findChildren<QPushButton*>()) {
            QCOMPARE(each->isDefault(), each->objectName() == defaultButton);
        }
    }

    void enterAndEscapeFollowTheFocus_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("focus");  // empty: where the focus is when the screen opens
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Outcome>("outcome");
        // A data column accepts just the type it was declared with. Qt::NoModifier is a single
        // enumerator, not a set of flags, and the keys are enumerators too, so both are turned
        // into the column types here.
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const int enter = Qt::Key_Return;
        const int escape = Qt::Key_Escape;
        QTest::newRow("gameinfo, Enter on opening presses Cancel")
            << "gameinfo"
            << "" << enter << none << Outcome::Cancels;
        QTest::newRow("gameinfo, Enter in a box does nothing")
            << "gameinfo"
            << "Text2" << enter << none << Outcome::Nothing;
        QTest::newRow("gameinfo, Enter on Save saves")
            << "gameinfo"
            << "Command2" << enter << none << Outcome::Saves;
        QTest::newRow("gameinfo, Escape does nothing") << "gameinfo"
                                                       << "" << escape << none << Outcome::Nothing;
        QTest::newRow("credits, Enter on opening presses Cancel")
            << "credits"
            << "" << enter << none << Outcome::Cancels;
        // Credits has no default button, so Enter reaches the multi-line box and breaks the line.
        // In the fan club's main text the default button takes plain Enter, and a new line needs
        // Ctrl.
        QTest::newRow("credits, Enter in DOS credits starts a line")
            << "credits"
            << "Text1" << enter << none << Outcome::NewLine;
        QTest::newRow("credits, Enter in a single-line box does nothing")
            << "credits"
            << "Text4" << enter << none << Outcome::Nothing;
        QTest::newRow("credits, Escape does nothing")
            << "credits"
            << "Text2" << escape << none << Outcome::Nothing;
        QTest::newRow("fanclub, Enter on opening presses Cancel")
            << "fanclub"
            << "" << enter << none << Outcome::Cancels;
        QTest::newRow("fanclub, Enter in the main text presses Cancel")
            << "fanclub"
            << "Text3" << enter << none << Outcome::Cancels;
        QTest::newRow("fanclub, Ctrl+Enter in the main text starts a line")
            << "fanclub"
            << "Text3" << enter << Qt::KeyboardModifiers(Qt::ControlModifier) << Outcome::NewLine;
        // The keypad's Enter is a key code of its own, Key_Enter instead of Key_Return, so it
        // needs its own row.
        QTest::newRow("fanclub, keypad Enter in the web address presses Cancel")
            << "fanclub"
            << "Text4" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << Outcome::Cancels;
        QTest::newRow("fanclub, Enter on Save saves")
            << "fanclub"
            << "Command1" << enter << none << Outcome::Saves;
        QTest::newRow("fanclub, Escape does nothing")
            << "fanclub"
            << "Text2" << escape << none << Outcome::Nothing;
        QTest::newRow("startpics, Enter on opening presses Cancel")
            << "startpics"
            << "" << enter << none << Outcome::Cancels;
        QTest::newRow("startpics, Enter in a name box presses Cancel")
            << "startpics"
            << "Text1" << enter << none << Outcome::Cancels;
        QTest::newRow("startpics, Enter on Save saves")
            << "startpics"
            << "Command2" << enter << none << Outcome::Saves;
        QTest::newRow("startpics, Escape does nothing")
            << "startpics"
            << "Text2" << escape << none << Outcome::Nothing;
    }
    void enterAndEscapeFollowTheFocus() {
        QFETCH(QString, screen);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Outcome, outcome);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto window = makeScreen(screen, fixture.path());
        QVERIFY(window->Form_Load());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (!focus.isEmpty()) {
            window->findChild<QWidget*>(focus)->setFocus();
        }
        // Taken before the key press, as the press may close the screen and with it the focus. The
        // window object lives until the test ends, so the pointer stays usable afterwards.
        QWidget* focused = QApplication::focusWidget();
        // Null when a button holds the focus; there is then no text to compare, and the check
        // below is left out.
        auto* focusedBox = dynamic_cast<FieldBox*>(focused);
        const QString before = focusedBox ? focusedBox->fieldText() : QString();

        QTest::keyClick(focused, Qt::Key(key), modifiers);

        const ScreenCase& expected = screenCase(screen);
        switch (outcome) {
            case Outcome::Nothing:
            case Outcome::NewLine:
                QVERIFY(window->isVisible());
                QVERIFY(messages.shown().isEmpty());
                if (focusedBox) {
                    // The break is expected in front of the old text, so the caret has to stand at
                    // the start when the box gets the focus. fieldText gives a line break as CR
                    // LF, unlike shownText, which gives a single newline. The boxes have room for
                    // the two bytes: the DOS credits hold 27 of 34.
                    QCOMPARE(focusedBox->fieldText(),
                             (outcome == Outcome::NewLine ? QStringLiteral("\r\n") : QString()) +
                                 before);
                }
                COMPARE_FILE(fixture.current(), fixture.original());
                break;
            case Outcome::Cancels:
                QVERIFY(!window->isVisible());
                QCOMPARE(window->result(), int(QDialog::Rejected));
                QVERIFY(messages.shown().isEmpty());
                COMPARE_FILE(fixture.current(), fixture.original());
                break;
            case Outcome::Saves:
                QVERIFY(!window->isVisible());
                QCOMPARE(messages.prompts(), QStringList{expected.confirmation});
                COMPARE_FILE(fixture.current(), savedUnchanged(fixture.original(), expected));
                break;
        }
    }

    // Name: one letter, a zero byte, more letters. Year: zero, 9, zero, 8. Language: zeros.
    void versionTextsSkipZeroBytesTheNameStopsAtOne() {
        GameFixture fixture;
        // place changes the fixture's original too, so the expected file further down can start
        // from original() and already contain these bytes.
        fixture.place(FilePos(0x13FD81), QByteArray("A\0Bcdefghijklmnopqrstuvwxy", 26));
        fixture.place(FilePos(0x1455A1), QByteArray("\0"
                                                    "9\0"
                                                    "8",
                                                    4));
        fixture.place(FilePos(0x1455AA), QByteArray(3, '\0'));
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        QCOMPARE(box(window, "Text1")->shownText(), QStringLiteral("A"));
        QCOMPARE(box(window, "Text2")->shownText(), QStringLiteral("100"));
        QCOMPARE(box(window, "Text3")->shownText(), QStringLiteral("98"));
        QCOMPARE(box(window, "Text4")->shownText(), QString());
        button(window, "Command2")->click();
        // The letters behind the zero byte are not kept: A is followed by 25 spaces. The year
        // closes up from zero, 9, zero, 8 to 98 and gets two spaces, and the empty language
        // becomes three spaces.
        QByteArray expected = withBytes(fixture.original(), FilePos(0x13FD81), padded("A", 26));
        expected = withBytes(expected, FilePos(0x145599), "100 ");
        expected = withBytes(expected, FilePos(0x1455A1), "98  ");
        expected = withBytes(expected, FilePos(0x1455AA), "   ");
        COMPARE_FILE(fixture.current(), expected);
    }

    // A line break is CR LF in the file and counts two of the quit message's 179 bytes.
    void quitMessageLineBreaksAreCrLf_data() {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLine");
        QTest::addColumn<QByteArray>("stored");
        // 10 + 2 + 10 = 22 bytes, so 157 spaces follow.
        QTest::newRow("two lines of 10") << "abcdefghij"
                                         << "klmnopqrst" << padded("abcdefghij\r\nklmnopqrst", 179);
        // 177 + 2 = 179: the break just fits and the field is full, so the b typed after it is
        // refused.
        QTest::newRow("line break in the last two bytes")
            << QString(177, u'a') << "b" << QByteArray(177, 'a') + "\r\n";
        // With 178 bytes taken, a break would need two more and is refused whole, never as a lone
        // CR. The b needs one byte and takes the last place.
        QTest::newRow("one byte left: no line break")
            << QString(178, u'a') << "b" << QByteArray(178, 'a') + "b";
    }
    void quitMessageLineBreaksAreCrLf() {
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLine);
        QFETCH(QByteArray, stored);
        GameFixture fixture;
        MessageBox::Recorder messages;
        CreditsScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* message = window.findChild<QWidget*>(QStringLiteral("Text3"));
        message->setFocus();
        // Empties the box and fills it by key presses instead of setFieldText, so that the length
        // limit is tried as it applies to typing.
        QTest::keyClick(message, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(message, Qt::Key_Delete);
        QTest::keyClicks(message, firstLine);
        QTest::keyClick(message, Qt::Key_Return);
        QTest::keyClicks(message, secondLine);
        button(window, "Command2")->click();
        QCOMPARE(messages.prompts(), QStringList{kSavedWithoutMark});
        // The other boxes were left alone and are saved as loaded. The table's own quit message is
        // laid down first and then covered by the stored bytes of this row, which have the same
        // position and length.
        COMPARE_FILE(fixture.current(),
                     withBytes(savedUnchanged(fixture.original(), screenCase("credits")),
                               FilePos(0x1411DF), stored));
    }

    // The ".pcx" boxes show the fixed extension whatever the file holds after the names, and
    // take no click, focus or typing.
    void extensionBoxesAreDisabled() {
        GameFixture fixture;
        // Directly behind the developer logo's six-byte name: 0x14556D + 6 = 0x145573. The four
        // bytes replace the fixture's extension.
        fixture.place(FilePos(0x145573), "BMP!");
        MessageBox::Recorder messages;
        StartupPicturesScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const char* name : {"Text3", "Text4"}) {
            auto* extension = window.findChild<QLineEdit*>(QLatin1String(name));
            QVERIFY(!extension->isEnabled());
            QTest::mouseClick(extension, Qt::LeftButton);
            QTest::keyClicks(extension, "bmp");
            QCOMPARE(extension->text(), QStringLiteral(".pcx"));
            // Command1 has the focus when the screen opens; the click and the typing must not have
            // moved it.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        }
        button(window, "Command2")->click();
        // BMP! is part of original() and outside the fields, so the comparison also proves that
        // the save does not write the extension shown on screen over it.
        COMPARE_FILE(fixture.current(),
                     savedUnchanged(fixture.original(), screenCase("startpics")));
    }

    // The disk fills after the name is written: the screen stays open with the user's texts,
    // says what was and was not written, and a second try saves.
    void saveFailureKeepsTheScreenAndItsTexts() {
        GameFixture fixture;
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        window.show();
        box(window, "Text1")->setFieldText(QStringLiteral("Korvane"));
        box(window, "Text2")->setFieldText(QStringLiteral("2.0"));
        const QByteArray nameSaved =
            withBytes(fixture.original(), FilePos(0x13FD81), padded("Korvane", 26));
        {
            // The braces limit the failure to this one click. Once the object is gone writes work
            // again, which the second try below depends on.
            FailingWrites diskFull(26 + 7, FailingWrites::Writes::OutsideDataFolder);
            button(window, "Command2")->click();
        }
        QVERIFY(window.isVisible());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        const QString prompt = messages.shown().first().prompt;
        // Fields are saved in the order name, version, year, language. The name was complete
        // before the failure; the version was being written and may be cut short, so the message
        // has to tell it from the two not yet begun.
        QVERIFY2(prompt.contains(QStringLiteral("Saved before the failure: Name of the game")),
                 qPrintable(prompt));
        QVERIFY2(prompt.contains(QStringLiteral("Not saved: Version number (may be partly "
                                                "written), Year version, Language version")),
                 qPrintable(prompt));
        QCOMPARE(box(window, "Text2")->shownText(), QStringLiteral("2.0"));
        COMPARE_FILE(fixture.current(), nameSaved);

        // Forgets the warning, so that the prompts after the second click are those of that click
        // alone.
        messages.clear();
        button(window, "Command2")->click();
        QCOMPARE(messages.prompts(), QStringList{kSavedWithMark});
        // Starting from nameSaved is enough: the year 1997 and the language ENG fill their fields,
        // so saving them leaves the same bytes.
        COMPARE_FILE(fixture.current(), withBytes(nameSaved, FilePos(0x145599), "2.0 "));
    }

    // A Save is one step of the game file's history, made by the screen and naming the fields
    // it changed; taking it back gives the file as it was, byte for byte.
    void aSaveIsOneStep() {
        GameFixture fixture;
        // Declared after the fixture and so destroyed before it, while the fixture's folder still
        // exists.
        DroppedHistory dropped(fixture.path());
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        box(window, "Text1")->setFieldText(QStringLiteral("Korvane"));
        button(window, "Command2")->click();
        QCOMPARE(messages.prompts(), QStringList{kSavedWithMark});

        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        const Step& step = history->steps().first();
        QCOMPARE(step.kind, StepKind::Change);
        QCOMPARE(step.cause, QStringLiteral("Game Info"));
        QStringList keys;
        for (const StepChange& change : step.changes) {
            keys.append(change.key);
        }
        // Asks whether the key is among those named, not whether it is the only one. Saving also
        // changes fields the user left alone, such as the version, whose zero byte goes and whose
        // end gets a space.
        QVERIFY2(keys.contains(QStringLiteral("gameinfo.Text1")), qPrintable(keys.join(u' ')));
        // The plan is worked out from the file's present bytes, and its result is compared in
        // memory; the test does not write it back. Nothing has touched the file since the save, so
        // there may be no mismatches.
        const FileResult<GameHistory::Plan> undo = history->planUndo(fixture.current());
        QVERIFY(undo.ok());
        QVERIFY(undo.value().mismatches.isEmpty());
        COMPARE_FILE(undo.value().bytes, fixture.original());
    }

    // A field changed elsewhere (another window, the tool) after the screen read it: a box the
    // user left alone leaves it as it now is; a box the user edited writes over it, and the
    // confirmation says so.
    void aFieldChangedElsewhere_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QByteArray>("name");  // the name of the game after the Save
        QTest::addColumn<QString>("confirmation");
        const QByteArray loaded = padded("Touchline Chief 97/98", 26);
        const QByteArray other = padded("Changed elsewhere", 26);
        const QByteArray typed = padded("Korvane", 26);
        // Together the four rows cover each combination of edited and changed elsewhere. The
        // overwrite notice belongs just to the row where both are true.
        QTest::newRow("left alone, changed elsewhere: stays")
            << false << true << other << kSavedWithMark;
        QTest::newRow("edited, changed elsewhere: written and named")
            << true << true << typed
            << kSavedWithMark +
                   "\n\nChanged elsewhere since this screen was opened, and now "
                   "overwritten with your text: Name of the game";
        QTest::newRow("edited, not changed elsewhere: written")
            << true << false << typed << kSavedWithMark;
        // Left alone does not mean unwritten: the name is still saved in its loaded form, its five
        // closing zero bytes turned into spaces. It is the change made elsewhere that makes a save
        // pass over the field.
        QTest::newRow("left alone, not changed elsewhere: written as loaded")
            << false << false << loaded << kSavedWithMark;
    }
    void aFieldChangedElsewhere() {
        QFETCH(bool, edited);
        QFETCH(bool, elsewhere);
        QFETCH(QByteArray, name);
        QFETCH(QString, confirmation);
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        if (elsewhere) {
            // Has to come after Form_Load, so that the screen holds an older text than the file.
            // writeFile is used instead of place because place would change original() too, from
            // which the expected file is built.
            writeFile(fixture.path(), withBytes(fixture.original(), FilePos(0x13FD81),
                                                padded("Changed elsewhere", 26)));
        }
        if (edited) {
            box(window, "Text1")->setFieldText(QStringLiteral("Korvane"));
        }
        button(window, "Command2")->click();
        QCOMPARE(messages.prompts(), QStringList{confirmation});
        COMPARE_FILE(fixture.current(),
                     withBytes(savedUnchanged(fixture.original(), screenCase("gameinfo")),
                               FilePos(0x13FD81), name));
    }

    // A Save whose step cannot be added to the history (the history's disk cannot sync) writes
    // nothing: the step is recorded before the first write. The warning names the history's file
    // and its reason, and the screen stays open for another try.
    void aStepThatCannotBeRecordedStopsTheSave() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        // Done while syncs still work, so that this part is already in place when the save runs
        // into the failing syncs.
        QVERIFY(KeptOriginals::keep(fixture.path(), fixture.original()).ok());
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        window.show();
        box(window, "Text1")->setFieldText(QStringLiteral("Korvane"));
        {
            FailingSyncs failing;
            button(window, "Command2")->click();
        }
        QCOMPARE(messages.shown().size(), 1);
        const MessageBox::Shown shown = messages.shown().first();
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QVERIFY2(shown.prompt.startsWith(
                     QStringLiteral("The changes could not all be saved to the game file.")),
                 qPrintable(shown.prompt));
        // The opening sentence of the warning is general, so this second check is what pins down
        // that no field reached the file.
        QVERIFY2(shown.prompt.contains(QStringLiteral("Nothing was saved.")),
                 qPrintable(shown.prompt));
        QVERIFY(window.isVisible());
        COMPARE_FILE(fixture.current(), fixture.original());
        // The failed step must not stay behind either: a step in the history that never reached
        // the file would describe a change that did not happen.
        QCOMPARE(historyOf(fixture.path())->steps().size(), 0);
        window.close();
    }

    // A field left as it was changed elsewhere is neither saved nor unsaved when a later
    // field's write fails: the report names only the fields written and those not written.
    void aFailureAfterAFieldChangedElsewhere() {
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        MessageBox::Recorder messages;
        GameInfoScreen window(fixture.path());
        QVERIFY(window.Form_Load());
        window.show();
        const QByteArray elsewhere =
            withBytes(fixture.original(), FilePos(0x13FD81), padded("Changed elsewhere", 26));
        // Must stand before the failing writes begin, since writeFile ends the whole program when
        // it cannot write.
        writeFile(fixture.path(), elsewhere);
        {
            // No byte may be written. The name is passed over because it was changed elsewhere, so
            // the version number is the first field tried and the one reported as perhaps partly
            // written.
            FailingWrites diskFull(0, FailingWrites::Writes::OutsideDataFolder);
            button(window, "Command2")->click();
        }
        QVERIFY(window.isVisible());
        // value(0) gives an empty entry when no message was shown, so the check below fails with a
        // readable result where first() would be invalid.
        const QString prompt = messages.shown().value(0).prompt;
        // The line breaks in the expected text matter: they show that the list begins with the
        // version number and ends with the language, so the name of the game is not in it.
        QVERIFY2(prompt.contains(QStringLiteral("Nothing was saved.\nNot saved: Version number "
                                                "(may be partly written), Year version, "
                                                "Language version\n")),
                 qPrintable(prompt));
        COMPARE_FILE(fixture.current(), elsewhere);
        window.close();
    }

    // Each menu button opens its screen modally on the menu's game file, and the screen is
    // gone once it closes.
    void menuButtonsOpenTheirScreens_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::newRow("Game Info") << "Command3"
                                   << "gameinfo";
        QTest::newRow("Credits") << "creditsbut"
                                 << "credits";
        QTest::newRow("Fan Club") << "fanbutton"
                                  << "fanclub";
        QTest::newRow("Startup Pics") << "pics"
                                      << "startpics";
    }
    void menuButtonsOpenTheirScreens() {
        // This variable hides the helper function button() inside the test, which is why the
        // menu's button is looked up with findChild below.
        QFETCH(QString, button);
        QFETCH(QString, screen);
        GameFixture fixture;
        MainMenu* menu = openMainMenuOn(fixture.path());
        QVERIFY(menu);

        QString opened;
        QString shownName;
        QPointer<QWidget> modal;
        // Has to be set up before the click, which does not return until the modal screen is
        // closed. The action reads the first box before closing, to show that the screen loaded
        // the menu's game file, and notes the results in variables declared earlier, which
        // therefore outlive the driver.
        ModalDriver driver([&](QWidget* window) {
            modal = window;
            opened = window->objectName();
            shownName = box(*window, "Text1")->shownText();
            window->close();
        });
        menu->findChild<QPushButton*>(button)->click();
        QCOMPARE(opened, screen);
        QCOMPARE(shownName, screenCase(screen).fields.first().shown);
        // The QPointer turns null when the screen is deleted, so this shows that it was destroyed
        // and not merely hidden.
        QVERIFY(modal.isNull());
        COMPARE_FILE(fixture.current(), fixture.original());
        // The main menu is still open by design. Closing it here, and checking that it was the
        // only window left, keeps cleanup from failing the test.
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }
};

// Supplies main() with the application object that initTestCase sets up. The generated moc file is
// included because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestTextScreens)
#include "tst_text_screens.moc"
