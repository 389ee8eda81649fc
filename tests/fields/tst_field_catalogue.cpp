/*
 * Looks up catalogue entries by key, the window and box names joined by a dot as in
 * "english.Text1", and compares them with expected values. One test reads the kind and file of
 * sample fields, the next holds the list of known text fields against the whole catalogue. The
 * last turns raw field text into what the box shows and back again.
 */
#include "fields/field_catalogue.h"

#include <QTest>

namespace {

// Returns a pointer into the list that fieldCatalogue() gives, so it is good only as long as that
// list. An unknown key gives null, which callers must check before use.
const CatalogueField* fieldOf(const QString& key) {
    for (const CatalogueField& field : fieldCatalogue()) {
        if (field.key() == key) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace

// What the listing of every field cannot show: which file a field lies in, what it holds, and
// how its box shows it. Its positions are checked whole against the hand-written listing
// through the tool's "fields" command.
class TestFieldCatalogue : public QObject {
    Q_OBJECT
private slots:
    void eachFieldSaysItsKindAndFile_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<FieldFile>("file");
        QTest::newRow("country text") << "scottish.Text14" << FieldKind::Text << FieldFile::Game;
        QTest::newRow("text screen") << "startpics.Text2" << FieldKind::Text << FieldFile::Game;
        QTest::newRow("injury slot")
            << "injuries.Command40" << FieldKind::InjurySlot << FieldFile::Game;
        QTest::newRow("16 MB saved game")
            << "SaveGame.Text8" << FieldKind::SavedGameName << FieldFile::SavedGames16;
        QTest::newRow("8 MB saved game")
            << "SaveGame.Text9" << FieldKind::SavedGameName << FieldFile::SavedGames8;
    }
    void eachFieldSaysItsKindAndFile() {
        QFETCH(QString, key);
        QFETCH(FieldKind, kind);
        QFETCH(FieldFile, file);
        const CatalogueField* field = fieldOf(key);
        // Ends the test for this row on an unknown key, before the null pointer is used below.
        QVERIFY2(field, qPrintable(key));
        QCOMPARE(field->kind, kind);
        QCOMPARE(field->file, file);
    }

    // The tool's texts and mods reach the screens' text fields only: never an injury byte, a
    // wage value or a saved game's name through a text key.
    void knownTextFieldsAreTheGameTextsOnly() {
        for (const CatalogueField& field : knownTextFields()) {
            QCOMPARE(field.kind, FieldKind::Text);
        }
        // The loop above shows that nothing but text fields is listed; comparing the counts shows
        // when one has been dropped.
        qsizetype texts = 0;
        for (const CatalogueField& field : fieldCatalogue()) {
            texts += field.kind == FieldKind::Text ? 1 : 0;
        }
        QCOMPARE(qsizetype(knownTextFields().size()), texts);
        QVERIFY(findKnownTextField("fanclub", "Text3"));
        // These boxes are not text fields, so the lookup must give null for them.
        QVERIFY(!findKnownTextField("SaveGame", "Text1"));
        QVERIFY(!findKnownTextField("injuries", "Command3"));
    }

    void boxTextIsWhatTheFieldsBoxShows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("boxText");
        // The length of 8 keeps the zero in the middle and the letters after it.
        QTest::newRow("line cut at a zero byte")
            << "english.Text1" << QString::fromUtf16(u"Eng\0lish", 8) << "Eng";
        // Seven letters go in and six are shown.
        QTest::newRow("line cut to the width") << "german.Text1"
                                               << "Deutsch"
                                               << "Deutsc";
        // A field cut at its first zero would show only "1" here. The literal is split so that
        // "\000" is not read as one octal escape.
        QTest::newRow("character line skips zero bytes") << "gameinfo.Text2"
                                                         << QString::fromUtf16(
                                                                u"1\0"
                                                                u"00",
                                                                4)
                                                         << "100";
        QTest::newRow("line shows a control byte") << "credits.Text2"
                                                   << "a\r\nb" << QStringLiteral(u"a\u240D\u240Ab");
        QTest::newRow("lines show CR LF as a break") << "credits.Text1"
                                                     << "a\r\nb"
                                                     << "a\nb";
        QTest::newRow("saved game name")
            << "SaveGame.Text15" << QString::fromUtf16(u"Cup run\0x", 9) << "Cup run";
    }
    void boxTextIsWhatTheFieldsBoxShows() {
        QFETCH(QString, key);
        QFETCH(QString, fieldText);
        QFETCH(QString, boxText);
        const CatalogueField* field = fieldOf(key);
        QVERIFY2(field, qPrintable(key));
        QCOMPARE(field->boxText(fieldText), boxText);
        // The way back need not restore the field text, as "Eng" has lost what followed the zero,
        // but it must show the same in the box again.
        QCOMPARE(field->boxText(field->fieldText(boxText)), boxText);
    }
};

QTEST_GUILESS_MAIN(TestFieldCatalogue)
#include "tst_field_catalogue.moc"
