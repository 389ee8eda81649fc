/*
 * Opens every country screen on a fixture game file, works its boxes and buttons as a user would,
 * and checks the file, byte for byte, along with the messages shown. The expected bytes are built
 * from a separate listing of fields, so a mistake in the editor's own table cannot hide itself.
 * The typical path is to open a screen, fill boxes, click Save or Cancel, and compare the
 * fixture's current bytes with its original ones plus the intended changes. Failing writes and
 * files that vanish or shrink cover the error paths. The object that collects or answers messages
 * has to exist before the click or load that brings them up.
 */
#include "app/application.h"
#include "competitions/country_editor.h"
#include "fields/change_list.h"
#include "fields/country_check.h"
#include "gamefile/code_page.h"
#include "support/failing_file.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/layout_check.h"
#include "support/modal_driver.h"
#include "support/open_windows.h"
#include "widgets/field_line_edit.h"
#include "widgets/message_box.h"

#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Tests compare the complete list of prompts with this text, so a match also proves that no
// warning or error came up during the Save.
const QString kSaved = QStringLiteral("Changes have been saved to the game file!");

// How each screen's buttons are named and which answers Enter, as the screens are specified;
// the tests find the buttons by these names rather than by the editor's own table.
struct Buttons {
    QString save;
    QString cancel;
    bool cancelIsDefault;
};

// The two button names swap roles between screens: on the english screen Command2 saves, on the
// french one Command1 does. A new screen needs an entry here, because value() returns a default
// Buttons for a country it does not find.
Buttons buttonsOf(const QString& country) {
    const QString one = QStringLiteral("Command1");
    const QString two = QStringLiteral("Command2");
    const QMap<QString, Buttons> buttons = {
        {"english", {two, one, true}},     {"italian", {two, one, true}},
        {"german", {two, one, true}},      {"french", {one, two, true}},
        {"scottish", {two, one, false}},   {"belgian", {two, one, false}},
        {"spanish", {one, two, false}},    {"dutch", {one, two, false}},
        {"portuguese", {one, two, false}},
    };
    return buttons.value(country);
}

// A screen opened on the fixture the way the chooser opens it, but shown without exec().
std::unique_ptr<CountryEditor> openScreen(const QString& country, const QString& path) {
    auto editor = std::make_unique<CountryEditor>(countryScreen(country), path);
    // Loading is a separate step from construction and has to succeed before the screen is shown.
    // A failed load gives a null pointer, so callers check the result before using it.
    if (!editor->Form_Load()) {
        return nullptr;
    }
    editor->show();
    return editor;
}

// The name must belong to a box of that screen. findChild returns null otherwise, and the callers
// use the result at once.
FieldLineEdit* boxOf(QWidget* editor, const QString& name) {
    return editor->findChild<FieldLineEdit*>(name);
}

QPushButton* buttonOf(QWidget* editor, const QString& name) {
    return editor->findChild<QPushButton*>(name);
}

// A screen's rows with the positions of the hand-written listing, not the editor's table.
QList<ListedField> rowsOf(const QString& window) {
    return listedScreen(window);
}

// The text a field shows: its bytes at the read position up to the first zero byte.
QByteArray shownBytes(const QByteArray& file, const ListedField& row) {
    // A field 8 bytes wide holding "Italy" and three zero bytes gives "Italy". A text that fills
    // its field has no zero byte and comes back whole, and trailing spaces are kept as part of the
    // text.
    const QByteArray bytes = file.mid(row.read.offset(), row.width);
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The file after rows have been saved with the given texts (bytes), each padded with spaces.
QByteArray savedFile(QByteArray file, const QList<ListedField>& rows,
                     const QList<QByteArray>& texts) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // "r0" in a field 5 bytes wide becomes "r0" and three spaces. leftJustified does not
        // shorten a longer text, so callers must pass texts already cut to the width, or the bytes
        // after the field would be overwritten in the expected file.
        const QByteArray padded = texts[i].leftJustified(rows[i].width, ' ');
        // One field can be stored at several places in the file, and a Save must put the same
        // bytes at each of them.
        for (FilePos position : rows[i].writes) {
            file = withBytes(file, position, padded);
        }
    }
    return file;
}

