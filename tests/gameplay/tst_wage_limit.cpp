/*
 * Checks that the wage limit screen recognises the limit in the game file, changes it at five
 * places and reports what it did. The file itself holds the three values on offer, at k100KAt,
 * k50KAt and k25KAt. The screen compares the current limit with them at opening, and a patch
 * copies the chosen one over the limit. What was found at opening decides the label and the
 * "already set" answers for later clicks too. The tests therefore prepare the file first, then
 * load the screen, and click last.
 */
#include "app/application.h"
#include "gameplay/wage_limit_screen.h"
#include "support/failing_file.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// These positions count from 1, while the offsets in the screen's messages count from 0:
// kCurrentAt, 0x14C0C9, is reported as 0x14C0C8.
const FilePos k100KAt(0x78076);
const FilePos kCurrentAt(0x14C0C9);
const FilePos k50KAt(0x2A29);
const FilePos k25KAt(0x31F0);

// The fixture's values, as the game file might hold them.
const QByteArray k100K("\xA0\x86", 2);
// The low byte comes first: 50000 is 0xC350 and gives 50 C3, 25000 is 0x61A8 and gives A8 61. Of
// 100000, which is 0x186A0, the two bytes above are the lower 16 bits.
const QByteArray k50K("\x50\xC3", 2);
const QByteArray k25K("\xA8\x61", 2);

// The limit at its five places, taken from the hand-written listing rather than the program.
QByteArray withLimit(QByteArray bytes, const QByteArray& value) {
    const QList<ListedField> wages = listedScreen(QStringLiteral("wages"));
    for (FilePos position : wages.at(0).writes) {
        bytes = withBytes(bytes, position, value);
    }
    return bytes;
}

QString label(const WageLimitScreen& screen) {
    return screen.findChild<QLabel*>(QStringLiteral("Label3"))->text();
}

// Buttons go by object name: Command1 sets 25K, Command2 sets 50K and Command3 sets 100K.
void click(WageLimitScreen& screen, const QString& button) {
    auto* found = screen.findChild<QPushButton*>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

}  // namespace

