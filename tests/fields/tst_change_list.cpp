/*
 * Checks how listChanges words the differences between two game files, and which of them it sets
 * aside as mere padding. The tests take the bytes of a fixture game, put other bytes in with
 * withBytes, and compare the result with the exact wording expected. Positions given to FilePos
 * count from 1, while the offset in a Change counts from 0. With two arguments listChanges gives a
 * plain list; with a Padding argument it gives a ChangeList, which keeps changes and padding-only
 * fields apart.
 */
#include "fields/change_list.h"
#include "support/game_fixture.h"

#include <QTest>

namespace {

// Keeps the order of the changes and drops their offsets, so that one QCOMPARE checks wording,
// order and count together.
QStringList texts(const QList<Change>& changes) {
    QStringList lines;
    for (const Change& change : changes) {
        lines.append(change.text);
    }
    return lines;
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot of
// the same name without it, which then runs once for each row.
class TestChangeList : public QObject {
    Q_OBJECT
private slots:
    void identicalFilesHaveNoChanges() {
        const QByteArray game = GameFixture::edition16Bytes();
        QVERIFY(listChanges(game, game).isEmpty());
    }

    void namesChangesAsTheScreensDo_data() {
        // Qt Test checks each value's type against its column while the test runs, so the rows
        // need their qint64 and QByteArray conversions; a plain literal is taken as a QString.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("English rename")
            << qint64(0x1401B5) << QByteArray("Allsvenskan     ")
            << "English leagues / Premier league: 'Premier League' to 'Allsvenskan     '";
        QTest::newRow("a field two screens share")
            << qint64(0x140721) << QByteArray("Players          ")
            << "English leagues / Transfers button and Scottish Leagues / Transfers button: "
               "'Transfers' to 'Players          '";
        QTest::newRow("version filled one character at a time")
            << qint64(0x145599) << QByteArray("2.00")
            << "Game Info / Version number: '100' to '2.00'";
        QTest::newRow("injury removed") << qint64(0x145389) << QByteArray(1, '\0')
                                        << "Injuries / slot 3 (Jory Pellingham): removed";
        // The value is stored low byte first: A8 61 is 0x61A8, or 25000, shown as 25K.
        QTest::newRow("wage limit")
            << qint64(0x14C0C9) << QByteArray("\xA8\x61") << "Wage limit: 50K to 25K";
        // The empty text marks a row whose wording the test builds itself, since it quotes the
        // fixture's own bytes.
        QTest::newRow("outside every field")
            << qint64(0x10) << QByteArray("\x01\x02", 2) << QString();
    }
    void namesChangesAsTheScreensDo() {
        QFETCH(qint64, position);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray changed = withBytes(original, FilePos(position), bytes);
        const QList<Change> changes = listChanges(original, changed);
        // QCOMPARE leaves the test when it fails, so first() below is never called on an empty
        // list.
        QCOMPARE(changes.size(), 1);
        if (text.isEmpty()) {
            text = QStringLiteral("2 bytes at 0xF: %1 to 01 02")
                       .arg(QString::fromLatin1(original.mid(0xF, 2).toHex(' ')));
        }
        QCOMPARE(changes.first().text, text);
        QCOMPARE(changes.first().offset, position - 1);
    }

    void aPairWithSeveralChangesNamesEach() {
        const QByteArray original = GameFixture::edition16Bytes();
        QByteArray changed = withBytes(original, FilePos(0x1401B5), "Allsvenskan     ");
        changed = withBytes(changed, FilePos(0x145389), QByteArray(1, '\0'));
        // Five places get the same new value, yet the expected list has one wage limit entry, the
        // same as when the first place alone is changed.
        for (qint64 position : {0x14C0C9, 0x14D79D, 0x14D7ED, 0x152CA3, 0x152F13}) {
            changed = withBytes(changed, FilePos(position), "\xA8\x61");
        }
        QCOMPARE(texts(listChanges(original, changed)),
                 QStringList(
                     {"English leagues / Premier league: 'Premier League' to 'Allsvenskan     '",
                      "Injuries / slot 3 (Jory Pellingham): removed", "Wage limit: 50K to 25K"}));
    }

    // A text field whose box shows the same text before and after, and whose bytes differ only
    // after it, is padding only: left out with Padding::Leave, listed as before with Include.
    void paddingOnlyFieldsAreLeftOut_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("paddingOnly");
        const QString premier = "English leagues / Premier league: ";
        const QString version = "Game Info / Version number: ";
        // The length 16 has to be given, as without it the QByteArray would end at the literal's
        // first zero byte.
        QTest::newRow("zero bytes to the screens' spaces")
            << qint64(0x1401B5) << QByteArray("Premier League\0\0", 16)
            << QByteArray("Premier League  ") << premier + "'Premier League' to 'Premier League  '"
            << true;
        QTest::newRow("spaces to zero bytes")
            << qint64(0x1401B5) << QByteArray("Premier League  ")
            << QByteArray("Premier League\0\0", 16)
            << premier + "'Premier League  ' to 'Premier League'" << true;
        // Both sides show 'Premier', and only the last two bytes differ, from zero bytes to "rs".
        // Quoting both texts would show no difference, so the entry is worded another way.
        QTest::newRow("bytes after a zero byte")
            << qint64(0x1401B5) << QByteArray("Premier\0League\0\0", 16)
            << QByteArray("Premier\0Leaguers", 16)
            << premier + "'Premier', with bytes after its end changed" << true;
        QTest::newRow("a space before the zero bytes is padding")
            << qint64(0x1401B5) << QByteArray("Premier League\0\0", 16)
            << QByteArray("Premier League \0", 16)
            << premier + "'Premier League' to 'Premier League '" << true;
        QTest::newRow("a text ending in a space, saved unedited by its screen")
            << qint64(0x1401B5) << QByteArray("Fld02 \0\0\0\0\0\0\0\0\0\0", 16)
            << QByteArray("Fld02           ") << premier + "'Fld02 ' to 'Fld02           '" << true;
        // Only spaces at the end count as padding: "Fld02" and "Fld 02" still differ when those
        // are dropped.
        QTest::newRow("a space inside the text is text")
            << qint64(0x1401B5) << QByteArray("Fld02 \0\0\0\0\0\0\0\0\0\0", 16)
            << QByteArray("Fld 02          ") << premier + "'Fld02 ' to 'Fld 02          '"
            << false;
        QTest::newRow("the text changed as well")
            << qint64(0x1401B5) << QByteArray("Premier League\0\0", 16)
            << QByteArray("Premier Leagues ") << premier + "'Premier League' to 'Premier Leagues '"
            << false;
        QTest::newRow("a field filled one character at a time: zero bytes at its end")
            << qint64(0x145599) << QByteArray("100\0", 4) << QByteArray("100 ")
            << version + "'100' to '100 '" << true;
        QTest::newRow("a field filled one character at a time: a space before its zero bytes")
            << qint64(0x145599) << QByteArray("10 \0", 4) << QByteArray("10  ")
            << version + "'10 ' to '10  '" << true;
        // The literal is split because \0 followed by 00 would be read as one octal escape. A zero
        // byte does not end this field's text, so the old bytes show as '100'. Both sides read
        // 100, but the second byte goes from zero to '0', inside the text, which makes it a real
        // change.
        QTest::newRow("a field filled one character at a time: a zero byte inside its text")
            << qint64(0x145599)
            << QByteArray(
                   "1\0"
                   "00",
                   4)
            << QByteArray("100 ") << version + "'100' to '100 '" << false;
    }
    void paddingOnlyFieldsAreLeftOut() {
        QFETCH(qint64, position);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, listed);
        QFETCH(bool, paddingOnly);
        // The starting bytes go into the original as well, so the difference between them and the
        // fixture's own bytes is never listed.
        const QByteArray original =
            withBytes(GameFixture::edition16Bytes(), FilePos(position), before);
        // A real change elsewhere, so that leaving a field out never leaves the list empty.
        QByteArray changed = withBytes(original, FilePos(0x145389), QByteArray(1, '\0'));
        changed = withBytes(changed, FilePos(position), after);
        const QString injury = "Injuries / slot 3 (Jory Pellingham): removed";
        // Entries follow file order: the league name at 0x1401B5 comes before the injury, the
        // version at 0x145599 after it.
        const QStringList both =
            position < 0x145389 ? QStringList{listed, injury} : QStringList{injury, listed};

        const ChangeList left = listChanges(original, changed, Padding::Leave);
        QCOMPARE(texts(left.changes), paddingOnly ? QStringList{injury} : both);
        QCOMPARE(texts(left.paddingOnly), paddingOnly ? QStringList{listed} : QStringList());
        // The same pair again: with Include the field must stand among the changes, in file order,
        // and nothing is set aside.
        const ChangeList kept = listChanges(original, changed, Padding::Include);
        QCOMPARE(texts(kept.changes), both);
        QVERIFY(kept.paddingOnly.isEmpty());
    }

