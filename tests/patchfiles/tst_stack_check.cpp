/*
 * Checks a list of patches and mods against one game file, in the order given, without writing to
 * the game. Each item is tried on the bytes left by the items before it, and the result gathers
 * the final bytes, the changes, the lines to show and the counts of clashes and conflicts. Clashes
 * do not make the check fail: they come back in a successful result whose needsForce() asks for
 * the user's consent. A PatchError is kept for a file that cannot be used, with its place in the
 * list.
 */
#include "gamefile/edition.h"
#include "patchfiles/stack_check.h"
#include "support/game_fixture.h"
#include "support/stack_files.h"

#include <QTest>

namespace {

using Kind = PatchError::Kind;

constexpr PatchFiles::InputRules kRegularFiles{PatchFiles::kLargestInput, false};

const FilePos kPremierLeague(0x1401B5);  // english.Text5, 16 bytes
const FilePos kCompany(0x1412B1);        // credits.Text3, 18 bytes, outside every mod here

// A game file and the files of a list beside it.
struct Bench {
    // Declared before folder, whose initialiser calls it.
    GameFixture game;
    QString folder = game.folder() + u'/';

    // Writes the mod file anew at each call and returns its path. An entry holds the key, the text
    // expected in the field and the new text; dutch() expects the same old text, which is what
    // makes the two collide.
    QString swedish() {
        return writeMod(folder + "swedish.json", "Swedish league",
                        {{"english.Text5", "Premier League", "Allsvenskan"}});
    }
    QString dutch() {
        return writeMod(folder + "dutch.json", "Dutch league",
                        {{"english.Text5", "Premier League", "Eredivisie"}});
    }
    // Builds the expected bytes without the code under test: 11 letters and 5 spaces fill the
    // 16-byte field.
    QByteArray withSwedish(const QByteArray& bytes) const {
        return withBytes(bytes, kPremierLeague, "Allsvenskan     ");
    }
    static QByteArray withCompany(const QByteArray& bytes) {
        return withBytes(bytes, kCompany, "Korvane Software L");
    }
};

}  // namespace

class TestStackCheck : public QObject {
    Q_OBJECT
private slots:
    // Each file goes onto what the files above it leave: a patch made over a mod's result fits
    // after that mod, one made over the unchanged game does not, and the failure names the
    // patch as the file at fault.
    void aPatchGoesOntoWhatTheFilesAboveLeave_data() {
        QTest::addColumn<bool>("madeOverTheMod");
        QTest::newRow("made over the mod's result") << true;
        QTest::newRow("made over the unchanged game") << false;
    }
    void aPatchGoesOntoWhatTheFilesAboveLeave() {
        QFETCH(bool, madeOverTheMod);
        Bench bench;
        const QByteArray base =
            madeOverTheMod ? bench.withSwedish(bench.game.original()) : bench.game.original();
        // The patch changes the company field alone, but BPS ties it to the whole of base. That is
        // why the league name, which it never touches, decides whether it fits.
        const QString patch =
            writeBps(bench.folder + "company.bps", base, Bench::withCompany(base));
        const auto checked =
            PatchFiles::checkStack({bench.swedish(), patch}, bench.game.path(), kRegularFiles);
        if (!madeOverTheMod) {
            QVERIFY(!checked.ok());
            // Items count from zero, so 1 is the patch, second in the list. afterEarlierItems
            // tells that it was tried on bytes the mod had already changed.
            QCOMPARE(checked.error().item, 1);
            QCOMPARE(checked.error().itemPath, patch);
            QVERIFY(checked.error().afterEarlierItems);
            QCOMPARE(checked.error().kind, Kind::WrongFile);
            return;
        }
        QVERIFY(checked.ok());
        const PatchFiles::StackCheck& stack = checked.value();
        COMPARE_FILE(stack.check.original, bench.game.original());
        // In this branch base already has the Swedish text, and laying the same bytes over it
        // again changes nothing.
        COMPARE_FILE(stack.check.patched, Bench::withCompany(bench.withSwedish(base)));
        QCOMPARE(stack.check.changes.size(), 2);
        QVERIFY(!stack.needsForce());
        // With several files in the list a line ends with its source: a mod by the name written
        // inside it, a patch by its file name.
        QVERIFY2(stack.lines.first().endsWith(QStringLiteral("[from Swedish league]")),
                 qPrintable(stack.lines.join(u'\n')));
        QVERIFY2(stack.lines.contains(
                     QStringLiteral("Credits / Company who made the game: 'Chief Software Ltd' "
                                    "to 'Korvane Software L' [from company.bps]")),
                 qPrintable(stack.lines.join(u'\n')));
        COMPARE_FILE(bench.game.current(), bench.game.original());
    }

