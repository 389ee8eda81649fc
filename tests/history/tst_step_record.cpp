/*
 * Feeds single lines of JSON to StepRecord::fromLine and checks which of them read as a step.
 * Nearly all cases come from one good line, kLine, with one piece exchanged by lineWith, so a row
 * passes or fails for that piece alone. One pair of slots holds lines that must read, with the
 * number and cause they must give; the other holds lines for which fromLine must return nothing.
 * Qt Test runs a slot once for each row that the slot of the same name ending in _data sets up.
 */
#include "history/step_record.h"

#include <QTest>

namespace {

// A step line as the step files of the earlier layout held it.
const QByteArray kLine =
    "{\"after\":{\"size\":10,\"xxh128\":\"ab\"},\"at\":\"2026-12-15T11:00:00.000Z\","
    "\"before\":{\"size\":10,\"xxh128\":\"cd\"},\"cause\":\"set\",\"changes\":[{\"key\":\"k\","
    "\"text\":\"t\"}],"
    "\"kind\":\"change\",\"ranges\":[{\"new\":\"01ff\",\"offset\":5,\"old\":\"0000\"}],\"step\":7}";

// Exchanges every occurrence of from in a copy of kLine, so from has to be long enough to occur
// once: "change" with both its quotes matches the kind but not the name "changes". The assertion
// stops a debug build when kLine lacks the piece; otherwise the good line would come back
// unchanged and the row would test something else.
QByteArray lineWith(const char* from, const char* to) {
    QByteArray line = kLine;
    Q_ASSERT(line.contains(from));
    return line.replace(from, to);
}

}  // namespace

