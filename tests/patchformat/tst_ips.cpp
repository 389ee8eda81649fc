/*
 * Checks the IPS code by running Ips::make and Ips::apply against each other over the shared
 * pairs, and by applying patches put together from record() and repeat(). One test compares make's
 * output byte for byte where an offset would read as the end marker. The tables of hand-built
 * patches all apply to the same eight bytes, "abcdefgh", so expected results and limits follow
 * from that length.
 */
#include "patch_pairs.h"
#include "patchformat/ips.h"

#include <QTest>

namespace {

// Writes a three-byte offset and a two-byte length, both highest byte first, then the data. The
// data must hold 1 to 65535 bytes, because a length of zero marks a repeat.
QByteArray record(qsizetype offset, const QByteArray& bytes) {
    QByteArray out;
    out.append(char(offset >> 16)).append(char(offset >> 8)).append(char(offset));
    out.append(char(bytes.size() >> 8)).append(char(bytes.size()));
    return out + bytes;
}

// The zero length marks a repeat; a two-byte count and the byte to repeat follow. repeat(1, 3,
// 'z') gives 00 00 01 00 00 00 03 7A.
QByteArray repeat(qsizetype offset, int count, char value) {
    QByteArray out;
    out.append(char(offset >> 16)).append(char(offset >> 8)).append(char(offset));
    out.append(2, '\0').append(char(count >> 8)).append(char(count)).append(value);
    return out;
}

}  // namespace

class TestIps : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data() { addPatchPairs(); }
    void roundTrips() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        const Outcome<QByteArray> patch = Ips::make(source, target);
        QVERIFY(patch.ok());
        const Outcome<QByteArray> made = Ips::apply(patch.value(), source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().reason));
        QVERIFY(made.value() == target);
    }

    // "EOF" read as an offset ends the patch, so a change there goes into a record that
    // starts a byte earlier.
    void noRecordStartsAtTheEndMarker() {
        const QByteArray source(0x454F46 + 100, 'a');
        QByteArray target = source;
        target[0x454F46] = 'b';
        const Outcome<QByteArray> patch = Ips::make(source, target);
        QVERIFY(patch.ok());
        // The record carries the unchanged 'a' at 0x454F45 along with the new 'b'.
        QCOMPARE(patch.value(), QByteArray("PATCH") + record(0x454F45, "ab") + "EOF");
        QVERIFY(Ips::apply(patch.value(), source).value() == target);
    }

    void handBuiltPatchesApply_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain record")
            << QByteArray("PATCH") + record(2, "XY") + "EOF" << QByteArray("abXYefgh");
        QTest::newRow("repeat record")
            << QByteArray("PATCH") + repeat(1, 3, 'z') + "EOF" << QByteArray("azzzefgh");
        // The source ends at offset 8, so offsets 8 and 9 are filled with zeros and the result has
        // 11 bytes.
        QTest::newRow("record past the end")
            << QByteArray("PATCH") + record(10, "Z") + "EOF" << QByteArray("abcdefgh\0\0Z", 11);
        // Three bytes after the end marker give the final length, here 5.
        QTest::newRow("cut to a length")
            << QByteArray("PATCH") + "EOF" + QByteArray("\0\0\x05", 3) << QByteArray("abcde");
    }
    void handBuiltPatchesApply() {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, expected);
        const Outcome<QByteArray> made = Ips::apply(patch, QByteArray("abcdefgh"));
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().reason));
        QCOMPARE(made.value(), expected);
    }

    void badPatchesAreRefused_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<PatchError::Kind>("kind");
        const QByteArray start("PATCH");
        QTest::newRow("not a patch") << QByteArray("BPS1") << PatchError::Kind::DamagedPatch;
        QTest::newRow("no end marker") << start + record(2, "XY") << PatchError::Kind::DamagedPatch;
        QTest::newRow("record cut short")
            << start + record(2, "XY").chopped(1) << PatchError::Kind::DamagedPatch;
        QTest::newRow("repeat of zero")
            << start + repeat(2, 0, 'z') + "EOF" << PatchError::Kind::DamagedPatch;
        QTest::newRow("repeat cut short")
            << start + repeat(2, 3, 'z').chopped(1) << PatchError::Kind::DamagedPatch;
        // After the marker apply accepts either nothing or a three-byte length; two bytes are
        // neither.
        QTest::newRow("garbage after the end")
            << start + "EOF" + "xy" << PatchError::Kind::DamagedPatch;
        // The offset is read as the end marker, which leaves six bytes after it: the length, the
        // "X" and the real marker.
        QTest::newRow("a record at the end marker")
            << start + record(0x454F46, "X") + "EOF" << PatchError::Kind::DamagedPatch;
        // The length asked for is 32, but the file has only 8 bytes to cut.
        QTest::newRow("cut to beyond the file")
            << start + "EOF" + QByteArray("\0\0\x20", 3) << PatchError::Kind::DamagedPatch;
        // The run would end at 0xFFFFFF + 0xFFFF = 0x100FFFE, past the limit of 0x1000000.
        QTest::newRow("beyond 16 MiB")
            << start + repeat(0xFFFFFF, 0xFFFF, 'z') + "EOF" << PatchError::Kind::TooLarge;
    }
    void badPatchesAreRefused() {
        QFETCH(QByteArray, patch);
        QFETCH(PatchError::Kind, kind);
        const Outcome<QByteArray> made = Ips::apply(patch, QByteArray("abcdefgh"));
        QVERIFY(!made.ok());
        QCOMPARE(made.error().kind, kind);
    }
};

QTEST_APPLESS_MAIN(TestIps)
#include "tst_ips.moc"
