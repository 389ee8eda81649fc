/*
 * Checks the mapping between the single bytes of the game file and characters, in both directions.
 * The expected pairs are those of Windows-1252. Characters without a byte must be refused, not
 * replaced by another.
 */
#include "gamefile/code_page.h"

#include <QTest>

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips() {
        QByteArray all;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop.
        for (int byte = 0; byte < 256; ++byte) {
            all.append(static_cast<char>(byte));
        }
        const QString text = CodePage::decode(all);
        // One character for each byte: none is dropped or joined with its neighbour.
        QCOMPARE(text.size(), 256);
        QCOMPARE(CodePage::encode(text).value(), all);
    }

    void charactersMapToTheirBytes_data() {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("byte");
        QTest::newRow("space") << QChar(u' ') << 0x20;
        QTest::newRow("euro sign") << QChar(0x20AC) << 0x80;
        // Giving the undefined byte a character of its own lets it survive decoding and encoding.
        QTest::newRow("undefined 0x81 as C1 control") << QChar(0x0081) << 0x81;
        QTest::newRow("S caron") << QChar(0x0160) << 0x8A;
        QTest::newRow("y diaeresis 0x9F") << QChar(0x0178) << 0x9F;
        QTest::newRow("no-break space") << QChar(0x00A0) << 0xA0;
        QTest::newRow("a ring (Swedish)") << QChar(0x00E5) << 0xE5;
        QTest::newRow("o diaeresis") << QChar(0x00F6) << 0xF6;
    }
    void charactersMapToTheirBytes() {
        QFETCH(QChar, character);
        QFETCH(int, byte);
        QVERIFY(CodePage::canWrite(character));
        QCOMPARE(int(CodePage::toByte(character).value()), byte);
        QCOMPARE(CodePage::toChar(static_cast<uchar>(byte)), character);
    }

    void charactersOutsideAreRefused_data() {
        QTest::addColumn<QChar>("character");
        // Unlike 0x81, byte 0x80 already belongs to the euro sign, so U+0080 has no byte left.
        QTest::newRow("C1 control 0x80, whose byte is the euro sign") << QChar(0x0080);
        QTest::newRow("L stroke (Polish)") << QChar(0x0141);
        QTest::newRow("Cyrillic") << QChar(0x0416);
        QTest::newRow("control picture") << QChar(0x2409);
        QTest::newRow("half of a surrogate pair") << QChar(0xD83D);
    }
    void charactersOutsideAreRefused() {
        QFETCH(QChar, character);
        QVERIFY(!CodePage::canWrite(character));
        // One unwritable character refuses the whole text, although "ab" could be written.
        QVERIFY(!CodePage::encode(QStringLiteral("ab") + character).has_value());
        QCOMPARE(CodePage::firstUnwritable(QStringLiteral("ab") + character).value(), character);
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_code_page.moc"