class TestStepRecord : public QObject {
    Q_OBJECT

private slots:
    // Any valid JSON of the step's form is a step, however it is laid out; a member of the
    // wrong kind reads as empty, as it always has.
    void aStepInAnyLayoutReads_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("as written") << kLine << 7 << "set";
        // Blanks land only between tokens, because no text in kLine holds a comma or a quote
        // followed by a colon. The \r at the end counts as JSON white space too.
        QTest::newRow("spaces")
            << " " + QByteArray(kLine).replace(",", " ,\t").replace("\":", "\" : ") + " \r" << 7
            << "set";
        QTest::newRow("number written 7.0") << lineWith("\"step\":7", "\"step\":7.0") << 7 << "set";
        QTest::newRow("number written 0.7e1")
            << lineWith("\"step\":7", "\"step\":0.7e1") << 7 << "set";
        QTest::newRow("an escaped name")
            << lineWith("\"step\":7", "\"st\\u0065p\":7") << 7 << "set";
        QTest::newRow("escaped text")
            << lineWith("\"cause\":\"set\"", "\"cause\":\"s\\u00e9t \\ud83d\\ude00 \\/ \\\"\"") << 7
            << QString::fromUtf8("s\u00e9t \U0001F600 / \"");
        QTest::newRow("UTF-8 text") << lineWith("\"cause\":\"set\"", "\"cause\":\"s\xc3\xa9t\"")
                                    << 7 << QString::fromUtf8("s\u00e9t");
        QTest::newRow("a member of another version")
            << lineWith("\"step\":7", "\"extra\":[{\"a\":[true,false,null,-1.5e-3]}],\"step\":7")
            << 7 << "set";
        // 12:00 at +01:00 is 11:00 UTC, the same instant as in kLine. Only the reading is checked
        // here; the test does not compare the time.
        QTest::newRow("a time in another ISO form")
            << lineWith("11:00:00.000Z", "12:00:00+01:00") << 7 << "set";
        QTest::newRow("cause not a text")
            << lineWith("\"cause\":\"set\"", "\"cause\":5") << 7 << "";
        QTest::newRow("named twice, the last counts")
            << lineWith("\"step\":7", "\"step\":3,\"step\":7") << 7 << "set";
    }

    void aStepInAnyLayoutReads() {
        QFETCH(QByteArray, line);
        QFETCH(int, number);
        QFETCH(QString, cause);
        const std::optional<Step> step = StepRecord::fromLine(line);
        QVERIFY(step);
        QCOMPARE(step->number, number);
        QCOMPARE(step->cause, cause);
        QCOMPARE(step->ranges.size(), 1);
        // The hex digits 01ff of "new" come back as the two bytes 0x01 0xFF in the range's after.
        QCOMPARE(step->ranges.first().after, QByteArray("\x01\xff", 2));
    }

    // A line that is not one whole step is refused, never read in part.
    void aLineThatIsNotAWholeStepIsRefused_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << kLine.chopped(1);
        // Ends after the letters xxh of the first mark's name, so the closing quote never comes.
        QTest::newRow("cut inside a text") << kLine.left(kLine.indexOf("xxh128") + 3);
        QTest::newRow("more after it") << kLine + "x";
        QTest::newRow("two steps") << kLine + kLine;
        QTest::newRow("a list") << "[" + kLine + "]";
        QTest::newRow("an empty object") << QByteArray("{}");
        QTest::newRow("trailing comma") << lineWith("\"step\":7", "\"step\":7,");
        QTest::newRow("no step number") << lineWith(",\"step\":7", "");
        QTest::newRow("step 0") << lineWith("\"step\":7", "\"step\":0");
        QTest::newRow("step as text") << lineWith("\"step\":7", "\"step\":\"7\"");
        QTest::newRow("step not whole") << lineWith("\"step\":7", "\"step\":7.5");
        // 4294967303 is 2^32 + 7: dropping the high bits would leave 7, a valid step, so the range
        // has to be checked before the number becomes an int.
        QTest::newRow("step beyond int") << lineWith("\"step\":7", "\"step\":4294967303");
        QTest::newRow("number with a leading zero") << lineWith("\"step\":7", "\"step\":07");
        QTest::newRow("number with a plus") << lineWith("\"step\":7", "\"step\":+7");
        QTest::newRow("number out of range") << lineWith("\"step\":7", "\"step\":1e999");
        QTest::newRow("no time") << lineWith("\"at\":\"2026-12-15T11:00:00.000Z\",", "");
        QTest::newRow("a time that is none") << lineWith("2026-12-15", "2026-13-15");
        QTest::newRow("unknown kind") << lineWith("\"change\"", "\"changed\"");
        QTest::newRow("no before") << lineWith("\"before\":{\"size\":10,\"xxh128\":\"cd\"},", "");
        QTest::newRow("mark without size")
            << lineWith("{\"size\":10,\"xxh128\":\"cd\"}", "{\"xxh128\":\"cd\"}");
        // Unlike the cause, which reads as empty when it is not a text, a checksum of another kind
        // refuses the whole line.
        QTest::newRow("checksum not a text") << lineWith("\"xxh128\":\"ab\"", "\"xxh128\":12");
        QTest::newRow("odd hex") << lineWith("\"01ff\"", "\"01f\"");
        QTest::newRow("upper-case hex") << lineWith("\"01ff\"", "\"01FF\"");
        QTest::newRow("not hex") << lineWith("\"01ff\"", "\"01fg\"");
        QTest::newRow("no old bytes") << lineWith(",\"old\":\"0000\"", "");
        QTest::newRow("offset below 0") << lineWith("\"offset\":5", "\"offset\":-5");
        QTest::newRow("range not an object")
            << lineWith("{\"new\":\"01ff\",\"offset\":5,\"old\":\"0000\"}", "5");
        QTest::newRow("short \\u escape") << lineWith("\"cause\":\"set\"", "\"cause\":\"\\u00e\"");
        // In UTF-8 0xE9 opens a sequence of three bytes, which the t after it cannot continue.
        QTest::newRow("text not UTF-8") << lineWith("\"cause\":\"set\"", "\"cause\":\"s\xe9t\"");
        QTest::newRow("name not UTF-8") << lineWith("\"cause\"", "\"c\xffuse\"");
        // Cuts after the s of "set" and adds a backslash, so the escape has no character left to
        // read within the line.
        QTest::newRow("a backslash ends the line")
            << kLine.left(kLine.indexOf("\"set\"") + 2) + "\\";
        QTest::newRow("bad literal") << lineWith("\"cause\":\"set\"", "\"cause\":nul");
        QTest::newRow("missing colon") << lineWith("\"cause\":\"set\"", "\"cause\" \"set\"");
    }

    void aLineThatIsNotAWholeStepIsRefused() {
        QFETCH(QByteArray, line);
        QVERIFY(!StepRecord::fromLine(line));
    }
};

QTEST_GUILESS_MAIN(TestStepRecord)
#include "tst_step_record.moc"
