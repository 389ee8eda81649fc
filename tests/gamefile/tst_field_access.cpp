/*
 * Checks loading and saving of text fields in a game file, mostly by comparing the whole file
 * afterwards. The tests make their own GameFixture, in some cases place starting bytes in it, and
 * go through LoadFieldText and SaveFieldText, or through a GameFile that they open and close
 * themselves. Loading reads one position; saving writes the text, filled up with spaces, at every
 * position of the field. The refusal cases require that an unfit text or file is caught before a
 * byte is written.
 */
#include "gamefile/box_text.h"
#include "gamefile/code_page.h"
#include "gamefile/field_access.h"
#include "gamefile/game_file.h"
#include "support/failing_file.h"
#include "support/game_fixture.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray kSpaces16(16, ' ');

}  // namespace

class TestFieldAccess : public QObject {
    Q_OBJECT
private slots:
    // Saving what a box shows, padded with spaces: the whole file is compared, so a byte
    // written outside the field's positions shows.
    void saveWritesTextThenSpaces_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("unchanged");  // save what loading showed, else text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray premier("Premier League\0\0", 16);
        // The fourteen characters before the first zero byte stay, and two spaces fill the field
        // to 16 bytes.
        QTest::newRow("zero-padded text saved unchanged")
            << premier << true << QString() << QByteArray("Premier League  ");
        // What the box shows ends at the first zero byte, here at once, so saving it unedited
        // blanks the text behind that byte.
        QTest::newRow("first byte zero saved unchanged")
            << QByteArray("\0Premier League\0", 16) << true << QString() << kSpaces16;
        QTest::newRow("empty text writes n spaces") << premier << false << QString() << kSpaces16;
        QTest::newRow("n characters write no space")
            << premier << false << QStringLiteral("Allsvenskan Div1")
            << QByteArray("Allsvenskan Div1");
        // Twelve bytes, each to come back as the same byte after decoding and encoding, then four
        // zero bytes that become spaces.
        QTest::newRow("bytes 0x80 to 0xFF round-trip")
            << QByteArray("\x80\x9F\xA0\xC5\xE5\xF6\xFF\x81\x8D\x8F\x90\x9D\0\0\0\0", 16) << true
            << QString() << QByteArray("\x80\x9F\xA0\xC5\xE5\xF6\xFF\x81\x8D\x8F\x90\x9D    ", 16);
    }
    void saveWritesTextThenSpaces() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, unchanged);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        GameFixture fixture;
        const Field field = Field::at({0x1401B5}, 16);
        fixture.place(field.readPosition, stored);

        const FileResult<QString> loaded = LoadFieldText(fixture.path(), field);
        QVERIFY(loaded.ok());
        // Loading gives all 16 characters, zero bytes included; cutting them to what the box shows
        // is left to BoxText::cutToBox.
        QCOMPARE(loaded.value(), CodePage::decode(stored));
        const QString saved = unchanged ? BoxText::cutToBox(loaded.value(), field.width) : text;
        QVERIFY(SaveFieldText(fixture.path(), field, saved).ok());
        COMPARE_FILE(fixture.current(),
                     withBytes(fixture.original(), field.readPosition, expected));
    }

    void twoCopiesThatDifferedEndTheSame() {
        GameFixture fixture;
        // The third argument picks the position that is read, here the second copy, so "FA Cup" is
        // loaded and not "Old Cup name".
        const Field field = Field::at({0x1401EF, 0x14EB71}, 16, 0x14EB71);
        fixture.place(FilePos(0x1401EF), QByteArray("Old Cup name    "));
        fixture.place(FilePos(0x14EB71), QByteArray("FA Cup\0\0\0\0\0\0\0\0\0\0", 16));

        const FileResult<QString> loaded = LoadFieldText(fixture.path(), field);
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.value().section(QChar(u'\0'), 0, 0), QStringLiteral("FA Cup"));
        QVERIFY(SaveFieldText(fixture.path(), field, QStringLiteral("FA Cup")).ok());

        // Both copies are overwritten to their full 16 bytes, six of text and ten spaces, so
        // nothing of the longer old name is left.
        QByteArray expected = withBytes(fixture.original(), FilePos(0x1401EF), "FA Cup          ");
        expected = withBytes(expected, FilePos(0x14EB71), "FA Cup          ");
        COMPARE_FILE(fixture.current(), expected);
    }

    void rawBytesAreReadAndWrittenUnconverted() {
        GameFixture fixture;
        const QByteArray bytes("\x00\x19\x01\xFF", 4);
        GameFile file(fixture.path());
        QVERIFY(file.open().ok());
        QVERIFY(file.WriteFieldBytes(FilePos(0x14C0C9), bytes).ok());
        QCOMPARE(file.ReadFieldBytes(FilePos(0x14C0C9), 4).value(), bytes);
        // One character for each byte, with the same number: the zero byte neither ends the text
        // nor is dropped, and FF becomes U+00FF.
        QCOMPARE(file.ReadFieldText(FilePos(0x14C0C9), 4).value(),
                 QString(QChar(0)) + QChar(0x19) + QChar(1) + QChar(0xFF));
        file.close();
        COMPARE_FILE(fixture.current(), withBytes(fixture.original(), FilePos(0x14C0C9), bytes));
    }

    void textsThatDoNotFitAreRefusedBeforeWriting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("longer than the field")
            << QStringLiteral("Nationalities")
            << QStringLiteral("the text \"Nationalities\" is longer than the field's 7 bytes");
        // The reason must quote %1 as typed, which a message put together with QString::arg could
        // replace.
        QTest::newRow("longer, with a place marker")
            << QStringLiteral("100%1 fit")
            << QStringLiteral("the text \"100%1 fit\" is longer than the field's 7 bytes");
        // Seven characters fit the 7 bytes, so it is not the length that refuses this text but its
        // last character.
        QTest::newRow("outside the code page")
            << QStringLiteral("Polska\u0141")
            << QStringLiteral(
                   "the text \"Polska\u0141\" holds \"\u0141\", which the game cannot store");
    }
    void textsThatDoNotFitAreRefusedBeforeWriting() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        GameFixture fixture;
        const FileResult<> saved =
            SaveFieldText(fixture.path(), Field::at({0x1452F9, 0x1424C5}, 7), text);
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error().reason, reason);
        COMPARE_FILE(fixture.current(), fixture.original());
    }

    // A game file that went away is never created anew, and one that shrank is never written
    // past its end, not even the blank of the field.
    void missingOrShortFilesAreNeverWritten_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("shorter than the second position") << QStringLiteral("short");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void missingOrShortFilesAreNeverWritten() {
        QFETCH(QString, situation);
        GameFixture fixture;
        const Field field = Field::at({0x1401EF, 0x14EB71}, 16);
        QString path = fixture.path();
        if (situation == QLatin1String("missing")) {
            QVERIFY(QFile::remove(path));
        } else if (situation == QLatin1String("short")) {
            // The cut falls inside the second copy: its start is still in the file, its end is
            // not. The first copy is whole, yet it must stay as it was too.
            fixture.truncate(0x14EB71 + 8);
        } else {
            path = fixture.folder();
        }

        const FileResult<> saved = SaveFieldText(path, field, QStringLiteral("Cup"));
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error().path, path);
        QVERIFY(!saved.error().reason.isEmpty());
        QVERIFY(!LoadFieldText(path, Field::at({0x14EB71}, 16)).ok());
        if (situation == QLatin1String("missing")) {
            // QFile creates a file that is not there when it opens one for reading and writing,
            // unless told otherwise.
            QVERIFY(!QFile::exists(path));
        } else if (situation == QLatin1String("short")) {
            // The reason gives the offset from 0, one less than position 0x14EB71, which counts
            // from 1.
            QVERIFY(saved.error().reason.contains(QLatin1String("0x14EB70")));
            COMPARE_FILE(fixture.current(), fixture.original());
        }
    }

    void failedWriteIsReported() {
        GameFixture fixture;
        // Made after the fixture, so the fixture's own setup does not use up the 20 bytes. Two
        // copies of 16 bytes need 32, so the save cannot finish.
        const FailingWrites disk(20);
        const FileResult<> saved = SaveFieldText(
            fixture.path(), Field::at({0x1401EF, 0x14EB71}, 16), QStringLiteral("Cup"));
        QVERIFY(!saved.ok());
        QCOMPARE(saved.error().reason, QStringLiteral("No space left on device"));
        QCOMPARE(disk.written(), qint64(16));
    }
};

QTEST_APPLESS_MAIN(TestFieldAccess)
#include "tst_field_access.moc"
