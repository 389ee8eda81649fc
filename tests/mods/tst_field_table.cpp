/*
 * Compares the rows that Mods::fieldTable() builds with the hand-written listing, and with values
 * put into known fields. The call takes the game's bytes, the kept original, the sources by field
 * key and the saved games' names; the last three may be empty. A row then tells the present value,
 * the room left, whether the value changed and whether it can be edited. Keys are screen and box
 * joined by a dot, such as english.Text5.
 */
#include "fields/saved_game_index.h"
#include "mods/field_table.h"
#include "support/field_listing.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QTest>

namespace {

// Writes a field's positions the way the program should: 0x14C0C9 becomes "0x14C0C8", since
// positions count from 1 and offsets from 0. A field without write positions is given by where it
// is read. Upper case is applied to the digits alone, so the x of 0x stays small.
QString offsetsOf(const ListedField& listed) {
    QStringList offsets;
    for (FilePos position : listed.writes.isEmpty() ? QList<FilePos>{listed.read} : listed.writes) {
        offsets.append(QStringLiteral("0x") + QString::number(position.value - 1, 16).toUpper());
    }
    return offsets.join(QStringLiteral(", "));
}

const ListedField& listed(const QString& screen, const QString& box) {
    for (const ListedField& field : listedFields()) {
        if (field.screen == screen && field.box == box) {
            return field;
        }
    }
    // qFatal() ends the whole program, not just one test, so a misspelt name cannot go unnoticed
    // and no return value is needed after it.
    qFatal("no field %s.%s in the listing", qPrintable(screen), qPrintable(box));
}

// The bytes at every write position of a listed field.
QByteArray withField(QByteArray game, const ListedField& field, const QByteArray& bytes) {
    for (FilePos position : field.writes) {
        game = withBytes(game, position, bytes);
    }
    return game;
}

// Returns a copy, because some callers pass a temporary list that is gone at the end of the
// statement.
Mods::FieldRow rowOf(const QList<Mods::FieldRow>& rows, const QString& key) {
    for (const Mods::FieldRow& row : rows) {
        if (row.field->key() == key) {
            return row;
        }
    }
    qFatal("no row %s", qPrintable(key));
}

}  // namespace

class TestFieldTable : public QObject {
    Q_OBJECT

private slots:
    // Every field of the hand-written listing, in its order, with its width and offsets.
    void theRowsFollowTheListing() {
        const QByteArray game = GameFixture::edition16Bytes();
        const QList<Mods::FieldRow> rows = Mods::fieldTable({game, game, {}, {}});
        const QList<ListedField>& fields = listedFields();
        QCOMPARE(rows.size(), fields.size());
        for (qsizetype index = 0; index < rows.size(); ++index) {
            const CatalogueField& field = *rows.at(index).field;
            QCOMPARE(field.screen, fields.at(index).screen);
            QCOMPARE(field.box, fields.at(index).box);
            QCOMPARE(field.field.width, fields.at(index).width);
            QCOMPARE(Mods::fieldOffsets(field), offsetsOf(fields.at(index)));
            QVERIFY2(!rows.at(index).changed(), qPrintable(field.key()));
        }
    }

    void valuesRoomAndChanges_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("bytes");  // written at every write position of the field
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("room");  // -1: none

