/*
 * Checks the whole path of a mod over the fixture's game bytes: modOfPair or modOfGame makes one,
 * writeMod and readMod carry it through its JSON file, and planMods works out what a list of mods
 * does to a game. Expected files are built by hand with the small helpers at the top and compared
 * byte for byte, and the texts told to the user are compared as well. The later tests give readMod
 * broken files and check the place and reason it names. Each test starts from a fresh copy of the
 * fixture and shares no state with the others.
 */
#include "mods/mod_file.h"
#include "mods/mod_maker.h"
#include "mods/mod_plan.h"
#include "mods/mod_values.h"
#include "support/game_fixture.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Mods;

namespace {

// English leagues / Premier league: 16 bytes, "Premier League\0\0" in the fixture.
constexpr qint64 kPremierLeague = 0x1401B5;
// Injury slot 3 (Jory Pellingham), whose restore letter is 'J'.
constexpr qint64 kSlot3 = 0x145389;
// The wage limit is stored at five places. A mod must set all of them to count as the field's new
// value; a change at just one place is tested further down as bytes that the field's value cannot
// give.
constexpr qint64 kWagePositions[] = {0x14C0C9, 0x14D79D, 0x14D7ED, 0x152CA3, 0x152F13};
// Bytes no field reaches.
constexpr qint64 kOutside = 0x10;

// Writes text as a screen's Save does, filled with spaces to the field's 16 bytes: "Allsvenskan"
// has 11 letters and gets 5 spaces. leftJustified does not shorten, so a text of more than 16
// bytes would run into whatever follows the field.
QByteArray premierLeague(const QByteArray& game, const QByteArray& text) {
    return withBytes(game, FilePos(kPremierLeague), text.leftJustified(16, ' '));
}

// 25000 is 0x61A8 and is stored low byte first, hence the bytes A8 61. The game is taken by value
// and passed along through the loop, so the caller's copy keeps its old limit.
QByteArray wage25K(QByteArray game) {
    for (qint64 position : kWagePositions) {
        game = withBytes(game, FilePos(position), "\xA8\x61");
    }
    return game;
}

// A removed injury is a zero byte where the slot's letter stood. The length is given explicitly,
// because a zero byte in a plain C string would end it and nothing would be written.
QByteArray slot3Removed(const QByteArray& game) {
    return withBytes(game, FilePos(kSlot3), QByteArray(1, '\0'));
}

// Makes the mod or, on an error, prints the reason and returns an empty one. The calling test then
// goes on and stops at its own check of the entries or of the resulting file, with the warning
// above it in the log.
Mod madeFrom(const QByteArray& original, const QByteArray& changed, const QString& name) {
    const Result<Mod, ModError> made = modOfPair(original, changed, {name, {}, {}});
    if (!made.ok()) {
        qWarning("%s", qPrintable(made.error().lines().join('\n')));
        return {};
    }
    return made.value();
}

// One status for each outcome, in the plan's order, so that a test can compare the whole list at
// once and also notices an outcome too many.
QList<EntryStatus> statuses(const Plan& plan) {
    QList<EntryStatus> found;
    for (const EntryOutcome& outcome : plan.outcomes) {
        found.append(outcome.status);
    }
    return found;
}

// Bytes at offset set to bytes, from what the original holds there.
ModEntry rawEntry(const QByteArray& original, qint64 offset, const QByteArray& bytes) {
    ModEntry entry;
    entry.kind = EntryKind::Raw;
    entry.key = offsetName(offset);
    entry.offset = offset;
    // Taking the old bytes from the original keeps the entry free of conflict with that file, so
    // what a plan reports about it comes from the other mods. The number of bytes read follows the
    // new bytes, as both sides of a raw entry need the same length.
    entry.oldBytes = original.mid(offset, bytes.size());
    entry.newBytes = bytes;
    return entry;
}

// Takes the old text before the new one, while fieldEntry wants the new value first, so the two
// are swapped in the call. The key must be in the catalogue, because the result of modField is
// used without a check.
ModEntry textEntry(const QString& key, const QString& from, const QString& to) {
    return fieldEntry(*modField(key), to, from);
}

// The new state comes first here: the entry takes the injury in slot 3 from injured to removed,
// the same change that slot3Removed makes in the bytes.
ModEntry slot3Entry() {
    return fieldEntry(*modField("injuries.Command6"), "removed", "injured");
}

// Brings the limit from 50k, which the fixture holds, to 25k. The written game is the one that
// wage25K builds.
ModEntry wage25KEntry() {
    return fieldEntry(*modField("wageLimit"), "25k", "50k");
}

// Mods named A, B, C... in order, each of the entries given.
QList<SourcedMod> modsOf(const QList<QList<ModEntry>>& entries) {
    QList<SourcedMod> mods;
    for (const QList<ModEntry>& each : entries) {
        Mod mod;
        mod.entries = each;
        // The name comes from the number of mods already in the list, so the first is A, at size
        // 0, and the second B. The sum is wider than a char16_t and has to be cast back before
        // QChar takes it.
        mods.append({QString(QChar(char16_t(u'A' + mods.size()))), mod});
    }
    return mods;
}

// Each clash as "A0 B1 key": the first mod and its entry, the later mod and its entry, the key.
QStringList clashNames(const Plan& plan, const QList<SourcedMod>& mods) {
    // A clash holds indexes, not names, so mods must be the very list the plan was made from, in
    // the same order. The entry number counts within its own mod: "B1" is the second entry of the
    // second mod.
    QStringList names;
    for (const Clash& clash : plan.clashes) {
        names.append(QStringLiteral("%1%2 %3%4 %5")
                         .arg(mods.at(clash.firstMod).source)
                         .arg(clash.firstEntry)
                         .arg(mods.at(clash.secondMod).source)
                         .arg(clash.secondEntry)
                         .arg(clash.field));
    }
    return names;
}

}  // namespace

// Makes the list a metatype, so that addColumn and QFETCH can carry it in a row of test data. The
// macro must stand outside any namespace, which is why it comes after the unnamed one and spells
// out Mods.
Q_DECLARE_METATYPE(QList<Mods::SourcedMod>)

