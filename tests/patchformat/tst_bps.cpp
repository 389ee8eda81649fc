/*
 * Checks the BPS code from two sides. Bps::make and Bps::apply run against each other over pairs
 * of files, and one table also holds the patch to a size limit. HandPatch and the number helpers
 * encode patches action by action, so that apply meets chosen actions and errors without relying
 * on make. The failure tests compare the PatchError kind, because a damaged patch, a wrong file, a
 * file already patched and an oversized target must be reported apart.
 */
#include "patch_pairs.h"
#include "patchformat/bps.h"
#include "patchformat/crc32.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Writes seven bits per byte, lowest group first, with the high bit set on the last byte. 127
// becomes FF and 128 becomes 00 80.
void appendNumber(QByteArray& out, quint64 value) {
    for (;;) {
        const quint8 low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.append(char(0x80 | low));
            return;
        }
        out.append(char(low));
        // The reader adds this one back. It gives each value a single encoding: without it 128
        // would come out as 00 81, and 00 80 would be a second way to write 0.
        --value;
    }
}

// Checksums are stored lowest byte first: 0x352441C2 becomes C2 41 24 35.
void appendLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A patch written by hand, action by action, with correct checksums unless broken on purpose.
struct HandPatch {
    // Source and target supply only the sizes and checksums in bytes(); the body alone decides
    // what gets written. The two may disagree, which is how the failure cases are built.
    QByteArray source;
    QByteArray target;
    QByteArray body;

    // The kind, 0 to 3, fills the low two bits and the length less one goes above it, so the
    // length must be at least 1. Kind 3 with length 5 gives 4 * 4 + 3 = 19.
    void action(int kind, quint64 length) { appendNumber(body, ((length - 1) << 2) | kind); }
    // The sign sits in the lowest bit with the distance above it: 5 is stored as 10 and -5 as 11.
    void offset(qint64 delta) { appendNumber(body, (quint64(std::abs(delta)) << 1) | (delta < 0)); }

    QByteArray bytes() const {
        QByteArray out("BPS1");
        appendNumber(out, source.size());
        appendNumber(out, target.size());
        // A metadata length of zero, so the actions follow at once.
        appendNumber(out, 0);
        out.append(body);
        appendLittleEndian(out, crc32(source));
        appendLittleEndian(out, crc32(target));
        // This checksum covers everything before it, the other two checksums included, so it has
        // to be computed and appended last.
        appendLittleEndian(out, crc32(out));
        return out;
    }
};

// The game file with a few field edits, a 4 KB block copied from elsewhere in the file, and a
// 300-byte run of one byte: what a patch maker sends as copies rather than as bytes.
QByteArray editedGame(const QByteArray& game) {
    QByteArray changed = game;
    // The explicit length of 16 keeps the five zero bytes after the 11 letters; without it the
    // array would end at the first zero.
    changed = withBytes(changed, FilePos(0x1401B5), QByteArray("Allsvenskan\0\0\0\0\0", 16));
    changed = withBytes(changed, FilePos(0x1452F9), "Swedish");
    changed = withBytes(changed, FilePos(0x1455A1), "1998");
    // FilePos counts from 1 while sliced() counts from 0, so the block from offset 0xC8000 lands
    // at offset 0x30000.
    changed = withBytes(changed, FilePos(0x30001), game.sliced(0xC8000, 4096));
    return withBytes(changed, FilePos(0x1408CD), QByteArray(300, '*'));
}

// A fixed seed gives the same bytes on every run, so the patch sizes checked against them do not
// vary.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
    }
    return bytes;
}

}  // namespace