        // Room is the field's width less the text: 16 - 11 = 5. The length 16 is stated so that
        // the zero bytes are kept.
        QTest::newRow("a text changed")
            << "english"
            << "Text5" << QByteArray("Allsvenskan\0\0\0\0\0", 16) << "Allsvenskan" << true << 5;
        // Nine letters and eight spaces fill all 17 bytes. Trailing spaces and trailing zeros
        // count as the same padding, so the value is unchanged and 17 - 9 = 8 bytes are free.
        QTest::newRow("zero padding turned into the screens' spaces")
            << "english"
            << "Text4" << QByteArray("Transfers        ") << "Transfers" << false << 8;
        // The text ends at the first zero byte. XYZW behind it is neither shown nor counted as a
        // change, and its bytes still count as room.
        QTest::newRow("bytes after a zero byte")
            << "english"
            << "Text4" << QByteArray("Transfers\0XYZW\0\0\0", 17) << "Transfers" << false << 8;
        // All 16 bytes are text, with no zero byte at the end. Room 0 means a full field, unlike
        // the -1 of the injury below, which has no room to tell.
        QTest::newRow("a text filling its field")
            << "english"
            << "Text5" << QByteArray("Premier Division") << "Premier Division" << true << 0;
        QTest::newRow("an injury removed")
            << "injuries"
            << "Command6" << QByteArray(1, '\0') << "removed" << true << -1;
    }

    void valuesRoomAndChanges() {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, now);
        QFETCH(bool, changed);
        QFETCH(int, room);
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray game = withField(original, listed(screen, box), bytes);
        const Mods::FieldRow row =
            rowOf(Mods::fieldTable({game, original, {}, {}}), screen + u'.' + box);
        QCOMPARE(row.now, now);
        QCOMPARE(row.changed(), changed);
        QCOMPARE(row.roomLeft.value_or(-1), room);
        // Without a kept original nothing counts as changed.
        const Mods::FieldRow alone =
            rowOf(Mods::fieldTable({game, {}, {}, {}}), screen + u'.' + box);
        QVERIFY(!alone.original);
        QVERIFY(!alone.changed());
    }

    void theWageValuesAreReadOnly() {
        const QByteArray game = GameFixture::edition16Bytes();
        const QList<Mods::FieldRow> rows = Mods::fieldTable({game, game, {}, {}});
        QCOMPARE(rowOf(rows, QStringLiteral("wages.-")).now, QStringLiteral("50k"));
        int references = 0;
        for (const Mods::FieldRow& row : rows) {
            if (row.field->kind == FieldKind::WageReference) {
                ++references;
                QVERIFY(!row.editable());
                QVERIFY(row.now.startsWith(QLatin1String("0x")));
            }
        }
        // Keeps the test from passing when the loop has met no reference at all.
        QCOMPARE(references, 3);
    }

    void sourcesAndSavedGamesJoinTheirRows() {
        GameFixture fixture;
        // Name 2 of the index belongs to SaveGame.Text3. The file has to be in place before
        // savedGameNames() reads the folder.
        writeFile(QDir(fixture.folder()).filePath(QStringLiteral("Gamess16.idx")),
                  withBytes(QByteArray(560, '\0'), savedGameNamePosition(2), "Malmo FF"));
        const FileResult<QHash<QString, QString>> names =
            Mods::savedGameNames(QDir(fixture.folder()));
        QVERIFY(names.ok());
        QHash<QString, ValueSource> sources;
        sources.insert(QStringLiteral("english.Text5"),
                       {3, QDateTime::currentDateTimeUtc(), QStringLiteral("korvane-cli import"),
                        QStringLiteral("Swedish league")});
        const QList<Mods::FieldRow> rows =
            Mods::fieldTable({fixture.original(), {}, sources, names.value()});
        QCOMPARE(rowOf(rows, QStringLiteral("english.Text5")).source->source,
                 QStringLiteral("Swedish league"));
        QVERIFY(!rowOf(rows, QStringLiteral("english.Text4")).source);
        const Mods::FieldRow second = rowOf(rows, QStringLiteral("SaveGame.Text3"));
        QCOMPARE(second.now, QStringLiteral("Malmo FF"));
        // The 8 characters of the name and 12 free bytes make a field of 20.
        QCOMPARE(second.roomLeft, std::optional<int>(12));
        QVERIFY(!second.editable());
        // No 8 MB index beside the game: its names are empty, not a failure.
        QCOMPARE(rowOf(rows, QStringLiteral("SaveGame.Text9")).now, QString());
    }
};

QTEST_GUILESS_MAIN(TestFieldTable)
#include "tst_field_table.moc"