// The file after saving rows unchanged.
QByteArray savedUnchanged(const QByteArray& file, const QList<ListedField>& rows) {
    // The text comes from the read position alone and then goes to every write position. Places of
    // one field that differ in the original are therefore expected to be equal after a Save.
    QList<QByteArray> texts;
    for (const ListedField& row : rows) {
        texts.append(shownBytes(file, row));
    }
    return savedFile(file, rows, texts);
}

void addScreenColumn() {
    QTest::addColumn<QString>("country");
}

// The row's value is the window name, which the tests use as the key for countryScreen(),
// buttonsOf() and rowsOf(). A screen added to countryScreens() is picked up by these tests without
// a change here.
void addScreenRows(const QString& suffix = QString()) {
    for (const CountryScreen& screen : countryScreens()) {
        QTest::newRow(qPrintable(screen.window + suffix)) << screen.window;
    }
}

}  // namespace

// Qt Test runs each private slot as a test and calls it once for each row of the matching _data
// slot. Tests make their own fixture inside the function, so what one row writes does not carry
// over to the next.
class TestCountryEditor : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, on the application object that QTEST_MAIN creates.
    void initTestCase() { setUpApplication(*qApp); }

    // Runs after every data row, including a failed one, so a window left open is reported for the
    // row that left it and not for a later one.
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // Each row is named after the case it covers. The texts are written out by hand instead of
    // being read through shownBytes(), so the reading rule itself is checked against known values.
    void boxesShowTheFixtureTexts_data() {
        addScreenColumn();
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("english nationality") << QStringLiteral("english") << "Text1"
                                             << "English";
        QTest::newRow("english zero-padded") << QStringLiteral("english") << "Text5"
                                             << "Premier League";
        QTest::newRow("italian country") << QStringLiteral("italian") << "Text10"
                                         << "Italy";
        // The accented letter is a single byte above 0x7F in the file. Decoding the field as UTF-8
        // or as plain ASCII would not give this text.
        QTest::newRow("spanish byte above 0x7F")
            << QStringLiteral("spanish") << "Text6" << QStringLiteral("Segunda Divisi\u00F3n");
        QTest::newRow("spanish no colon") << QStringLiteral("spanish") << "Text7"
                                          << "Copa del Rey";
        QTest::newRow("german zero-padded") << QStringLiteral("german") << "Text3"
                                            << "Bundesliga";
        // A text that fills its field has no zero byte to end it, so the field's width has to stop
        // the read.
        QTest::newRow("french full width") << QStringLiteral("french") << "Text8"
                                           << "Coupe de France";
        QTest::newRow("scottish second position") << QStringLiteral("scottish") << "Text14"
                                                  << "Challenge Cup";
        QTest::newRow("dutch second position") << QStringLiteral("dutch") << "Text5"
                                               << "Transfermarkt";
        QTest::newRow("portuguese country") << QStringLiteral("portuguese") << "Text2"
                                            << "Portugal";
        QTest::newRow("belgian second box") << QStringLiteral("belgian") << "Text13"
                                            << "Super Cup";
    }
    void boxesShowTheFixtureTexts() {
        QFETCH(QString, country);
        QFETCH(QString, box);
        QFETCH(QString, text);
        GameFixture fixture;
        auto editor = openScreen(country, fixture.path());
        QVERIFY(editor);
        QCOMPARE(boxOf(editor.get(), box)->fieldText(), text);
        editor->close();
    }

    // Every field is rewritten, unchanged, at every position: zero padding becomes spaces and
    // nothing else in the file moves.
    void savingUnchangedPadsWithSpaces_data() {
        addScreenColumn();
        addScreenRows();
    }
    void savingUnchangedPadsWithSpaces() {
        QFETCH(QString, country);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto editor = openScreen(country, fixture.path());
        QVERIFY(editor);
        const QList<ListedField> rows = rowsOf(country);
        // The loop below visits only the listed rows. Equal counts make sure that a field present
        // in the editor's table but absent from the listing does not go unchecked.
        QCOMPARE(rows.size(), countryScreen(country).rows.size());
        for (const ListedField& row : rows) {
            // The shown text is encoded back and compared as bytes, which proves that decoding and
            // encoding undo each other. Without that, an unchanged Save could alter letters above
            // 0x7F.
            QCOMPARE(CodePage::encode(boxOf(editor.get(), row.box)->fieldText()).value(),
                     shownBytes(fixture.original(), row));
        }
        // click() returns only after the whole Save has run, so the messages, the closed window
        // and the file can be checked straight away.
        buttonOf(editor.get(), buttonsOf(country).save)->click();
        QCOMPARE(messages.prompts(), QStringList{kSaved});
        QCOMPARE(messages.shown().first().title, MessageBox::kApplicationTitle);
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
        QVERIFY(!editor->isVisible());
        COMPARE_FILE(fixture.current(), savedUnchanged(fixture.original(), rows));
    }

    // Each box gets its own text, so a box wired to the wrong field shows; an over-long text is
    // cut by the box to the field's width. The Save is one step of the game file's history,
    // made by the screen, which takes the file back exactly.
    void typedTextsArePaddedAtEveryPosition_data() {
        addScreenColumn();
        QTest::addColumn<bool>("overlong");
        for (const CountryScreen& screen : countryScreens()) {
            QTest::newRow(qPrintable(screen.window + " short")) << screen.window << false;
            QTest::newRow(qPrintable(screen.window + " over-long")) << screen.window << true;
        }
    }
    void typedTextsArePaddedAtEveryPosition() {
        QFETCH(QString, country);
        QFETCH(bool, overlong);
        GameFixture fixture;
        DroppedHistory dropped(fixture.path());
        MessageBox::Recorder messages;
        auto editor = openScreen(country, fixture.path());
        QVERIFY(editor);
        const QList<ListedField> rows = rowsOf(country);
        QList<QByteArray> texts;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ListedField& row = rows[i];
            // The row number makes the texts differ: "r0", "r1" and so on. Two boxes with swapped
            // fields would then leave the wrong text at each place.
            QByteArray text = "r" + QByteArray::number(i);
            if (overlong) {
                text += "abcdefghijklmnopqrstuvwxyz";
            }
            FieldLineEdit* box = boxOf(editor.get(), row.box);
            // The old text has to go first, or it would take up room in the box. Real key presses
            // are used because the test is about how the box limits typing, which setting the text
            // directly would not show.
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(text));
            // Row 0 with the long text in a field 7 bytes wide is expected as "r0abcde". left()
            // returns a shorter text whole, so the same line serves the short case.
            texts.append(text.left(row.width));
        }
        buttonOf(editor.get(), buttonsOf(country).save)->click();
        QCOMPARE(messages.prompts(), QStringList{kSaved});
        const QByteArray saved = fixture.current();
        COMPARE_FILE(saved, savedFile(fixture.original(), rows, texts));

        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        QCOMPARE(history->steps().first().cause, editor->windowTitle());
        // Changes are counted by field and not by place in the file: a field written at three
        // positions still counts once.
        QCOMPARE(history->steps().first().changes.size(), rows.size());
        const FileResult<GameHistory::Plan> undo = history->planUndo(saved);
        QVERIFY(undo.ok());
        QVERIFY(undo.value().mismatches.isEmpty());
        // The whole original has to come back, including the zero bytes that the Save replaced
        // with spaces. A history that kept only the visible texts would fail here.
        COMPARE_FILE(undo.value().bytes, fixture.original());
    }

    // The Save pads every field of the screen with spaces, but its step names only the boxes
    // the user changed: the fields that only had their zero bytes turned into spaces hold the
    // same text as before.
    void aSaveStepNamesOnlyTheBoxesChanged() {
        GameFixture fixture;
        const QList<ListedField> rows = rowsOf("english");
        // Every other field holds a short text padded with zero bytes, the same at each of its
        // places, as in a copy of the game that no screen has saved.
        for (const ListedField& row : rows) {
            // Text1 and Text5 are left alone because they are typed into below. The other boxes
            // get their own name as text: "Text4" in a field 8 bytes wide is stored with three
            // zero bytes after it. This has to happen before the screen loads.
            if (row.box != "Text1" && row.box != "Text5") {
                for (const FilePos position : row.writes) {
                    fixture.place(position, row.box.toLatin1().leftJustified(row.width, '\0'));
                }
            }
        }
        DroppedHistory dropped(fixture.path());
        MessageBox::Recorder messages;
        auto editor = openScreen("english", fixture.path());
        QVERIFY(editor);
        QList<QByteArray> texts;
        for (const ListedField& row : rows) {
            texts.append(shownBytes(fixture.original(), row));
        }
        // Naming the type of the first pair lets the second be written with bare braces.
        for (const auto& [box, text] : {std::pair{"Text1", "Svensk"}, {"Text5", "Allsvenskan"}}) {
            FieldLineEdit* edit = boxOf(editor.get(), box);
            edit->clear();
            QTest::keyClicks(edit, text);
            const QString boxName = QString::fromLatin1(box);
            const auto row = std::ranges::find_if(
                rows, [&](const ListedField& listed) { return listed.box == boxName; });
            // The texts follow the order of the listing, so the iterator's distance from the start
            // is the index to replace. The box must be in the listing, or the index would lie past
            // the end.
            texts[row - rows.begin()] = text;
        }
        buttonOf(editor.get(), buttonsOf("english").save)->click();
        QCOMPARE(messages.prompts(), QStringList{kSaved});
        const QByteArray padded = savedUnchanged(fixture.original(), rows);
        // Guards the test itself: padding alone already changes more than two fields, so a step
        // that simply listed every difference in the bytes could not pass the check on the keys
        // below.
        QVERIFY(listChanges(fixture.original(), padded).size() > 2);
        COMPARE_FILE(fixture.current(), savedFile(fixture.original(), rows, texts));

        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        QStringList keys;
        for (const StepChange& change : history->steps().first().changes) {
            keys.append(change.key);
        }
        // A key is the window's name, a dot and the box's name. The order is part of the check and
        // is not the order of typing, in which Text1 came first.
        QCOMPARE(keys, QStringList({"english.Text5", "english.Text1"}));
    }

    // Cancel, the title-bar close button, Escape and Enter after editing: only Cancel (and Enter
    // where Cancel is the default button) closes the screen, and nothing is ever written.
    void closingWithoutSavingWritesNothing_data() {
        addScreenColumn();
        QTest::addColumn<QString>("action");
        for (const QString action : {"cancel", "close button", "Escape", "Enter"}) {
            for (const CountryScreen& screen : countryScreens()) {
                QTest::newRow(qPrintable(screen.window + " " + action)) << screen.window << action;
            }
        }
    }
    void closingWithoutSavingWritesNothing() {
        QFETCH(QString, country);
        QFETCH(QString, action);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto editor = openScreen(country, fixture.path());
        QVERIFY(editor);
        // Keyboard focus takes effect only in an active window, and the Escape and Enter cases
        // depend on it.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        // Every box is changed, so a write of any field would be likely to show up in the file
        // comparison at the end.
        for (FieldLineEdit* box : editor->findChildren<FieldLineEdit*>()) {
            box->clear();
            QTest::keyClicks(box, QStringLiteral("x"));
        }
        FieldLineEdit* first = boxOf(editor.get(), QStringLiteral("Text1"));
        // Focus goes to a text box because a focused push button in a dialog can take over as the
        // default button, and Enter would then test the wrong thing.
        first->setFocus();
        const Buttons buttons = buttonsOf(country);
        bool closes = true;
        if (action == QLatin1String("cancel")) {
            buttonOf(editor.get(), buttons.cancel)->click();
        } else if (action == QLatin1String("close button")) {
            editor->close();
        } else if (action == QLatin1String("Escape")) {
            QTest::keyClick(first, Qt::Key_Escape);
            // A plain QDialog closes on Escape. These screens have to stay open, so a stray key
            // does not throw away what was typed.
            closes = false;
        } else {
            QTest::keyClick(first, Qt::Key_Return);
            // On screens where Cancel is not the default, Enter must do nothing at all: the window
            // stays open, and the empty prompt list shows that no Save ran either.
            closes = buttons.cancelIsDefault;
        }
        QCOMPARE(editor->isVisible(), !closes);
        QCOMPARE(messages.prompts(), QStringList());
        COMPARE_FILE(fixture.current(), fixture.original());
        editor->close();
    }

    // The warning comes for the country field's exact blank only; the save goes on after it.
    void countryCheck_data() {
        addScreenColumn();
        QTest::addColumn<int>("width");
        // The widths are written by hand and checked against the box in the test. The exact blank
        // is as many spaces as the field is wide: for italian, 5 spaces warn, while 4 spaces or an
        // empty box do not, although all three end up in the file as the same 5 spaces. The
        // english screen has no row here.
        const QList<std::pair<QString, int>> widths = {
            {QStringLiteral("italian"), 5},  {QStringLiteral("spanish"), 5},
            {QStringLiteral("french"), 6},   {QStringLiteral("german"), 7},
            {QStringLiteral("dutch"), 7},    {QStringLiteral("belgian"), 7},
            {QStringLiteral("scottish"), 8}, {QStringLiteral("portuguese"), 8},
        };
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warns");
        for (const auto& [country, width] : widths) {
            const QString window = countryScreen(country).window;
            QTest::newRow(qPrintable(window + " blank"))
                << country << width << QString(width, u' ') << true;
            QTest::newRow(qPrintable(window + " one space fewer"))
                << country << width << QString(width - 1, u' ') << false;
            QTest::newRow(qPrintable(window + " empty")) << country << width << QString() << false;
        }
    }
    void countryCheck() {
        QFETCH(QString, country);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(bool, warns);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto editor = openScreen(country, fixture.path());
        QVERIFY(editor);
        const QList<ListedField> rows = rowsOf(country);
        // The country field is the second row of the listing on each screen tested here.
        // Reordering the listing would make this test fill in another field.
        FieldLineEdit* box = boxOf(editor.get(), rows[1].box);
        QCOMPARE(box->fieldWidth(), width);
        box->setFieldText(text);
        buttonOf(editor.get(), buttonsOf(country).save)->click();

        // The order matters: the warning comes first, and the usual confirmation still follows
        // because the warning does not stop the Save.
        const QStringList expected =
            warns ? QStringList{QStringLiteral("You did not enter a country.  This will cause the "
                                               "game to crash!"),
                                kSaved}
                  : QStringList{kSaved};
        QCOMPARE(messages.prompts(), expected);
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
        QVERIFY(!editor->isVisible());
        QList<QByteArray> texts;
        for (const ListedField& row : rows) {
            texts.append(shownBytes(fixture.original(), row));
        }
        // Only the country row differs from an unchanged Save. savedFile() pads the shorter texts
        // to the full width, as the screen must.
        texts[1] = text.toLatin1();
        COMPARE_FILE(fixture.current(), savedFile(fixture.original(), rows, texts));
    }

    // The warning comes once the country field is written and before the next field is: a
    // write that fails on the country field gives no warning, one that fails right after does.
    void countryCheckComesRightAfterTheCountryRow_data() {
        // rowsWritten is how many rows the write budget covers in full, so the failure falls on
        // the row after them: with 1 the country row fails, with 2 the row behind it.
        QTest::addColumn<int>("rowsWritten");
        QTest::addColumn<bool>("warns");
        QTest::newRow("fails on the country row") << 1 << false;
        QTest::newRow("fails on the row after") << 2 << true;
    }
    void countryCheckComesRightAfterTheCountryRow() {
        QFETCH(int, rowsWritten);
        QFETCH(bool, warns);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto editor = openScreen(QStringLiteral("italian"), fixture.path());
        QVERIFY(editor);
        const QList<ListedField> rows = rowsOf(QStringLiteral("italian"));
        boxOf(editor.get(), QStringLiteral("Text10"))->setFieldText(QStringLiteral("     "));
        // Each row writes its blank and then its text at every position.
        qint64 budget = 0;
        for (int i = 0; i < rowsWritten; ++i) {
            const ListedField& row = rows[i];
            // The country field is 5 wide and holds 5 spaces, so each of its positions costs 10
            // bytes. The box texts are counted as they stand now, which is why the blank is set
            // before the budget is worked out.
            budget +=
                row.writes.size() * (row.width + boxOf(editor.get(), row.box)->fieldText().size());
        }
        {
            // The inner block limits the failing writes to the click, so they are over before the
            // results are checked.
            FailingWrites failing(budget, FailingWrites::Writes::OutsideDataFolder);
            buttonOf(editor.get(), QStringLiteral("Command2"))->click();
        }
        QStringList prompts = messages.prompts();
        QCOMPARE(prompts.size(), warns ? 2 : 1);
        // With a warning, the list holds the warning and then the failure report. Without one, the
        // failure report is the only prompt and so also the first.
        QCOMPARE(prompts.first() == CountryCheck::kPrompt, warns);
        // The line break at the end of each text is needed: it proves that the list of saved rows
        // stops there. Without it, "Nationality" would also match a report that went on to name
        // Country.
        QVERIFY(prompts.last().contains(warns ? "Saved before the failure: Nationality, Country\n"
                                              : "Saved before the failure: Nationality\n"));
        QVERIFY(editor->isVisible());
        editor->close();
    }

    // Text4 on the english screen and Text5 on the scottish one stand for the same field of the
    // file. Both directions are tested, so each screen is checked once as the writer and once as
    // the reader.
    void englishAndScottishShareTheTransfersButton_data() {
        QTest::addColumn<QString>("savedOn");
        QTest::addColumn<QString>("savedBox");
        QTest::addColumn<QString>("shownOn");
        QTest::addColumn<QString>("shownBox");
        QTest::newRow("english to scottish")
            << QStringLiteral("english") << "Text4" << QStringLiteral("scottish") << "Text5";
        QTest::newRow("scottish to english")
            << QStringLiteral("scottish") << "Text5" << QStringLiteral("english") << "Text4";
    }
    void englishAndScottishShareTheTransfersButton() {
        QFETCH(QString, savedOn);
        QFETCH(QString, savedBox);
        QFETCH(QString, shownOn);
        QFETCH(QString, shownBox);
        GameFixture fixture;
        MessageBox::Recorder messages;
        auto saving = openScreen(savedOn, fixture.path());
        QVERIFY(saving);
        boxOf(saving.get(), savedBox)->setFieldText(QStringLiteral("Mercato"));
        buttonOf(saving.get(), buttonsOf(savedOn).save)->click();
        QCOMPARE(messages.prompts(), QStringList{kSaved});
        // The second screen is opened only after the Save, because it takes its texts from the
        // file when it loads.
        auto showing = openScreen(shownOn, fixture.path());
        QVERIFY(showing);
        // The Save filled the rest of the field with spaces. Unlike zero bytes, spaces do not end
        // a text, so the other screen shows them too.
        QCOMPARE(boxOf(showing.get(), shownBox)->fieldText(), QStringLiteral("Mercato          "));
        showing->close();
    }

    void loadFailureKeepsTheScreenClosed_data() {
        QTest::addColumn<bool>("vanished");
        QTest::newRow("file vanished") << true;
        QTest::newRow("file shrank") << false;
    }
    void loadFailureKeepsTheScreenClosed() {
        QFETCH(bool, vanished);
        GameFixture fixture;
        if (vanished) {
            QVERIFY(QFile::remove(fixture.path()));
        } else {
            // The file has to end before the last field of the english screen, or the load would
            // succeed. The comparison at the end expects original() to be the shortened file.
            fixture.truncate(0x145000);
        }
        MessageBox::Recorder messages;
        CountryEditor editor(countryScreen(QStringLiteral("english")), fixture.path());
        // openModal() has to return false without starting its event loop. If the screen did open,
        // nothing here would close it and the test would hang.
        QVERIFY(!editor.openModal());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        QVERIFY(messages.prompts().first().contains(QStringLiteral("tc2e.exe")));
        if (vanished) {
            // A failed load must not leave a new, empty file where the game file was.
            QVERIFY(!QFile::exists(fixture.path()));
        } else {
            COMPARE_FILE(fixture.current(), fixture.original());
        }
    }

    // The file goes away, or shrinks, while the country warning is on screen: the rows saved
    // before are named, the screen stays open with its boxes as they were, and nothing is
    // written past the file's end or in place of the missing file.
    void saveFailureMidwayKeepsTheScreen_data() {
        QTest::addColumn<bool>("vanished");
        QTest::newRow("file vanished") << true;
        QTest::newRow("file shrank") << false;
    }
    void saveFailureMidwayKeepsTheScreen() {
        QFETCH(bool, vanished);
        GameFixture fixture;
        auto editor = openScreen(QStringLiteral("italian"), fixture.path());
        QVERIFY(editor);
        boxOf(editor.get(), QStringLiteral("Text10"))->setFieldText(QStringLiteral("     "));
        // Taken after the country box was blanked, so the five spaces are among the texts that
        // have to survive the failed Save.
        QMap<QString, QString> before;
        for (FieldLineEdit* box : editor->findChildren<FieldLineEdit*>()) {
            before.insert(box->objectName(), box->fieldText());
        }
        // The cut has to leave part of the third row beyond the end of the file, since that is
        // where the Save is expected to fail.
        constexpr qint64 kShrunkLength = 0x145000;
        QStringList prompts;
        QList<QMessageBox::Icon> icons;
        // The callback runs while a real message box is open, which allows the file to be changed
        // in the middle of a Save. Only the first box, the country warning, triggers that; the
        // second is the failure report. Each must be accepted, or the click below would not
        // return.
        ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                return;
            }
            prompts.append(box->text());
            icons.append(box->icon());
            if (prompts.size() == 1) {
                if (vanished) {
                    QFile::remove(fixture.path());
                } else {
                    QFile::resize(fixture.path(), kShrunkLength);
                }
            }
            box->accept();
        });
        buttonOf(editor.get(), QStringLiteral("Command2"))->click();

        QCOMPARE(prompts.size(), 2);
        QCOMPARE(prompts[0], CountryCheck::kPrompt);
        QCOMPARE(icons[1], QMessageBox::Warning);
        // The report separates three states: rows fully saved, the row that failed and may have
        // been written at some of its places, and the rows never reached.
        QVERIFY(prompts[1].contains(
            QStringLiteral("Saved before the failure: Nationality, Country\n"
                           "Not saved: League selection button (may be partly written), ")));
        QVERIFY(prompts[1].contains(QStringLiteral("Italian Super Cup (second box)")));
        QVERIFY(editor->isVisible());
        for (FieldLineEdit* box : editor->findChildren<FieldLineEdit*>()) {
            QCOMPARE(box->fieldText(), before.value(box->objectName()));
        }
        if (vanished) {
            QVERIFY(!QFile::exists(fixture.path()));
        } else {
            const QList<ListedField> firstTwo = rowsOf(QStringLiteral("italian")).mid(0, 2);
            // The two rows are put into the full-length file and the result is cut afterwards, the
            // same order as in the run: both rows were saved before the file shrank.
            const QByteArray expected = savedFile(fixture.original(), firstTwo,
                                                  {QByteArray("Italian"), QByteArray("     ")});
            COMPARE_FILE(fixture.current(), expected.left(kShrunkLength));
        }
        editor->close();
    }

    void layoutFitsTheWindow_data() {
        addScreenColumn();
        addScreenRows();
    }
    void layoutFitsTheWindow() {
        QFETCH(QString, country);
        // Form_Load() is not called, so no game file is involved. Captions, sizes and positions
        // have to be complete once the constructor returns.
        CountryEditor editor(countryScreen(country), QString());
        QCOMPARE(clippedCaptions(&editor), QStringList());
        // Only direct children are compared, because a widget's geometry is relative to its parent
        // and a nested widget's would be in other coordinates.
        const QList<QWidget*> parts = editor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QVERIFY2(editor.rect().contains(parts[i]->geometry()),
                     qPrintable(parts[i]->objectName() + " reaches outside the window"));
            // Starting at i + 1 checks each pair once and keeps a widget from being compared with
            // itself. Widgets that merely touch do not intersect.
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                QVERIFY2(
                    !parts[i]->geometry().intersects(parts[j]->geometry()),
                    qPrintable(parts[i]->objectName() + " overlaps " + parts[j]->objectName()));
            }
        }
        const auto* title = editor.findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(title->text(), countryScreen(country).title);
        QCOMPARE(editor.windowTitle(), countryScreen(country).caption);
    }
};

// Supplies main(). The .moc file below has to be included because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_MAIN(TestCountryEditor)
#include "tst_country_editor.moc"
