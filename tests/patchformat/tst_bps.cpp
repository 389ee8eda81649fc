#include "patch_pairs.h"
#include "patchformat/bps.h"
#include "patchformat/crc32.h"

#include <QTest>

namespace {

void appendNumber(QByteArray& out, quint64 value) {
    for (;;) {
        const quint8 low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.append(char(0x80 | low));
            return;
        }
        out.append(char(low));
        --value;
    }
}

void appendLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A patch written by hand, action by action, with correct checksums unless broken on purpose.
struct HandPatch {
    QByteArray source;
    QByteArray target;
    QByteArray body;

    void action(int kind, quint64 length) { appendNumber(body, ((length - 1) << 2) | kind); }
    void offset(qint64 delta) { appendNumber(body, (quint64(std::abs(delta)) << 1) | (delta < 0)); }

    QByteArray bytes() const {
        QByteArray out("BPS1");
        appendNumber(out, source.size());
        appendNumber(out, target.size());
        appendNumber(out, 0);
        out.append(body);
        appendLittleEndian(out, crc32(source));
        appendLittleEndian(out, crc32(target));
        appendLittleEndian(out, crc32(out));
        return out;
    }
};

}  // namespace

class TestBps : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data() { addPatchPairs(); }
    void roundTrips() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        const QByteArray patch = Bps::make(source, target);
        const PatchResult<QByteArray> made = Bps::apply(patch, source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().message));
        QVERIFY(made.value() == target);
        const PatchResult<Bps::Header> header = Bps::inspect(patch);
        QVERIFY(header.ok());
        QCOMPARE(header.value().sourceSize, quint64(source.size()));
        QCOMPARE(header.value().targetCrc, crc32(target));
    }

    void crcIsTheZipOne() { QCOMPARE(crc32("123456789"), 0xCBF43926u); }

    // Actions our writer never emits but every valid patch may hold.
    void copiesFromSourceAndOverlappingTarget() {
        HandPatch hand;
        hand.source = "abcdefgh";
        hand.target = "abcXYXYXYXfgh";
        hand.action(0, 3);  // source read at the output position: "abc"
        hand.action(1, 2);  // target read: "XY"
        hand.body.append("XY");
        hand.action(3, 5);  // target copy from output 3, overlapping what it writes: "XYXYX"
        hand.offset(3);
        hand.action(2, 3);  // source copy from 5: "fgh"
        hand.offset(5);
        const PatchResult<QByteArray> made = Bps::apply(hand.bytes(), hand.source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().message));
        QCOMPARE(made.value(), hand.target);
    }

    void badPatchesAreToldApart_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<PatchProblem::Kind>("kind");
        const QByteArray source = GameFixture::edition16Bytes();
        QByteArray target = source;
        target.replace(0x1401B5, 11, "Allsvenskan");
        const QByteArray patch = Bps::make(source, target);

        QByteArray flipped = patch;
        flipped[20] = char(flipped[20] ^ 1);
        QTest::newRow("a flipped bit") << flipped << source << PatchProblem::Kind::Damaged;
        QTest::newRow("cut short")
            << patch.first(patch.size() - 1) << source << PatchProblem::Kind::Damaged;
        QTest::newRow("not a patch")
            << QByteArray("PATCH....EOF") << source << PatchProblem::Kind::Damaged;
        QTest::newRow("already applied") << patch << target << PatchProblem::Kind::AlreadyApplied;
        QByteArray other = source;
        other[5] = char(other[5] ^ 1);
        QTest::newRow("another file") << patch << other << PatchProblem::Kind::WrongFile;
        QTest::newRow("a shorter file")
            << patch << source.first(1000) << PatchProblem::Kind::WrongFile;

        HandPatch reads;
        reads.source = "abc";
        reads.target = "abcd";
        reads.action(0, 4);  // reads a byte past the source's end
        QTest::newRow("source read past the end")
            << reads.bytes() << reads.source << PatchProblem::Kind::Damaged;

        HandPatch ahead;
        ahead.source = "abc";
        ahead.target = "aaaa";
        ahead.action(3, 4);  // copies from output not written yet
        ahead.offset(0);
        QTest::newRow("target copy of nothing")
            << ahead.bytes() << ahead.source << PatchProblem::Kind::Damaged;

        HandPatch huge;
        huge.source = "abc";
        huge.target = "abc";
        huge.action(1, quint64(1) << 40);
        QTest::newRow("an enormous read")
            << huge.bytes() << huge.source << PatchProblem::Kind::Damaged;

        HandPatch lying;
        lying.source = "abc";
        lying.target = "abd";
        lying.action(0, 3);  // makes "abc", but the checksum promises "abd"
        QTest::newRow("result off its checksum")
            << lying.bytes() << lying.source << PatchProblem::Kind::Damaged;
    }
    void badPatchesAreToldApart() {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, file);
        QFETCH(PatchProblem::Kind, kind);
        const PatchResult<QByteArray> made = Bps::apply(patch, file);
        QVERIFY(!made.ok());
        QCOMPARE(made.error().kind, kind);
        QVERIFY(!made.error().message.isEmpty());
    }

    void wrongFileNamesBothSizesAndChecksums() {
        const PatchResult<QByteArray> made =
            Bps::apply(Bps::make(QByteArray("abc"), QByteArray("abd")), QByteArray("xyzw"));
        QVERIFY(!made.ok());
        QCOMPARE(made.error().message,
                 QStringLiteral("This is not the file the patch was made for. The patch expects a "
                                "file of 3 bytes with checksum 352441c2; this file has 4 bytes and "
                                "checksum %1.")
                     .arg(crc32("xyzw"), 8, 16, QLatin1Char('0')));
    }

    void declaredTargetsBeyondTheCapAreRefused() {
        HandPatch huge;
        huge.source = "abc";
        huge.target = "abc";
        // Rewrite the header to declare a 1 GiB target, and mend the patch's own checksum.
        QByteArray out("BPS1");
        appendNumber(out, 3);
        appendNumber(out, quint64(1) << 30);
        appendNumber(out, 0);
        appendLittleEndian(out, crc32("abc"));
        appendLittleEndian(out, crc32("abc"));
        appendLittleEndian(out, crc32(out));
        const PatchResult<QByteArray> made = Bps::apply(out, huge.source);
        QVERIFY(!made.ok());
        QCOMPARE(made.error().kind, PatchProblem::Kind::TooLarge);
    }
};

QTEST_APPLESS_MAIN(TestBps)
#include "tst_bps.moc"