class TestMods : public QObject {
    Q_OBJECT
private slots:
    void twoModsMadeApartApplyTogether() {
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray leagues = premierLeague(original, "Allsvenskan");
        const QByteArray players = wage25K(slot3Removed(original));
        const QList<SourcedMod> mods = {{"Swedish league", madeFrom(original, leagues, "")},
                                        {"Healthy squad", madeFrom(original, players, "")}};
        QCOMPARE(mods.at(0).mod.entries.size(), 1);
        // The five wage positions and the one injury byte make two entries, not six: all the
        // places of one field are gathered under that field.
        QCOMPARE(mods.at(1).mod.entries.size(), 2);

        const Plan plan = planMods(original, mods, false);
        QVERIFY(!plan.refused());
        COMPARE_FILE(plan.changed, wage25K(slot3Removed(leagues)));
        // changeSources runs beside the plan's changes and gives the index of the mod behind each:
        // the league name comes from mod 0, the two squad changes from mod 1.
        QCOMPARE(plan.changeSources, QList<qsizetype>({0, 1, 1}));
        const QString text = planText(plan, mods);
        // The text of a change shows the field at its full 16 bytes, so the five spaces after
        // "Allsvenskan" belong to what is looked for.
        QVERIFY2(text.contains("'Allsvenskan     ' [from Swedish league]"), qPrintable(text));
        QVERIFY2(text.contains("Wage limit: 50K to 25K [from Healthy squad]"), qPrintable(text));
    }

    void twoModsSettingOneFieldClash() {
        const QByteArray original = GameFixture::edition16Bytes();
        const QList<SourcedMod> mods = {
            {"Swedish league", madeFrom(original, premierLeague(original, "Allsvenskan"), "")},
            {"Danish league", madeFrom(original, premierLeague(original, "Superliga"), "")}};

        // Both mods expect "Premier League" and bring different names. Without force the plan is
        // refused as a whole: its file equals the input and its list of changes is empty, so a
        // refused plan cannot leave a half-changed game.
        const Plan refused = planMods(original, mods, false);
        QVERIFY(refused.refused());
        QCOMPARE(refused.clashes.size(), 1);
        QCOMPARE(refused.clashes.first().firstMod, 0);
        QCOMPARE(refused.clashes.first().secondMod, 1);
        QCOMPARE(refused.clashes.first().field, "english.Text5");
        COMPARE_FILE(refused.changed, original);
        QVERIFY(refused.changes.isEmpty());
        const QString text = planText(refused, mods);
        QVERIFY2(text.contains("\"Swedish league\"") && text.contains("\"Danish league\"") &&
                     text.contains("english.Text5"),
                 qPrintable(text));

        // With force the later mod in the list wins. Its source is the only one listed, because
        // the plan tells what the finished file holds against the original and nothing of the
        // first mod's text is left in it.
        const Plan forced = planMods(original, mods, true);
        QVERIFY(!forced.refused());
        COMPARE_FILE(forced.changed, premierLeague(original, "Superliga"));
        QCOMPARE(forced.changeSources, QList<qsizetype>({1}));
    }

    // A mod keeps to its own fields: it goes onto a copy that carries another mod, and stops
    // where a field it changes holds neither its old nor its new value.
    void aModOnACopyThatCarriesOthers() {
        const QByteArray original = GameFixture::edition16Bytes();
        const Mod swedish = madeFrom(original, premierLeague(original, "Allsvenskan"), "");
        const QList<SourcedMod> mods = {{"Swedish league", swedish}};

        // This copy already has a lower wage limit and a removed injury. The mod looks only at
        // english.Text5, which still holds its old value, so the other differences neither stop it
        // nor get lost.
        const QByteArray carrying = wage25K(slot3Removed(original));
        COMPARE_FILE(planMods(carrying, mods, false).changed,
                     premierLeague(carrying, "Allsvenskan"));

        const QByteArray third = premierLeague(carrying, "Eredivisie");
        const Plan refused = planMods(third, mods, false);
        QVERIFY(refused.refused());
        QCOMPARE(statuses(refused), QList<EntryStatus>({EntryStatus::Conflict}));
        QCOMPARE(refused.outcomes.first().fileValue, "Eredivisie");
        COMPARE_FILE(refused.changed, third);
        const QString text = planText(refused, mods);
        QVERIFY2(text.contains("Conflict: english.Text5 (Premier league): the mod \"Swedish "
                               "league\" expects \"Premier League\" and brings \"Allsvenskan\"; "
                               "the file holds \"Eredivisie\"."),
                 qPrintable(text));

        const Plan forced = planMods(third, mods, true);
        // Forcing does not change the verdict: the entry is still reported as a conflict, but it
        // is written all the same, and the rest of the copy stays as it was.
        QCOMPARE(statuses(forced), QList<EntryStatus>({EntryStatus::Conflict}));
        COMPARE_FILE(forced.changed, premierLeague(carrying, "Allsvenskan"));
    }

    // A made mod gives texts without the spaces the screens wrote after them, so it finds its
    // old and new texts in a copy whatever pads them: zero bytes or the screens' spaces.
    void aMadeModNamesTextsHoweverTheyArePadded() {
        const QByteArray original = GameFixture::edition16Bytes();
        const Mod swedish = madeFrom(original, premierLeague(original, "Allsvenskan"), "");
        QCOMPARE(swedish.entries.size(), 1);
        QCOMPARE(swedish.entries.first().newValue, "Allsvenskan");
        QCOMPARE(swedish.entries.first().oldValue, "Premier League");

        // Five zero bytes follow the 11 letters, so the field differs from what a screen writes
        // and yet holds the mod's new text. The entry must count as already there, and the zero
        // bytes must stay instead of becoming spaces.
        const QByteArray zeroPadded =
            withBytes(original, FilePos(kPremierLeague), QByteArray("Allsvenskan\0\0\0\0\0", 16));
        const Plan there = planMods(zeroPadded, {{"Swedish league", swedish}}, false);
        QCOMPARE(statuses(there), QList<EntryStatus>({EntryStatus::AlreadyThere}));
        COMPARE_FILE(there.changed, zeroPadded);

        // The same for the old text: here "Premier League" ends in two spaces where the fixture
        // has two zero bytes. The mod must still recognise the value it expects and replace it.
        const QByteArray spacePadded = premierLeague(original, "Premier League");
        COMPARE_FILE(planMods(spacePadded, {{"Swedish league", swedish}}, false).changed,
                     premierLeague(original, "Allsvenskan"));
    }