class TestBps : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data() { addPatchPairs(); }
    void roundTrips() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        const QByteArray patch = Bps::make(source, target);
        const Outcome<QByteArray> made = Bps::apply(patch, source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().reason));
        QVERIFY(made.value() == target);
        // The header is read from the patch alone, without the source file.
        const Outcome<Bps::Header> header = Bps::inspect(patch);
        QVERIFY(header.ok());
        QCOMPARE(header.value().sourceSize, quint64(source.size()));
        QCOMPARE(header.value().targetCrc, crc32(target));
    }

    // Copies from the source and from the target made so far: each pair comes back exactly,
    // in a patch no larger than `largest` bytes (a maker that carried the moved or repeated
    // bytes would exceed it).
    void copiesComeBackExactly_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<qsizetype>("largest");
        const QByteArray game = GameFixture::edition16Bytes();
        const QByteArray block = randomBytes(3000, 1);
        const QByteArray other = randomBytes(3000, 2);
        const QByteArray pair = block + other;

        QTest::newRow("edited game") << game << editedGame(game) << qsizetype(200);
        QTest::newRow("empty target") << block << QByteArray() << qsizetype(40);
        // The first 3000 bytes have no earlier copy and must be carried. The second 3000 can only
        // fit as a copy from the target, with 40 bytes left for all else.
        QTest::newRow("empty source") << QByteArray() << block + block << qsizetype(3040);
        // With no actions a patch takes 19 bytes: 4 for the marker, 3 for the two sizes and the
        // metadata length, and 12 for the checksums.
        QTest::newRow("both empty") << QByteArray() << QByteArray() << qsizetype(40);
        QTest::newRow("files shorter than a key")
            << QByteArray("ab") << QByteArray("ba") << qsizetype(40);
        QTest::newRow("first byte changed")
            << pair << withBytes(pair, FilePos(1), "X") << qsizetype(40);
        QTest::newRow("last byte changed")
            << pair << withBytes(pair, FilePos(pair.size()), "X") << qsizetype(40);
        QTest::newRow("target longer, its end copied from the start")
            << pair << pair + block.first(2000) << qsizetype(40);
        QTest::newRow("target shorter, its start cut off")
            << pair << pair.sliced(1000) << qsizetype(40);
        // Copying the second block leaves the source position at 6000, and the first block starts
        // at 0, so its copy needs a negative offset.
        QTest::newRow("blocks swapped, one moved backwards")
            << pair << other + block << qsizetype(40);
        QTest::newRow("a block repeated") << pair << block + block + other << qsizetype(40);
        // The 1500 pattern bytes fit the limit only as a few literal bytes followed by a copy that
        // overlaps its own output.
        QTest::newRow("a new pattern copying itself")
            << pair << block + QByteArray("xyz").repeated(500) + other << qsizetype(60);
        QTest::newRow("a run at the start")
            << pair << withBytes(pair, FilePos(1), QByteArray(500, '\0')) << qsizetype(40);
        QTest::newRow("a run at the end")
            << pair << pair.first(5000) + QByteArray(2000, '\xFF') << qsizetype(40);
        // Carrying the 100 source bytes too would take 4100 bytes and break the limit of 4040.
        QTest::newRow("a source block amid new bytes")
            << pair << randomBytes(2000, 4) + pair.sliced(777, 100) + randomBytes(2000, 5)
            << qsizetype(4040);
        QTest::newRow("random bytes")
            << pair << randomBytes(pair.size(), 3) << qsizetype(pair.size() + 40);
        // From its second byte the source matches only 7999 of the 10000 target bytes, so the rest
        // has to come from the target itself.
        QTest::newRow("one pattern throughout")
            << QByteArray("ab").repeated(4000) << QByteArray("ba").repeated(5000) << qsizetype(40);
    }
    void copiesComeBackExactly() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        QFETCH(qsizetype, largest);
        const QByteArray patch = Bps::make(source, target);
        const Outcome<QByteArray> made = Bps::apply(patch, source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().reason));
        COMPARE_FILE(made.value(), target);
        QVERIFY2(patch.size() <= largest,
                 qPrintable(QStringLiteral("a patch of %1 bytes").arg(patch.size())));
    }

    // 0xCBF43926 is the well-known check value of CRC-32 over these nine digits.
    void crcIsTheZipOne() { QCOMPARE(crc32("123456789"), 0xCBF43926u); }

    // Actions our writer never emits but every valid patch may hold.
    void copiesFromSourceAndOverlappingTarget() {
        HandPatch hand;
        hand.source = "abcdefgh";
        hand.target = "abcXYXYXYXfgh";
        hand.action(0, 3);  // source read at the output position: "abc"
        hand.action(1, 2);  // target read: "XY"
        hand.body.append("XY");
        // The copy must go byte by byte: it writes outputs 5 to 9 from 3 to 7, and the bytes at 5
        // to 7 exist only once this same copy has written them.
        hand.action(3, 5);  // target copy from output 3, overlapping what it writes: "XYXYX"
        hand.offset(3);
        hand.action(2, 3);  // source copy from 5: "fgh"
        // Source copies keep a position of their own that starts at 0 and is not moved by the
        // source read above, so 5 is counted from the start of the source.
        hand.offset(5);
        const Outcome<QByteArray> made = Bps::apply(hand.bytes(), hand.source);
        QVERIFY2(made.ok(), made.ok() ? "" : qPrintable(made.error().reason));
        QCOMPARE(made.value(), hand.target);
    }

    void badPatchesAreToldApart_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<PatchError::Kind>("kind");
        const QByteArray source = GameFixture::edition16Bytes();
        QByteArray target = source;
        target.replace(0x1401B5, 11, "Allsvenskan");
        const QByteArray patch = Bps::make(source, target);

        QByteArray flipped = patch;
        flipped[20] = char(flipped[20] ^ 1);
        QTest::newRow("a flipped bit") << flipped << source << PatchError::Kind::DamagedPatch;
        QTest::newRow("cut short")
            << patch.first(patch.size() - 1) << source << PatchError::Kind::DamagedPatch;
        QTest::newRow("not a patch")
            << QByteArray("PATCH....EOF") << source << PatchError::Kind::DamagedPatch;
        QTest::newRow("already applied") << patch << target << PatchError::Kind::AlreadyApplied;
        QByteArray other = source;
        // The size stays the same, so only the checksum can tell this file from the source.
        other[5] = char(other[5] ^ 1);
        QTest::newRow("another file") << patch << other << PatchError::Kind::WrongFile;
        QTest::newRow("a shorter file")
            << patch << source.first(1000) << PatchError::Kind::WrongFile;

        // The patches from here on carry a correct checksum of their own, so apply has to find the
        // fault in the actions or in the result.
        HandPatch reads;
        reads.source = "abc";
        reads.target = "abcd";
        reads.action(0, 4);  // reads a byte past the source's end
        QTest::newRow("source read past the end")
            << reads.bytes() << reads.source << PatchError::Kind::DamagedPatch;

        HandPatch ahead;
        ahead.source = "abc";
        ahead.target = "aaaa";
        ahead.action(3, 4);  // copies from output not written yet
        ahead.offset(0);
        QTest::newRow("target copy of nothing")
            << ahead.bytes() << ahead.source << PatchError::Kind::DamagedPatch;

        HandPatch huge;
        huge.source = "abc";
        huge.target = "abc";
        // The length is far beyond the declared target of 3 bytes, and no literal bytes follow the
        // action.
        huge.action(1, quint64(1) << 40);
        QTest::newRow("an enormous read")
            << huge.bytes() << huge.source << PatchError::Kind::DamagedPatch;

        HandPatch lying;
        lying.source = "abc";
        lying.target = "abd";
        lying.action(0, 3);  // makes "abc", but the checksum promises "abd"
        QTest::newRow("result off its checksum")
            << lying.bytes() << lying.source << PatchError::Kind::DamagedPatch;
    }
    void badPatchesAreToldApart() {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, file);
        QFETCH(PatchError::Kind, kind);
        const Outcome<QByteArray> made = Bps::apply(patch, file);
        QVERIFY(!made.ok());
        QCOMPARE(made.error().kind, kind);
        QVERIFY(!made.error().reason.isEmpty());
    }

    void wrongFileNamesBothSizesAndChecksums() {
        const Outcome<QByteArray> made =
            Bps::apply(Bps::make(QByteArray("abc"), QByteArray("abd")), QByteArray("xyzw"));
        QVERIFY(!made.ok());
        // 352441c2 is the CRC-32 of "abc". The other checksum is padded to eight hex digits, so
        // leading zeros must show.
        QCOMPARE(made.error().reason,
                 QStringLiteral("This is not the file the patch was made for. The patch expects a "
                                "file of 3 bytes with checksum 352441c2; this file has 4 bytes and "
                                "checksum %1.")
                     .arg(crc32("xyzw"), 8, 16, QLatin1Char('0')));
    }

    // HandPatch takes the declared size from its real target, so the header is written out here
    // instead. The kind must be TooLarge even though the patch holds no actions.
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
        const Outcome<QByteArray> made = Bps::apply(out, huge.source);
        QVERIFY(!made.ok());
        QCOMPARE(made.error().kind, PatchError::Kind::TooLarge);
    }
};

QTEST_APPLESS_MAIN(TestBps)
#include "tst_bps.moc"