class TestWageLimit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // Each comparison sees both bytes, zero bytes included, and a later match wins.
    void labelTellsTheLimitAtOpening_data() {
        QTest::addColumn<QByteArray>("v100K");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("v50K");
        QTest::addColumn<QByteArray>("v25K");
        QTest::addColumn<QString>("caption");
        const QByteArray other("\x11\x22", 2);
        QTest::newRow("no match") << k100K << other << k50K << k25K
                                  << "The current wage limit is:-";
        QTest::newRow("100K") << k100K << k100K << k50K << k25K << "Current Wage Limit: 100k";
        QTest::newRow("50K") << k100K << k50K << k50K << k25K << "Current Wage Limit: 50k";
        QTest::newRow("25K") << k100K << k25K << k50K << k25K << "Current Wage Limit: 25k";
        // The value placed for 100K equals the one for 50K, so the current limit matches both. The
        // order of precedence is 25K, then 50K, then 100K, which is what the last match gives when
        // they are compared from 100K down.
        QTest::newRow("50K over 100K") << k50K << k50K << k50K << k25K << "Current Wage Limit: 50k";
        QTest::newRow("25K over 100K") << k25K << k25K << k50K << k25K << "Current Wage Limit: 25k";
        QTest::newRow("25K over 50K and 100K")
            << k25K << k25K << k25K << k25K << "Current Wage Limit: 25k";
        // Current 19 00 and 50K 19 07 share their first byte, so comparing that byte alone would
        // show 50k. The stated length of 2 keeps the zero byte in the literal.
        QTest::newRow("second bytes zero and differing")
            << k100K << QByteArray("\x19\x00", 2) << QByteArray("\x19\x07", 2) << k25K
            << "The current wage limit is:-";
        // Current 00 19 and 25K 00 32 both begin with zero, so a comparison that ended at a zero
        // byte would see two empty strings and show 25k.
        QTest::newRow("first bytes zero and differing")
            << k100K << QByteArray("\x00\x19", 2) << k50K << QByteArray("\x00\x32", 2)
            << "The current wage limit is:-";
        QTest::newRow("zero byte matched whole")
            << QByteArray("\x64\x00", 2) << QByteArray("\x64\x00", 2) << k50K << k25K
            << "Current Wage Limit: 100k";
    }
    void labelTellsTheLimitAtOpening() {
        QFETCH(QByteArray, v100K);
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, v50K);
        QFETCH(QByteArray, v25K);
        QFETCH(QString, caption);
        GameFixture fixture;
        fixture.place(k100KAt, v100K);
        fixture.place(kCurrentAt, current);
        fixture.place(k50KAt, v50K);
        fixture.place(k25KAt, v25K);

        WageLimitScreen screen(fixture.path());
        QVERIFY(screen.Form_Load());
        QCOMPARE(label(screen), caption);
        // Opening must not write. Bytes put in with place() have to count as part of original(),
        // or this comparison would fail by the test's own doing.
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    void alreadySetWritesNothing_data() {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::newRow("25K") << k25K << "Command1"
                             << "Wage limit is alreadt set to 25K!"
                             << "Already Patched";
        QTest::newRow("50K") << k50K << "Command2"
                             << "Wage limit is already set to 50K!"
                             << "Not Patched";
        QTest::newRow("100K") << k100K << "Command3"
                              << "Wage limit is already set to 100K!"
                              << "Already Patched";
    }
    void alreadySetWritesNothing() {
        QFETCH(QByteArray, current);
        QFETCH(QString, button);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        GameFixture fixture;
        // All five places get the value, as they would from a patch, and the content to expect is
        // then taken from the file before the screen sees it.
        writeFile(fixture.path(), withLimit(fixture.original(), current));
        const QByteArray before = fixture.current();
        WageLimitScreen screen(fixture.path());
        QVERIFY(screen.Form_Load());
        MessageBox::Recorder messages;

        click(screen, button);

        COMPARE_FILE(fixture.current(), before);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt, prompt);
        QCOMPARE(messages.shown().first().title, title);
        QCOMPARE(messages.shown().first().icon, QMessageBox::NoIcon);
    }

    // A patch writes both bytes of the value at each of the five places and nothing else,
    // also when the value holds a zero byte. The label keeps what the file held at opening,
    // so a second click writes and reports again.
    void patchWritesTheWholeValueAtFivePlaces_data() {
        QTest::addColumn<QByteArray>("v25K");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("success");
        QTest::newRow("25K over 50K") << k25K << k50K << "Command1"
                                      << "The wage limit has been set to 25K";
        QTest::newRow("100K over no match") << k25K << QByteArray("\x11\x22", 2) << "Command3"
                                            << "The wage limit has been set to 100K";
        QTest::newRow("25K with second byte zero")
            << QByteArray("\x19\x00", 2) << k50K << "Command1"
            << "The wage limit has been set to 25K";
        QTest::newRow("25K with first byte zero") << QByteArray("\x00\x19", 2) << k50K << "Command1"
                                                  << "The wage limit has been set to 25K";
    }
    void patchWritesTheWholeValueAtFivePlaces() {
        QFETCH(QByteArray, v25K);
        QFETCH(QByteArray, current);
        QFETCH(QString, button);
        QFETCH(QString, success);
        GameFixture fixture;
        fixture.place(k25KAt, v25K);
        // This sets one of the five places. The other four keep the fixture's bytes, and the patch
        // has to bring all five to the same value.
        fixture.place(kCurrentAt, current);
        WageLimitScreen screen(fixture.path());
        QVERIFY(screen.Form_Load());
        const QString atOpening = label(screen);
        MessageBox::Recorder messages;

        click(screen, button);
        click(screen, button);

        // The 25K rows expect whatever was placed at k25KAt, so 19 00 has to arrive at the five
        // places as it is; a value built into the program would write A8 61 and fail here. The
        // 100K row relies on the fixture holding k100K.
        const QByteArray value = button == "Command1" ? v25K : k100K;
        COMPARE_FILE(fixture.current(), withLimit(fixture.original(), value));
        QCOMPARE(messages.prompts(), QStringList({success, success}));
        QCOMPARE(messages.shown().first().title, QStringLiteral("Korvane"));
        QCOMPARE(label(screen), atOpening);
    }

    void valueFoundAtOpeningStaysAlreadySetAfterAPatch() {
        GameFixture fixture;
        WageLimitScreen screen(fixture.path());
        QVERIFY(screen.Form_Load());
        MessageBox::Recorder messages;

        click(screen, QStringLiteral("Command1"));
        // The file holds 25K by now, yet Command2 answers that 50K is already set and writes
        // nothing, because it goes by the 50K found at opening. The label, still at 50k, agrees
        // with that answer.
        click(screen, QStringLiteral("Command2"));

        COMPARE_FILE(fixture.current(), withLimit(fixture.original(), k25K));
        QCOMPARE(messages.prompts(), QStringList({"The wage limit has been set to 25K",
                                                  "Wage limit is already set to 50K!"}));
        QCOMPARE(label(screen), QStringLiteral("Current Wage Limit: 50k"));
    }

    void failedPatchSaysWhichPlacesWereWritten() {
        GameFixture fixture;
        WageLimitScreen screen(fixture.path());
        QVERIFY(screen.Form_Load());
        MessageBox::Recorder messages;
        {
            // Four bytes get through, which makes two places of two bytes each; writing fails at
            // the third.
            FailingWrites failing(4, FailingWrites::Writes::OutsideDataFolder);
            click(screen, QStringLiteral("Command3"));
        }

        // The two places written before the failure keep the new value and are not taken back,
        // while the other three keep their old bytes. The message has to name them in the same two
        // groups.
        QByteArray expected = withBytes(fixture.original(), FilePos(0x14C0C9), k100K);
        expected = withBytes(expected, FilePos(0x14D79D), k100K);
        COMPARE_FILE(fixture.current(), expected);
        QCOMPARE(messages.shown().size(), 1);
        const MessageBox::Shown shown = messages.shown().first();
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QVERIFY2(shown.prompt.startsWith("The wage limit could not be set.") &&
                     shown.prompt.contains(fixture.path()) &&
                     shown.prompt.contains("Written before the failure: 0x14C0C8, 0x14D79C\n"
                                           "Not written: 0x14D7EC, 0x152CA2, 0x152F12"),
                 qPrintable(shown.prompt));
    }

    // The screen does not open on a file it cannot read, and creates none.
    void unreadableFileKeepsTheScreenShut_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("file shorter than the current value") << false;
        QTest::newRow("file missing") << true;
    }
    void unreadableFileKeepsTheScreenShut() {
        QFETCH(bool, missing);
        GameFixture fixture;
        if (missing) {
            QVERIFY(QFile::remove(fixture.path()));
        } else {
            // Offsets now end at 0x14C0C8, so the first byte of the current value is still there
            // and the second is missing: half a value must count as unreadable.
            fixture.truncate(0x14C0C9);
        }
        WageLimitScreen screen(fixture.path());
        MessageBox::Recorder messages;

        // This goes through openModal() and not Form_Load(), because the test is about whether the
        // window appears.
        QVERIFY(!screen.openModal());

        QVERIFY(!screen.isVisible());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().icon, QMessageBox::Warning);
        QVERIFY(messages.shown().first().prompt.contains(fixture.path()));
        if (missing) {
            QVERIFY(!QFile::exists(fixture.path()));
        } else {
            COMPARE_FILE(fixture.current(), fixture.original());
        }
    }

    void layoutShowsEveryCaptionWhole() {
        GameFixture fixture;
        WageLimitScreen screen(fixture.path());
        // Loading sets the text of Label3, and that text has to fit as well, so it comes before
        // the captions are measured.
        QVERIFY(screen.Form_Load());
        QCOMPARE(screen.objectName(), QStringLiteral("wages"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Wage Limit"));
        QCOMPARE(clippedCaptions(&screen), QStringList());
    }
};

QTEST_MAIN(TestWageLimit)
#include "tst_wage_limit.moc"