    // A field whose text stays and whose padding alone changed (a screen's Save pads every
    // field of its screen with spaces) is left out of the mod with Padding::Leave and named;
    // the mod then gives the changed copy but for those fields. Include carries it as raw bytes.
    void paddingOnlyFieldsAreLeftOutAndNamed() {
        const QByteArray original = GameFixture::edition16Bytes();
        // The only change of text in this test. Everything written after it repeats the text the
        // field already has, with spaces behind it.
        const QByteArray fanClub = withBytes(original, FilePos(0x140855), "Supporters ");
        QByteArray changed = premierLeague(fanClub, "Premier League");
        // These are the two copies of english.Text4, 17 bytes each: nine letters and eight spaces.
        // Both are written, as a screen would do it.
        for (qint64 position : {0x140721, 0x14A85D}) {
            changed = withBytes(changed, FilePos(position), "Transfers        ");
        }

        const Result<PairMod, ModError> left =
            modOfPair(original, changed, {"Fans", {}, {}}, Padding::Leave);
        QVERIFY(left.ok());
        QCOMPARE(left.value().mod.entries.size(), 1);
        QCOMPARE(left.value().mod.entries.first().key, "fanclub.Text1");
        QStringList leftOut;
        for (const CatalogueField* field : left.value().leftOut) {
            leftOut.append(field->key());
        }
        QCOMPARE(leftOut, QStringList({"english.Text4", "english.Text5"}));
        // Applying the mod gives fanClub, not changed: the two fields named in leftOut keep the
        // zero bytes of the original.
        COMPARE_FILE(planMods(original, {{"Fans", left.value().mod}}, false).changed, fanClub);

        const Result<PairMod, ModError> kept =
            modOfPair(original, changed, {"Fans", {}, {}}, Padding::Include);
        QVERIFY(kept.ok());
        QVERIFY(kept.value().leftOut.isEmpty());
        // One entry for the fan club's text, one raw entry for the padding of english.Text5 and
        // two for english.Text4, whose copies lie apart in the file.
        QCOMPARE(kept.value().mod.entries.size(), 4);
        COMPARE_FILE(planMods(original, {{"Fans", kept.value().mod}}, false).changed, changed);
    }