    // One patch alone reads as it always has: no source on its changes, its own verdict, and
    // a game that already has it refused as such.
    void onePatchAloneIsToldAsBefore() {
        Bench bench;
        const QByteArray changed = Bench::withCompany(bench.game.original());
        const QString patch =
            writeBps(bench.folder + "company.bps", bench.game.original(), changed);
        const auto checked = PatchFiles::checkStack({patch}, bench.game.path(), kRegularFiles);
        QVERIFY(checked.ok());
        QVERIFY(checked.value().onePatch);
        QCOMPARE(checked.value().lines,
                 QStringList{"Credits / Company who made the game: 'Chief Software Ltd' to "
                             "'Korvane Software L'"});
        QCOMPARE(PatchFiles::stackVerdict(checked.value()),
                 QStringLiteral("The patch fits this file. These are the changes it will make:"));

        // Puts the patch's own result in place of the game. The lone patch is item 0 with nothing
        // before it, so its failure is not put down to earlier items.
        writeFile(bench.game.path(), changed);
        const auto again = PatchFiles::checkStack({patch}, bench.game.path(), kRegularFiles);
        QVERIFY(!again.ok());
        QCOMPARE(again.error().kind, Kind::AlreadyApplied);
        QCOMPARE(again.error().item, 0);
        QVERIFY(!again.error().afterEarlierItems);
    }

    // Two mods of one run that set one field differently clash (and the later one finds the
    // field holding neither of its texts): the check needs the user's word, and what it would
    // write has the later mod's text.
    void modsSideBySideClash() {
        Bench bench;
        const auto checked = PatchFiles::checkStack({bench.swedish(), bench.dutch()},
                                                    bench.game.path(), kRegularFiles);
        QVERIFY(checked.ok());
        const PatchFiles::StackCheck& stack = checked.value();
        // One field is counted under both heads: two mods give it different texts, which is the
        // clash, and the Dutch mod expects \"Premier League\" but finds \"Allsvenskan\", which is
        // the conflict.
        QCOMPARE(stack.clashes, 1);
        QCOMPARE(stack.conflicts, 1);
        QVERIFY(stack.needsForce());
        // The later mod wins, with 10 letters and 6 spaces in the 16-byte field. These are the
        // bytes that would be written once the user agrees.
        COMPARE_FILE(stack.check.patched,
                     withBytes(bench.game.original(), kPremierLeague, "Eredivisie      "));
        const QString shown = stack.lines.join(u'\n');
        QVERIFY2(shown.contains(QStringLiteral("Swedish league")) &&
                     shown.contains(QStringLiteral("Dutch league")) &&
                     shown.contains(QStringLiteral("english.Text5")),
                 qPrintable(shown));
        QCOMPARE(PatchFiles::stackVerdict(stack),
                 QStringLiteral(
                     "Not everything fits: 1 conflict and 1 clash between mods (marked below). "
                     "Nothing will be written unless you choose to write over them."));
    }