    // One wording wherever fields are left out as padding only; a command with an option that
    // includes them names it.
    void paddingSummaryIsOneWording_data() {
        QTest::addColumn<int>("fields");
        QTest::addColumn<PaddingNote>("note");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << 0 << PaddingNote::NamingOption << QString();
        QTest::newRow("one, with the option")
            << 1 << PaddingNote::NamingOption
            << "1 field differs only in padding (not counted as a change; --padding includes it)";
        QTest::newRow("several, with the option")
            << 11 << PaddingNote::NamingOption
            << "11 fields differ only in padding (not counted as changes; --padding includes "
               "them)";
        QTest::newRow("one, no option")
            << 1 << PaddingNote::Plain
            << "1 field differs only in padding (not counted as a change)";
        QTest::newRow("several, no option")
            << 11 << PaddingNote::Plain
            << "11 fields differ only in padding (not counted as changes)";
    }
    void paddingSummaryIsOneWording() {
        QFETCH(int, fields);
        QFETCH(PaddingNote, note);
        QFETCH(QString, summary);
        QCOMPARE(paddingSummary(fields, note), summary);
    }
};

// The tests run without an application object; one that needs a QCoreApplication would need
// another main macro.
QTEST_APPLESS_MAIN(TestChangeList)
#include "tst_change_list.moc"