    // What a made mod carries of a text whose padding differs, with Padding::Leave. The spaces a
    // text ends in before its zero byte are padding, so a screen's unedited save of it is left
    // out. A renamed text that the changed copy pads with zero bytes is raw bytes between two
    // copies, which the mod gives byte for byte; from a patch made elsewhere (AsText) it is named
    // as its text, which applying pads with the screens' spaces, unless only one copy of a field
    // of two changed, which no writing of a text gives.
    void paddingOfAMadeMod_data() {
        QTest::addColumn<QList<qint64>>("positions");
        QTest::addColumn<QByteArray>("before");  // at each position of the original; empty: as is
        QTest::addColumn<QByteArray>("after");   // at each position of the changed copy
        QTest::addColumn<int>("other");
        QTest::addColumn<QStringList>("keys");  // field entries first, then raw ones
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<QByteArray>("gives");  // at each position, the mod applied to the original
        // Every row also removes the injury in slot 3, so its key is in every list of expected
        // keys, even where the text in question is left out.
        const QStringList slot3 = {"injuries.Command6"};
        const QList<qint64> premier = {kPremierLeague};
        const QList<qint64> transfers = {0x140721, 0x14A85D};
        // The column holds plain ints; the test turns them back into OtherPadding when it calls
        // modOfPair.
        const int exact = int(OtherPadding::Exact);
        const int asText = int(OtherPadding::AsText);
        // The lengths are given because the zero bytes are part of the field: 6 bytes of text, its
        // space included, and 10 zeros make 16. A QByteArray built from the bare string would end
        // at the first zero.
        const QByteArray fld02("Fld02 \0\0\0\0\0\0\0\0\0\0", 16);
        const QByteArray allsvenskan("Allsvenskan\0\0\0\0\0", 16);
        const QByteArray players("Players\0\0\0\0\0\0\0\0\0\0", 17);
        QTest::newRow("a text ending in a space, saved unedited by its screen")
            << premier << fld02 << QByteArray("Fld02           ") << exact << slot3
            << QStringList{"english.Text5"} << fld02;
        QTest::newRow("the same from a patch")
            << premier << fld02 << QByteArray("Fld02           ") << asText << slot3
            << QStringList{"english.Text5"} << fld02;
        // The raw entry is named 0x1401B4 although the text was written at 0x1401B5: the positions
        // given to FilePos count from 1, the offsets in a mod from 0.
        QTest::newRow("a renamed text padded with zero bytes, between two copies")
            << premier << QByteArray() << allsvenskan << exact
            << QStringList{"injuries.Command6", "0x1401B4"} << QStringList() << allsvenskan;
        QTest::newRow("a renamed text padded with zero bytes, from a patch")
            << premier << QByteArray() << allsvenskan << asText
            << QStringList{"english.Text5", "injuries.Command6"} << QStringList()
            << QByteArray("Allsvenskan     ");
        // Both copies changed alike, so the patch can be read as one new text for english.Text4.
        // Applied, it comes out with ten spaces after "Players" in both places.
        QTest::newRow("a renamed text of two copies padded with zero bytes, from a patch")
            << transfers << QByteArray() << players << asText
            << QStringList{"english.Text4", "injuries.Command6"} << QStringList()
            << QByteArray("Players          ");
        // Only the second copy changes. An entry for english.Text4 would write both copies and so
        // touch bytes the patch left alone; that is why even AsText has to keep it as raw bytes,
        // at 0x14A85C.
        QTest::newRow("one copy of a field of two renamed, from a patch")
            << QList<qint64>{0x14A85D} << QByteArray() << players << asText
            << QStringList{"injuries.Command6", "0x14A85C"} << QStringList() << players;
    }
    void paddingOfAMadeMod() {
        QFETCH(QList<qint64>, positions);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, other);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, leftOut);
        QFETCH(QByteArray, gives);
        // A real change elsewhere, so that leaving a field out never leaves the mod empty.
        QByteArray original = GameFixture::edition16Bytes();
        QByteArray changed = slot3Removed(original);
        QByteArray expected = changed;
        for (qint64 position : positions) {
            // The starting text has to go into all three files. If it went only into the original,
            // the difference would itself look like a change and would land in the mod or in the
            // list of fields left out.
            if (!before.isEmpty()) {
                original = withBytes(original, FilePos(position), before);
                changed = withBytes(changed, FilePos(position), before);
                expected = withBytes(expected, FilePos(position), before);
            }
            // From here the two files part: changed shows what the maker sees, expected what
            // applying its mod must give. They differ where padding is left out or written anew as
            // spaces.
            changed = withBytes(changed, FilePos(position), after);
            expected = withBytes(expected, FilePos(position), gives);
        }

        const Result<PairMod, ModError> made =
            modOfPair(original, changed, {"Padding", {}, {}}, Padding::Leave, OtherPadding(other));
        QVERIFY2(made.ok(), qPrintable(made.ok() ? QString() : made.error().lines().join('\n')));
        QStringList madeKeys;
        for (const ModEntry& entry : made.value().mod.entries) {
            madeKeys.append(entry.key);
        }
        QCOMPARE(madeKeys, keys);
        QStringList madeLeftOut;
        for (const CatalogueField* field : made.value().leftOut) {
            madeLeftOut.append(field->key());
        }
        QCOMPARE(madeLeftOut, leftOut);
        // The mod goes through its JSON form before it is applied, so the row also checks that the
        // file keeps what the maker decided.
        const Result<Mod, ModError> read = readMod(writeMod(made.value().mod));
        QVERIFY(read.ok());
        COMPARE_FILE(planMods(original, {{"Padding", read.value()}}, false).changed, expected);
    }

    // A mod made on a copy that already carries another expects the other's values: the two
    // stack in that order instead of clashing.
    void aModMadeOnTopOfAnotherStacksAfterIt() {
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray swedish = premierLeague(original, "Allsvenskan");
        // The second mod is made between swedish and renamed, so the old value it records is
        // "Allsvenskan". That is what the first mod leaves behind, and it lets the two follow each
        // other.
        const QByteArray renamed = premierLeague(slot3Removed(swedish), "Superettan");
        const QList<SourcedMod> mods = {{"Swedish league", madeFrom(original, swedish, "")},
                                        {"Second tier", madeFrom(swedish, renamed, "")}};
        const Plan plan = planMods(original, mods, false);
        QVERIFY(plan.clashes.isEmpty());
        COMPARE_FILE(plan.changed, renamed);
        // Both changes are credited to the second mod. The first one's "Allsvenskan" is
        // overwritten by "Superettan" and so no longer shows as a change of the finished file.
        QCOMPARE(plan.changeSources, QList<qsizetype>({1, 1}));
    }

    // Two mods clash where each alone leaves different bytes at one place: however their
    // ranges meet, whichever kinds of entry they are, and for every pair of mods of a list.
    // Each pair of entries is kept (so that all of them can be left out), told once for each
    // pair of mods and field.
    void clashesAreFoundWhereverModsMeet_data() {
        QTest::addColumn<QList<SourcedMod>>("mods");
        QTest::addColumn<QStringList>("clashes");
        QTest::addColumn<int>("lines");  // clash lines told
        const QByteArray original = GameFixture::edition16Bytes();
        const ModEntry allsvenskan = textEntry("english.Text5", "Premier League", "Allsvenskan");
        const ModEntry superliga = textEntry("english.Text5", "Premier League", "Superliga");
        // The first range covers 0x10 to 0x13 and the second 0x12 to 0x15. They share 0x12 and
        // 0x13, where one wants A and the other B. For raw entries the clash is named after the
        // later entry, here 0x12.
        QTest::newRow("ranges overlapping by two bytes")
            << modsOf({{rawEntry(original, kOutside, "AAAA")},
                       {rawEntry(original, kOutside + 2, "BBBB")}})
            << QStringList{"A0 B0 0x12"} << 1;
        // The ranges share the same two bytes as in the row above, but both mods want AA there.
        // Different bytes at one place make a clash, not the overlap as such.
        QTest::newRow("ranges overlapping with the same bytes")
            << modsOf({{rawEntry(original, kOutside, "AAAA")},
                       {rawEntry(original, kOutside + 2, "AACC")}})
            << QStringList() << 0;
        // The first range ends before 0x12 and the second begins there, so they have no byte in
        // common. Counting the end as part of a range would report a clash here.
        QTest::newRow("ranges side by side") << modsOf({{rawEntry(original, kOutside, "AA")},
                                                        {rawEntry(original, kOutside + 2, "BB")}})
                                             << QStringList() << 0;
        QTest::newRow("a later range inside an earlier one")
            << modsOf({{rawEntry(original, kOutside, "AAAAAA")},
                       {rawEntry(original, kOutside + 2, "B")}})
            << QStringList{"A0 B0 0x12"} << 1;
        // Offset 0x1401B7 is the fourth byte of the field, so "xx" would replace the "sv" of
        // "Allsvenskan". A raw entry and a field entry are compared by the bytes they write, not
        // by their names.
        QTest::newRow("raw bytes over a field's text")
            << modsOf({{allsvenskan}, {rawEntry(original, kPremierLeague + 2, "xx")}})
            << QStringList{"A0 B0 0x1401B7"} << 1;
        // The second mod's six bytes, 0x10 to 0x15, cover both raw entries of the first. That
        // makes two clashes, one for each pair of entries, but one line, since mods and key are
        // the same. Entry 0 of the first mod lies elsewhere and has to stay out of it.
        QTest::newRow("one entry over two of the earlier mod")
            << modsOf({{slot3Entry(), rawEntry(original, kOutside, "AA"),
                        rawEntry(original, kOutside + 4, "AA")},
                       {rawEntry(original, kOutside, "BBBBBB")}})
            << QStringList{"A1 B0 0x10", "A2 B0 0x10"} << 1;
        // The first two mods set the same name and get along; the third differs from each of them.
        // Comparing neighbours in the list alone would find B with C and overlook A with C.
        QTest::newRow("three mods, two of them alike")
            << modsOf({{allsvenskan}, {slot3Entry(), allsvenskan}, {superliga}})
            << QStringList{"A0 C0 english.Text5", "B1 C0 english.Text5"} << 2;
        QTest::newRow("three mods of different fields")
            << modsOf({{allsvenskan}, {slot3Entry()}, {wage25KEntry()}}) << QStringList() << 0;
    }
    void clashesAreFoundWhereverModsMeet() {
        QFETCH(QList<SourcedMod>, mods);
        QFETCH(QStringList, clashes);
        QFETCH(int, lines);
        const Plan plan = planMods(GameFixture::edition16Bytes(), mods, false);
        QCOMPARE(clashNames(plan, mods), clashes);
        // conflictLines also tells of entries that do not match the file, and a later mod often
        // meets the value an earlier one has just written. The filter keeps the lines on clashes
        // alone.
        const QStringList told = conflictLines(plan, mods).filter(QRegularExpression("^Clash: "));
        QCOMPARE(told.size(), lines);
    }

    // Past its conflicts, a list of mods writes every entry but those in conflict with the
    // file and both entries of each clash; an entry that expects what a left one brings is
    // left too. A check tells the conflicts and clashes as they stand in the list as given,
    // beside the changes written past them.
    void pastConflictsEverythingElseIsWritten_data() {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QList<SourcedMod>>("mods");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QStringList>("left");  // "A0": the mod and the entry's index
        QTest::addColumn<QStringList>("told");
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray eredivisie = premierLeague(original, "Eredivisie");
        const ModEntry allsvenskan = textEntry("english.Text5", "Premier League", "Allsvenskan");
        // The file holds a third name, so entry A0 is left out. Its neighbour in the same mod, the
        // injury, is written all the same: entries are left out one by one, not mod by mod.
        QTest::newRow("a mod with one entry in conflict")
            << eredivisie << modsOf({{allsvenskan, slot3Entry()}}) << slot3Removed(eredivisie)
            << QStringList{"A0"}
            << QStringList{
                   "Conflict: english.Text5 (Premier league): the mod \"A\" expects "
                   "\"Premier League\" and brings \"Allsvenskan\"; the file holds "
                   "\"Eredivisie\"."};
        // Neither name is written, so english.Text5 keeps "Premier League", while the injury of A
        // and the wage limit of B both go through. B is told of twice: once against the value A
        // brings, once as a clash.
        QTest::newRow("two mods clashing on one field, each with another")
            << original
            << modsOf({{allsvenskan, slot3Entry()},
                       {textEntry("english.Text5", "Premier League", "Superliga"), wage25KEntry()}})
            << wage25K(slot3Removed(original)) << QStringList{"A0", "B0"}
            << QStringList{
                   "Conflict: english.Text5 (Premier league): the mod \"B\" expects \"Premier "
                   "League\" and brings \"Superliga\"; the file as \"A\" leaves it holds "
                   "\"Allsvenskan\".",
                   "Clash: the mods \"A\" and \"B\" both set english.Text5, to different "
                   "values."};
        // A0 and C0 clash and are both left out. B0 expects the "Allsvenskan" that A0 would have
        // brought, so it has nothing to stand on and is left as well; its line names "Premier
        // League", which the field holds without A0. Only the injury of A remains to be written.
        QTest::newRow("a mod made on top of one left")
            << original
            << modsOf({{allsvenskan, slot3Entry()},
                       {textEntry("english.Text5", "Allsvenskan", "Superettan")},
                       {textEntry("english.Text5", "Premier League", "Eliteserien")}})
            << slot3Removed(original) << QStringList{"A0", "B0", "C0"}
            << QStringList{
                   "Conflict: english.Text5 (Premier league): the mod \"B\" expects "
                   "\"Allsvenskan\" and brings \"Superettan\"; the file holds \"Premier "
                   "League\".",
                   "Conflict: english.Text5 (Premier league): the mod \"C\" expects \"Premier "
                   "League\" and brings \"Eliteserien\"; the file as \"B\" leaves it holds "
                   "\"Superettan\".",
                   "Clash: the mods \"A\" and \"C\" both set english.Text5, to different "
                   "values."};
    }
    void pastConflictsEverythingElseIsWritten() {
        QFETCH(QByteArray, game);
        QFETCH(QList<SourcedMod>, mods);
        QFETCH(QByteArray, written);
        QFETCH(QStringList, left);
        QFETCH(QStringList, told);
        // The result has three parts: kept is the plan to write, left names the entries taken out
        // of it, and told is the refused plan that explains why.
        const PlanPastConflicts planned = planPastConflicts(game, mods);
        QVERIFY(!planned.kept.refused());
        COMPARE_FILE(planned.kept.changed, written);
        QStringList leftNames;
        for (const LeftOut& each : planned.left) {
            leftNames.append(mods.at(each.mod).source + QString::number(each.entry));
        }
        QCOMPARE(leftNames, left);
        // The plan for telling must not carry any change in its file, even though its lines name
        // the changes that kept would write.
        QVERIFY(planned.told.refused());
        COMPARE_FILE(planned.told.changed, game);
        QCOMPARE(conflictLines(planned.told, mods), told);
        const QStringList lines = planLines(planned.told, mods);
        // Each change that is written has to appear among the lines of the refused plan, so that a
        // check shows both what stands in the way and what goes through. The lines are searched
        // for the start of the text only, since the name of the mod follows it.
        for (const Change& change : planned.kept.changes) {
            QVERIFY2(std::ranges::any_of(lines,
                                         [&](const QString& line) {
                                             return line.startsWith(change.text + " [from ");
                                         }),
                     qPrintable(lines.join('\n')));
        }
    }

    void bytesOutsideEveryFieldTravelRaw() {
        const QByteArray original = GameFixture::edition16Bytes();
        // Position kOutside + 1 is offset kOutside, as positions count from 1. The entry found
        // below must therefore start at 0x10 exactly.
        const QByteArray changed = withBytes(original, FilePos(kOutside + 1), "\x01\x02\x03");
        const Mod mod = madeFrom(original, changed, "");
        QCOMPARE(mod.entries.size(), 1);
        QCOMPARE(mod.entries.first().kind, EntryKind::Raw);
        QCOMPARE(mod.entries.first().offset, kOutside);
        QCOMPARE(mod.entries.first().newBytes, QByteArray("\x01\x02\x03"));

        const QList<SourcedMod> mods = {{"Raw", mod}};
        COMPARE_FILE(planMods(original, mods, false).changed, changed);
        // Changes just the middle one of the three bytes, at offset 0x11. The other two still
        // match, but a raw entry is taken or refused as a whole, so nothing of it may be written.
        const QByteArray moved = withBytes(original, FilePos(kOutside + 2), "\x7F");
        const Plan plan = planMods(moved, mods, false);
        QCOMPARE(statuses(plan), QList<EntryStatus>({EntryStatus::Conflict}));
        COMPARE_FILE(plan.changed, moved);
        const QString text = planText(plan, mods);
        QVERIFY2(text.contains("Conflict: the bytes at offset 0x10: the mod \"Raw\" expects "
                               "\"" +
                               original.mid(kOutside, 3).toHex() +
                               "\" and brings \"010203\"; the file holds \"" +
                               moved.mid(kOutside, 3).toHex() + "\"."),
                 qPrintable(text));
    }

    // Bytes that no writing of a field's value gives (the mirror of a text left alone, zero
    // padding, runs a few equal bytes apart) still make an exact mod, and it reads back.
    void whatNoScreenWritesStaysExact_data() {
        QTest::addColumn<QByteArray>("changed");
        const QByteArray original = GameFixture::edition16Bytes();
        // Six bytes replace the start of "Premier League", so "r League" still stands behind the
        // zeros. A field entry for "XYZ" would fill the field with spaces and wipe that out.
        QTest::newRow("text padded with zero bytes")
            << withBytes(original, FilePos(kPremierLeague), QByteArray("XYZ\0\0\0", 6));
        // The other copy, at 0x140721, keeps its old text. An entry for the field would change it
        // too.
        QTest::newRow("one copy of a field of two")
            << withBytes(original, FilePos(0x14A85D), "Players          ");
        // Writes the third of the five positions alone. Naming the field wageLimit would lower the
        // limit at the other four as well.
        QTest::newRow("wage limit at one place of five")
            << withBytes(original, FilePos(kWagePositions[2]), "\xA8\x61");
        // Positions 0x20 and 0x28 are offsets 0x1F and 0x27, with seven unchanged bytes between
        // them. Whether the maker joins the runs or keeps them apart, those seven must come out as
        // they were.
        QTest::newRow("two runs outside fields, seven bytes apart")
            << withBytes(withBytes(original, FilePos(0x20), "\x01"), FilePos(0x28), "\x02");
        // The run starts two bytes before the field and goes on into it, turning "Premier" into
        // "Swedish". It has to be split at the field's first byte, since a raw entry that reaches
        // into a field without naming it is refused when the mod is read.
        QTest::newRow("a run up to a field's first byte")
            << withBytes(original, FilePos(kPremierLeague - 2), "\x01\x01Swedish");
    }
    void whatNoScreenWritesStaysExact() {
        QFETCH(QByteArray, changed);
        const QByteArray original = GameFixture::edition16Bytes();
        const Mod mod = madeFrom(original, changed, "");
        // An empty mod is also what madeFrom returns when it fails, so this stops the test there,
        // not later at a file that differs.
        QVERIFY(!mod.entries.isEmpty());
        const Result<Mod, ModError> read = readMod(writeMod(mod));
        QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().lines().join('\n')));
        COMPARE_FILE(planMods(original, {{"Exact", read.value()}}, false).changed, changed);
    }

    void modsOfPairsRefuseFilesOfDifferentLengths() {
        const QByteArray original = GameFixture::edition16Bytes();
        const Result<Mod, ModError> made = modOfPair(original, original.chopped(1), {});
        QVERIFY(!made.ok());
        QVERIFY2(made.error().lines().join('\n').contains("length"),
                 qPrintable(made.error().lines().join('\n')));
        // Two equal files are no error: the result is a mod without entries.
        QVERIFY(modOfPair(original, original, {}).value().entries.isEmpty());
    }

    // The fixture's texts end in zero bytes, which writing their box text would pad with
    // spaces: an export brought back into its own file must leave every byte.
    void anExportChangesNothingInItsOwnFile() {
        const QByteArray original = GameFixture::edition16Bytes();
        // Goes through writeMod and readMod, so the export is tested as a user would bring it
        // back, from its file.
        const Mod exported = readMod(writeMod(modOfGame(original, {}))).value();
        const Plan plan = planMods(original, {{"Export", exported}}, false);
        QVERIFY(!plan.refused());
        COMPARE_FILE(plan.changed, original);
        // Every entry counts as already there, not as a change that happens to give the same
        // bytes. The wage limit adds its own message in that case.
        QCOMPARE(plan.count(EntryStatus::AlreadyThere), exported.entries.size());
        QCOMPARE(plan.messages, QStringList({"Wage limit is already set to 50K!"}));
    }

    void aVersionOneFileReadsAndApplies() {
        // Version 1 groups texts by screen and control and injuries by slot number, and gives no
        // old values. Slot "3" here is the field that version 2 calls injuries.Command6.
        const Result<Mod, ModError> read = readMod(R"({
  "format": "korvane-mod",
  "version": 1,
  "texts": {"english": {"Text5": {"label": "Premier league", "text": "Allsvenskan"}}},
  "injuries": {"3": {"player": "Jory Pellingham", "state": "removed"}},
  "wageLimit": "25k"
})");
        QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().lines().join('\n')));
        // Reading does not raise the number: the mod keeps the version its file gave.
        QCOMPARE(read.value().version, 1);
        const QByteArray original = GameFixture::edition16Bytes();
        COMPARE_FILE(planMods(original, {{"Old", read.value()}}, false).changed,
                     wage25K(slot3Removed(premierLeague(original, "Allsvenskan"))));
    }

    // A hand-written text shorter than its field is written with the blank's spaces after it;
    // the file then holds that text, so the mod applied again finds it already there rather
    // than in conflict with itself.
    void aHandWrittenModAppliedTwiceIsAlreadyThere() {
        const Result<Mod, ModError> read = readMod(R"({
  "format": "korvane-mod",
  "version": 2,
  "changes": [
    {"field": "english.Text5", "old": "Premier League", "new": "Allsvenskan"}
  ]
})");
        QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().lines().join('\n')));
        const QByteArray original = GameFixture::edition16Bytes();
        // The mod is applied to its own result. "once" holds the name with five spaces behind it,
        // and the mod has to find its shorter text in that.
        const QByteArray once = planMods(original, {{"Swedish", read.value()}}, false).changed;
        COMPARE_FILE(once, premierLeague(original, "Allsvenskan"));

        const Plan again = planMods(once, {{"Swedish", read.value()}}, false);
        QVERIFY(!again.refused());
        QCOMPARE(statuses(again), QList<EntryStatus>({EntryStatus::AlreadyThere}));
        COMPARE_FILE(again.changed, once);
    }

    // A raw entry is refused, and a mod made from two files carries a byte as a field, by the
    // field that owns the byte: the first in the catalogue's order where fields share bytes.
    // Checked at both edges of every field's bytes against a plain scan of the fields.
    void everyFieldByteHasItsFirstField() {
        const QList<const CatalogueField*> fields = modFields();
        // The plain scan that serves as the measure: it walks the fields in catalogue order and
        // returns the first that owns the offset. The end of a range is not part of it. It is slow
        // but has no index that could go wrong.
        const auto firstOwner = [&](qint64 offset) -> const CatalogueField* {
            for (const CatalogueField* field : fields) {
                for (const ByteRange& range : regionOf(*field)) {
                    if (offset >= range.offset && offset < range.end()) {
                        return field;
                    }
                }
            }
            return nullptr;
        };
        for (const CatalogueField* field : fields) {
            for (const ByteRange& range : regionOf(*field)) {
                // The four offsets are the byte before the range, its first, its last and the one
                // after it. The outer two may belong to a neighbouring field, so they are compared
                // with the scan and not expected to be free.
                for (qint64 offset :
                     {range.offset - 1, range.offset, range.end() - 1, range.end()}) {
                    // Compares pointers, so fieldAt must return the very objects that modFields
                    // lists, not equal copies of them.
                    QVERIFY2(fieldAt(offset) == firstOwner(offset),
                             qPrintable(QString::number(offset, 16)));
                }
            }
        }
        // A negative offset has no owner and must give null like any free byte, without reaching
        // outside the lookup's data.
        QCOMPARE(fieldAt(-1), nullptr);
        QCOMPARE(fieldAt(kOutside), nullptr);
    }

    void aWrittenModReadsBackTheSame() {
        Mod mod;
        // Braces, brackets and quoted keys inside a string are text, not a repeated key.
        mod.info = {"Swedish \"league\"", "A. Maker {\"new\": 1, \"new\": [2]}",
                    "Line one\nline two, \u00e9t\u00e9 \\"};
        const QByteArray original = GameFixture::edition16Bytes();
        QByteArray changed = premierLeague(wage25K(slot3Removed(original)), "Allsvenskan");
        changed = withBytes(changed, FilePos(kOutside + 1), "\xFF\x00\x01");
        mod.entries = madeFrom(original, changed, "").entries;
        // An entry from an export joins those from the pair. Its field must not be among them
        // already, because readMod refuses a field that is given twice.
        mod.entries += modOfGame(original, {}).entries.first();

        const QByteArray written = writeMod(mod);
        const Result<Mod, ModError> read = readMod(written);
        QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().lines().join('\n')));
        QCOMPARE(read.value().info.name, mod.info.name);
        QCOMPARE(read.value().info.author, mod.info.author);
        QCOMPARE(read.value().info.description, mod.info.description);
        QCOMPARE(read.value().entries.size(), mod.entries.size());
        // The entries are compared index by index, so their order has to survive the file as well;
        // clashes and error places refer to entries by that index.
        for (qsizetype index = 0; index < mod.entries.size(); ++index) {
            const ModEntry& was = mod.entries.at(index);
            const ModEntry& is = read.value().entries.at(index);
            QCOMPARE(is.kind, was.kind);
            QCOMPARE(is.field, was.field);
            QCOMPARE(is.key, was.key);
            QCOMPARE(is.newValue, was.newValue);
            QCOMPARE(is.oldValue, was.oldValue);
            QCOMPARE(is.offset, was.offset);
            QCOMPARE(is.oldBytes, was.oldBytes);
            QCOMPARE(is.newBytes, was.newBytes);
        }
        // Writing what was read gives the same bytes again, so reading and saving a mod leaves its
        // file unchanged.
        QCOMPARE(writeMod(read.value()), written);
        // The number of line breaks grows by one with each entry, beside nine fixed ones. The line
        // break within the description adds none, as JSON writes it as an escape.
        QCOMPARE(written.count('\n'), 6 + mod.entries.size() + 3);
    }

    void badFilesNameWhereAndWhy_data() {
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QString>("problem");
        // The text in changes is pasted after the key "changes" in an otherwise good file. It
        // usually is an array, but it can close that array and go on with more top-level keys, as
        // the first row does.
        const auto row = [](const char* name, const QByteArray& changes, const char* problem) {
            QTest::newRow(name) << changes << QString::fromUtf8(problem);
        };
        row("a key twice at the top level", R"([], "name": "a", "name": "b")",
            R"(name: the key "name" is given twice)");
        // Places count from 0, so the second change is changes[1]. A JSON parser commonly keeps
        // one of two equal keys without a word, which would quietly drop half of what the author
        // wrote.
        row("a key twice in a change",
            R"([{"field": "english.Text5", "new": "A"}, {"field": "english.Text7", "new": "B", "new": "C"}])",
            R"(changes[1].new: the key "new" is given twice)");
        row("a key twice, once escaped",
            R"([{"field": "english.Text5", "new": "A", "n\u0065w": "B"}])",
            R"(changes[0].new: the key "new" is given twice)");
        // The first element holds a number and an inner array. Their elements must not move the
        // count of the outer array, so the change after them is still number 1.
        row("a key twice after a nested array",
            R"([[1, [2]], {"field": "english.Text5", "new": "A", "new": "B"}])",
            R"(changes[1].new: the key "new" is given twice)");
        // A key may contain %1, which QString::arg takes for a place to fill in. The place has to
        // be put together so that such a key comes out as it was written.
        row("a key twice under a key holding a place marker",
            R"([{"field": "english.Text5", "new": "A", "x%1": [{"a": 1, "a": 2}]}])",
            R"(changes[0].x%1[0].a: the key "a" is given twice)");
        // The wrapper puts 51 characters before the changes, and the quote that closes the label
        // is the 45th character of them, so the parser stops at column 96. There the second half
        // of the pair had to begin.
        row("half a UTF-16 pair, where keys can no longer be checked",
            R"([{"field": "english.Text5", "label": "\ud800", "new": "A", "new": "B"}])",
            "not valid JSON at character 96: parse error at line 1, column 96: syntax error "
            "while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
            "U+DC00..U+DFFF");
        row("one field twice",
            R"([{"field": "english.Text5", "new": "A"}, {"field": "english.Text5", "new": "B"}])",
            "changes[1].field: english.Text5 is given twice (changes[0] too)");
        // The two names differ, so comparing keys is not enough: the check has to go by the bytes
        // that each field covers.
        row("fields sharing bytes, set apart",
            R"([{"field": "english.Text4", "new": "A"}, {"field": "scottish.Text5", "new": "B"}])",
            "changes[0] (english.Text4) and changes[1] (scottish.Text5) set the same bytes");
        row("an unknown field", R"([{"field": "english.Text99", "new": "A"}])",
            R"(changes[0].field: unknown field "english.Text99")");
        row("an unknown key in a change", R"([{"field": "english.Text5", "new": "A", "x": 1}])",
            "changes[0].x: unknown key");
        row("a change that is not an object", R"([3])", "changes[0]: must be an object");
        row("a label that is not a string",
            R"([{"field": "english.Text5", "label": 5, "new": "A"}])",
            "changes[0].label: must be a string");
        // 22 characters for a field of 16 bytes. This row and the next check the place alone and
        // leave the wording of the reason open.
        row("a text too long", R"([{"field": "english.Text5", "new": "Allsvenskan Superettan"}])",
            "changes[0].new: ");
        row("a text the code page lacks", R"([{"field": "english.Text5", "new": "\u4e2d"}])",
            "changes[0].new: ");
        row("a bad injury state", R"([{"field": "injuries.Command6", "new": "healed"}])",
            R"(changes[0].new: "healed" is not a state)");
        row("a bad wage limit", R"([{"field": "wageLimit", "old": "75k", "new": "25k"}])",
            "changes[0].old: must be \"25k\"");
        // 0x1401B6 is the third byte of english.Text5. Bytes that belong to a field may be given
        // raw only when the entry also names that field.
        row("raw bytes inside a field", R"([{"offset": "0x1401B6", "old": "72", "new": "41"}])",
            "changes[0].offset: the byte at 0x1401B6 belongs to the field english.Text5");
        // This entry does name its field, and 0x1401C3 is the field's last byte; the second byte
        // it brings is already beyond it. The message names that byte, not the start of the entry.
        row("raw bytes past a named field",
            R"([{"field": "english.Text5", "offset": "0x1401C3", "old": "0000", "new": "4141"}])",
            "changes[0].offset: the byte at 0x1401C4 lies outside the field english.Text5");
        // readMod sees no game, so the end it measures against is a length it knows beforehand.
        // Two bytes from 0x1578A0 on no longer fit.
        row("raw bytes past the end", R"([{"offset": "0x1578A0", "old": "0000", "new": "4141"}])",
            "changes[0].offset: the bytes reach past the end");
        // An offset must be written with 0x. Without it, "16" could be read as sixteen or as 0x16,
        // so it is refused.
        row("a bad offset", R"([{"offset": "16", "old": "00", "new": "41"}])",
            R"(changes[0].offset: "16" is not an offset)");
        row("bad hex", R"([{"offset": "0x10", "old": "0g", "new": "41"}])",
            R"(changes[0].old: "0g" is not bytes)");
        row("an odd number of digits", R"([{"offset": "0x10", "old": "000", "new": "414"}])",
            R"(changes[0].old: "000" is not bytes)");
        row("old and new of different lengths",
            R"([{"offset": "0x10", "old": "00", "new": "4141"}])",
            "changes[0]: \"old\" holds 1 bytes and \"new\" 2");
        row("raw bytes without old", R"([{"offset": "0x10", "new": "41"}])",
            "changes[0].old: missing");
        row("raw entries overlapping",
            R"([{"offset": "0x10", "old": "0000", "new": "4141"}, {"offset": "0x11", "old": "00", "new": "42"}])",
            "changes[0] (0x10) and changes[1] (0x11) set the same bytes");
        // The second entry expects what the first one brings. Two mods in a list may follow each
        // other that way, but within one mod a byte can be set only once.
        row("raw bytes at one offset twice, set apart",
            R"([{"offset": "0x10", "old": "0000", "new": "4141"}, {"offset": "0x10", "old": "4141", "new": "4343"}])",
            "changes[0] (0x10) and changes[1] (0x10) set the same bytes");
        row("changes not an array", R"({})", "changes: must be an array");
    }
    void badFilesNameWhereAndWhy() {
        QFETCH(QByteArray, changes);
        QFETCH(QString, problem);
        const QByteArray json =
            R"({"format": "korvane-mod", "version": 2, "changes": )" + changes + "}";
        const Result<Mod, ModError> read = readMod(json);
        QVERIFY(!read.ok());
        const QString problems = read.error().lines().join('\n');
        // Only one of the reported lines has to contain the expected text, because a file can have
        // further problems in the same place.
        QVERIFY2(problems.contains(problem), qPrintable(problems));
    }

    // The error says what kind of failure it is and where: a tool or window can point at the
    // change at fault without reading the message.
    void eachFieldKindGoingWrongIsPlaced_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ModError::Kind>("kind");
        QTest::addColumn<QString>("place");
        const auto change = [](const QByteArray& entry) {
            return R"({"format": "korvane-mod", "version": 2, "changes": [)" + entry + "]}";
        };
        QTest::newRow("text too long")
            << change(R"({"field": "english.Text5", "new": "Allsvenskan Superettan"})")
            << ModError::Kind::NotAMod << "changes[0].new";
        // The doubled backslash puts the JSON escape \n into the file. Read back, each "Line" and
        // its break are 5 characters, 200 in all, too many for the box.
        QTest::newRow("multi-line text too long")
            << change(R"({"field": "credits.Text3", "new": ")" +
                      QByteArray("Line\\n").repeated(40) + R"("})")
            << ModError::Kind::NotAMod << "changes[0].new";
        QTest::newRow("injury state unknown")
            << change(R"({"field": "injuries.Command6", "new": "healed"})")
            << ModError::Kind::NotAMod << "changes[0].new";
        QTest::newRow("wage limit unknown")
            << change(R"({"field": "wageLimit", "old": "75k", "new": "25k"})")
            << ModError::Kind::NotAMod << "changes[0].old";
        QTest::newRow("saved-game name, which no mod changes")
            << change(R"({"field": "SaveGame.Text1", "new": "Cup run"})") << ModError::Kind::NotAMod
            << "changes[0].field";
        // A file that does not parse has no change to point at, so its place stays empty. The
        // position is then found in the message alone.
        QTest::newRow("not JSON") << QByteArray(R"({"format": )") << ModError::Kind::NotJson
                                  << QString();
    }
    void eachFieldKindGoingWrongIsPlaced() {
        QFETCH(QByteArray, json);
        QFETCH(ModError::Kind, kind);
        QFETCH(QString, place);
        const Result<Mod, ModError> read = readMod(json);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().kind, kind);
        // Exactly one problem is expected: a single wrong value must not lead to further reports
        // that hide it.
        QCOMPARE(read.error().problems.size(), 1);
        const ModProblem& problem = read.error().problems.first();
        QCOMPARE(problem.place, place);
        // The message begins with its place, so a line shown on its own still says where to look.
        QVERIFY2(problem.message.startsWith(place), qPrintable(problem.message));
    }

    void badFilesAsAWhole_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not an object") << QByteArray("[]") << "a mod is a JSON object";
        QTest::newRow("not JSON") << QByteArray("{\"format\": ")
                                  << "not valid JSON at line 1, column";
        // The column counts characters: "é" is two bytes of UTF-8, one character (the parser
        // stops just past the opening quote of "x").
        QTest::newRow("not JSON on a later line")
            << QByteArray("{\"format\": \"korvane-mod\",\n  \"name\": \"\xc3\xa9\" \"x\"}")
            << "not valid JSON at line 2, column 16";
        // Nesting far deeper than any mod: refused by the parser before anything walks it.
        QTest::newRow("nested deeper than any mod")
            << "{\"a\": " + QByteArray(100000, '[') << "not valid JSON at line 1, column";
        QTest::newRow("another format")
            << QByteArray(R"({"format": "other", "version": 2, "changes": []})")
            << "format: must be \"korvane-mod\"";
        QTest::newRow("another version")
            << QByteArray(R"({"format": "korvane-mod", "version": 3, "changes": []})")
            << "version: must be 1 or 2";
        QTest::newRow("an unknown key")
            << QByteArray(R"({"format": "korvane-mod", "version": 2, "changes": [], "x": 1})")
            << "x: unknown key";
        // A version 1 file gets places in its own terms, by screen name, not as a number in a list
        // of changes that it does not have.
        QTest::newRow("version 1 keeps its messages")
            << QByteArray(R"({"format": "korvane-mod", "version": 1, "texts": {"nowhere": {}}})")
            << "texts.nowhere: unknown screen";
    }
    void badFilesAsAWhole() {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const Result<Mod, ModError> read = readMod(json);
        QVERIFY(!read.ok());
        QVERIFY2(read.error().lines().join('\n').contains(problem),
                 qPrintable(read.error().lines().join('\n')));
    }
};

// Runs the tests without creating an application object, so nothing they use may depend on one.
// The generated .moc file follows because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestMods)
#include "tst_mods.moc"