    // A mod whose changes the file already shows leaves nothing to apply, whatever bytes pad
    // the text.
    void aModAlreadyThereLeavesNothingToApply() {
        Bench bench;
        // The field is filled up with five zero bytes where the mod's own text would be padded
        // with spaces. The length 16 must be given, since a C string would stop at the first zero.
        // Equal text counts as already there, so the padding is not listed as a change.
        bench.game.place(kPremierLeague, QByteArray("Allsvenskan\0\0\0\0\0", 16));
        const auto checked =
            PatchFiles::checkStack({bench.swedish()}, bench.game.path(), kRegularFiles);
        QVERIFY(checked.ok());
        QCOMPARE(checked.value().alreadyThere, 1);
        QVERIFY(checked.value().check.changes.isEmpty());
        QVERIFY2(checked.value().lines.contains(
                     "Already there: english.Text5 (Premier league) [from Swedish league]"),
                 qPrintable(checked.value().lines.join('\n')));
        QCOMPARE(PatchFiles::stackVerdict(checked.value()),
                 QStringLiteral("This file already has every change of the mod, so there is "
                                "nothing to apply."));
    }

    // Every file that cannot be used is named, with its place in the list; the game file
    // itself is item -1.
    void failuresNameTheFile_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qsizetype>("item");
        // The first file in the list is a usable mod, so a bad second file must be reported as
        // item 1 and not as the first one.
        QTest::newRow("missing file") << "missing" << Kind::Unreadable << qsizetype(1);
        QTest::newRow("neither patch nor mod") << "text" << Kind::NotAPatch << qsizetype(1);
        QTest::newRow("a mod with a key twice") << "twice" << Kind::DamagedPatch << qsizetype(1);
        QTest::newRow("missing game file") << "no game" << Kind::Unreadable << qsizetype(-1);
        QTest::newRow("a mod on the 8 MB edition")
            << "edition" << Kind::WrongEdition << qsizetype(-1);
    }
    void failuresNameTheFile() {
        QFETCH(QString, problem);
        QFETCH(Kind, kind);
        QFETCH(qsizetype, item);
        Bench bench;
        // Nothing is written under this name for the missing-file row. The two rows about the game
        // file put a good mod here instead, so that the game is the only thing at fault.
        QString faulty = bench.folder + "faulty";
        QString game = bench.game.path();
        if (problem == QLatin1String("text")) {
            writeFile(faulty, "notes about the league");
        } else if (problem == QLatin1String("twice")) {
            // Slips a second \"new\" into the one entry, which makes the mod invalid although its
            // key and first text are in order.
            writeFile(faulty, modFile("Twice", {{"english.Text5", "", "A"}})
                                  .replace("\"new\": \"A\"", "\"new\": \"A\", \"new\": \"B\""));
        } else if (problem == QLatin1String("no game")) {
            game = bench.folder + "gone.exe";
            faulty = bench.swedish();
        } else if (problem == QLatin1String("edition")) {
            // Zero bytes bring the original up to the other edition's length, so the file's start
            // is still that of the 16 MB game.
            writeFile(game,
                      bench.game.original() + QByteArray(kEdition8Length - kEdition16Length, '\0'));
            faulty = bench.swedish();
        }
        const auto checked = PatchFiles::checkStack({bench.dutch(), faulty}, game, kRegularFiles);
        QVERIFY(!checked.ok());
        const PatchError& failure = checked.error();
        QCOMPARE(failure.kind, kind);
        QCOMPARE(failure.item, item);
        QCOMPARE(failure.path, item < 0 ? game : faulty);
        // Even item 1 must not blame the mod before it: these files are unusable in themselves,
        // unlike a patch that fails on what the mod left.
        QVERIFY(!failure.afterEarlierItems);
        if (problem == QLatin1String("twice")) {
            // The problem is located by its index in the mod's list of changes, here the first and
            // only entry.
            QVERIFY2(failure.modProblems.join(u'\n').contains(QStringLiteral("changes[0]")),
                     qPrintable(failure.modProblems.join(u'\n')));
        }
    }
};

QTEST_APPLESS_MAIN(TestStackCheck)
#include "tst_stack_check.moc"
