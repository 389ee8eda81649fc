/*
 * Runs the patch layer on real files: compare two game files, write the difference as BPS or IPS,
 * check that patch against a third copy, then apply it. Workshop supplies the three files and the
 * patch, while checkPatch and applyChecked wrap the two later steps. A Check describes the game
 * file as it was when checked, so checking must come before applying, and a file edited in between
 * is refused. The remaining tests cover refusals, looking at the error's kind and path and, where
 * files could be harmed, at their bytes afterwards.
 */
#include "patchfiles/patch_pipeline.h"
#include "patchfiles/stack_check.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

using Kind = PatchError::Kind;

// The window's reading: regular files only.
constexpr PatchFiles::InputRules kRegularFiles{PatchFiles::kLargestInput, false};

const StepCause kPatchCause = StepCause::change(QStringLiteral("patch apply"));

// An unchanged game, a changed copy and a third copy to patch, side by side.
struct Workshop {
    // Must stay the first member: members are initialised in the order they are declared, and both
    // paths below ask it for its folder.
    GameFixture unchanged{QStringLiteral("tc2e.exe")};
    QString changedPath = unchanged.folder() + QStringLiteral("/changed.exe");
    QString gamePath = unchanged.folder() + QStringLiteral("/game.exe");
    QByteArray changed;

    Workshop() {
        // Two edits far apart, 16 bytes at 0x1401B5 and one byte at 0x145389, so a patch made from
        // the pair holds two separate changes.
        changed = withBytes(unchanged.original(), FilePos(0x1401B5), "Allsvenskan     ");
        // The length is given because a "\0" literal would become an empty QByteArray and change
        // nothing.
        changed = withBytes(changed, FilePos(0x145389), QByteArray(1, '\0'));
        writeFile(changedPath, changed);
        writeFile(gamePath, unchanged.original());
    }

    // Gives an empty string when the pair cannot be compared or the patch cannot be written.
    // QVERIFY cannot be used here, as it returns without a value.
    QString patch(PatchFiles::Format format) {
        QString path =
            unchanged.folder() + (format == PatchFiles::Format::Bps ? QStringLiteral("/mod.bps")
                                                                    : QStringLiteral("/mod.ips"));
        const auto pair = PatchFiles::compare(unchanged.path(), changedPath);
        if (!pair.ok() || !PatchFiles::writePatch(path, format, pair.value()).ok()) {
            return QString();
        }
        return path;
    }
};

// The patch checked against the game file as the Patch Creator checks its list, here of one.
Outcome<PatchFiles::StackCheck> checkPatch(const QString& patch, const QString& game) {
    return PatchFiles::checkStack({patch}, game, kRegularFiles);
}

// The checked patch written as the Patch Creator writes it: the game file opened for the change,
// then replaced if it still holds what was checked.
Outcome<> applyChecked(const QString& game, const PatchFiles::Check& check) {
    // Only the cause is set; the rest of the way keeps its defaults. The details of a successful
    // change are dropped, so callers see success or the error.
    ChangeWay way;
    way.cause = kPatchCause;
    if (const Outcome<ChangeDone> applied = PatchFiles::apply(game, check, way); !applied.ok()) {
        return applied.error();
    }
    return {};
}

// A file that cannot be opened reads as empty, so comparing it with a game's bytes fails instead
// of passing unnoticed.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestPatchFiles : public QObject {
    Q_OBJECT
private slots:
    void aPatchMakesTheChangedFile_data() {
        QTest::addColumn<PatchFiles::Format>("format");
        QTest::newRow("BPS") << PatchFiles::Format::Bps;
        QTest::newRow("IPS") << PatchFiles::Format::Ips;
    }
    void aPatchMakesTheChangedFile() {
        QFETCH(PatchFiles::Format, format);
        Workshop workshop;
        const QString patch = workshop.patch(format);
        QVERIFY(!patch.isEmpty());
        const auto check = checkPatch(patch, workshop.gamePath);
        if (!check.ok()) {
            QFAIL(qPrintable(check.error().reason));
        }
        // One change for each of the Workshop's two edits, whichever format carried them.
        QCOMPARE(check.value().check.changes.size(), 2);
        QVERIFY(applyChecked(workshop.gamePath, check.value().check).ok());
        COMPARE_FILE(contents(workshop.gamePath), workshop.changed);

        // The same patch is checked again on the file it has just changed. The refusal names the
        // game file, since that is what already holds the changes.
        const auto again = checkPatch(patch, workshop.gamePath);
        QVERIFY(!again.ok());
        QCOMPARE(again.error().kind, Kind::AlreadyApplied);
        QCOMPARE(again.error().path, workshop.gamePath);
        QCOMPARE(again.error().reason,
                 QStringLiteral("This file already has the changes of this patch."));
    }

    // The window and the tool know a patch's format by its first bytes and a file's by its
    // name's ending, from one table.
    void aPatchIsKnownByItsStartAndItsName_data() { aPatchMakesTheChangedFile_data(); }
    void aPatchIsKnownByItsStartAndItsName() {
        QFETCH(PatchFiles::Format, format);
        Workshop workshop;
        const QString patch = workshop.patch(format);
        QVERIFY(!patch.isEmpty());
        const PatchFiles::PatchFormat* started = PatchFiles::formatOf(contents(patch));
        QVERIFY(started && started->id == format);
        // The upper-cased name shows that the ending is matched whatever its letter case.
        const PatchFiles::PatchFormat* named = PatchFiles::formatNamedBy(patch.toUpper());
        QVERIFY(named && named->id == format);
        // Only the last ending counts: "mod.bps.json" is no patch by name, although ".bps" stands
        // inside it.
        QVERIFY(!PatchFiles::formatNamedBy(patch + QStringLiteral(".json")));
        QVERIFY(!PatchFiles::formatOf(QByteArrayView("{\"format\"")));
    }

    // The window reads regular files only, so a pipe cannot hold it up; a game file's edition is
    // told from its length before a byte of it is read.
    void inputsTheWindowRefuses_data() {
        QTest::addColumn<QString>("input");  // in the workshop's folder, or an absolute path
        QTest::addColumn<Kind>("asPatch");
        QTest::addColumn<Kind>("asGame");
        QTest::addColumn<QString>("reason");
        // The same input fails in two ways: as a patch it cannot be read, while as a game file it
        // already fails when its length is asked for.
        QTest::newRow("folder") << QStringLiteral("folder") << Kind::Unreadable << Kind::SizeUnknown
                                << QStringLiteral("this is a folder");
        QTest::newRow("pipe") << QStringLiteral("pipe") << Kind::Unreadable << Kind::SizeUnknown
                              << QStringLiteral("this is a pipe");
        QTest::newRow("device") << QStringLiteral("/dev/zero") << Kind::Unreadable
                                << Kind::SizeUnknown << QStringLiteral("this is a device");
        // The reason is left empty because every string starts with an empty one, so this row
        // tests only the kind and the path.
        QTest::newRow("larger than any game file")
            << QStringLiteral("huge.exe") << Kind::TooLarge << Kind::WrongEdition << QString();
    }
    void inputsTheWindowRefuses() {
        QFETCH(QString, input);
        QFETCH(Kind, asPatch);
        QFETCH(Kind, asGame);
        QFETCH(QString, reason);
        Workshop workshop;
        const QString folder = workshop.unchanged.folder() + QLatin1Char('/');
        QVERIFY(QDir(folder).mkdir(QStringLiteral("folder")));
        // Nothing ever writes to this pipe, so code that opened it for a plain blocking read would
        // hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe")).constData(), 0600), 0);
        QFile huge(folder + QStringLiteral("huge.exe"));
        // Resizing gives a file one byte over the limit without writing its contents.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(PatchFiles::kLargestInput + 1));
        huge.close();
        const QString path = input.startsWith(QLatin1Char('/')) ? input : folder + input;

        const auto checked = checkPatch(path, workshop.gamePath);
        QVERIFY(!checked.ok());
        QCOMPARE(checked.error().kind, asPatch);
        QCOMPARE(checked.error().path, path);
        QVERIFY2(checked.error().reason.startsWith(reason), qPrintable(checked.error().reason));

        const auto compared = PatchFiles::compare(path, workshop.changedPath);
        QVERIFY(!compared.ok());
        QCOMPARE(compared.error().kind, asGame);
        QCOMPARE(compared.error().path, path);
        QVERIFY2(compared.error().reason.startsWith(reason), qPrintable(compared.error().reason));
    }

    void identicalOrForeignFilesMakeNoPatch() {
        Workshop workshop;
        // Two paths with equal bytes: the comparison goes by contents, and the error keeps both
        // paths in the order they were given.
        const auto same = PatchFiles::compare(workshop.unchanged.path(), workshop.gamePath);
        QVERIFY(!same.ok());
        QCOMPARE(same.error().kind, Kind::Identical);
        QCOMPARE(same.error().path, workshop.unchanged.path());
        QCOMPARE(same.error().other, workshop.gamePath);
        const QString small = workshop.unchanged.folder() + QStringLiteral("/small.exe");
        writeFile(small, "tiny");
        const auto foreign = PatchFiles::compare(small, workshop.changedPath);
        QVERIFY(!foreign.ok());
        QCOMPARE(foreign.error().kind, Kind::WrongEdition);
        QCOMPARE(foreign.error().path, small);
        // For a wrong edition the error carries the file's own length, here the four bytes of
        // "tiny".
        QCOMPARE(foreign.error().size, 4);
    }

    // Each refusal leaves the game file exactly as it was.
    void refusedPatchesWriteNothing_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("namesGame");  // else the patch
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("damaged") << "damaged" << Kind::DamagedPatch << false
                                 << "The patch file is damaged";
        QTest::newRow("another game")
            << "other" << Kind::WrongFile << true << "This is not the file the patch was made for";
        // An IPS patch holds no checksum of the file it was made for, so a game of unknown length
        // cannot be matched to it. A BPS patch does hold one.
        QTest::newRow("IPS on another edition")
            << "ips-edition" << Kind::UncheckedEdition << true << "";
        QTest::newRow("not a patch") << "text" << Kind::NotAPatch << false << "";
        QTest::newRow("a patch that lengthens the game")
            << "lengthens" << Kind::WrongLength << false
            << "The patch would make a file of 1407138 bytes";
    }
    void refusedPatchesWriteNothing() {
        QFETCH(QString, problem);
        QFETCH(Kind, kind);
        QFETCH(bool, namesGame);
        QFETCH(QString, reasonStart);
        Workshop workshop;
        // The patch is made from the untouched pair before anything is spoiled. The last two
        // problems overwrite it but keep the name mod.bps, so the check has to go by the contents.
        QString patch =
            workshop.patch(problem == QLatin1String("ips-edition") ? PatchFiles::Format::Ips
                                                                   : PatchFiles::Format::Bps);
        QByteArray game = workshop.unchanged.original();
        if (problem == QLatin1String("damaged")) {
            QByteArray bytes = contents(patch);
            // One flipped bit leaves the length as it was; the checksum a BPS patch keeps of
            // itself gives the damage away.
            bytes[10] = char(bytes[10] ^ 0x40);
            writeFile(patch, bytes);
        } else if (problem == QLatin1String("other")) {
            // The length stays that of the edition, so only the patch's checksum of its source
            // file can tell this game from the right one.
            game[100] = char(game[100] ^ 1);
        } else if (problem == QLatin1String("ips-edition")) {
            game.append('x');
        } else if (problem == QLatin1String("lengthens")) {
            QByteArray ips("PATCH");
            // One IPS record: offset 0x1578A1, which is 1407137, then length 1, then the byte "x".
            // Offsets count from 0, so the game's last byte is at 1407136 and the result would be
            // 1407138 bytes long. The 6 is needed because the literal holds a zero byte.
            ips.append("\x15\x78\xA1\x00\x01x", 6).append("EOF");  // one byte past the end
            writeFile(patch, ips);
        } else {
            writeFile(patch, "just some text");
        }
        writeFile(workshop.gamePath, game);

        const auto check = checkPatch(patch, workshop.gamePath);
        QVERIFY(!check.ok());
        QCOMPARE(check.error().kind, kind);
        QCOMPARE(check.error().path, namesGame ? workshop.gamePath : patch);
        QVERIFY2(reasonStart.isEmpty() || check.error().reason.startsWith(reasonStart),
                 qPrintable(check.error().reason));
        // Compared with the game as this row prepared it, which may already differ from the
        // original.
        COMPARE_FILE(contents(workshop.gamePath), game);
    }

    // "Save as BPS/IPS" and "Save change list" never write over a file of the pair, directly or
    // through a symlink, nor over any other game file.
    void savedFilesNeverLandOnAGameFile_data() {
        QTest::addColumn<QString>("target");  // in the workshop's folder
        QTest::addColumn<bool>("text");       // the change list, else a BPS patch
        QTest::addColumn<QString>("refusal");
        QTest::newRow("patch over the changed file")
            << QStringLiteral("changed.exe") << false << QStringLiteral("same file as");
        QTest::newRow("change list through a symlink to the unchanged file")
            << QStringLiteral("list.txt") << true << QStringLiteral("same file as");
        // This file is not one of the pair, so it is recognised as a game file by itself, and the
        // reason gives its length.
        QTest::newRow("patch over a third game file")
            << QStringLiteral("game.exe") << false << QStringLiteral("game file (1407137 bytes)");
    }
    void savedFilesNeverLandOnAGameFile() {
        QFETCH(QString, target);
        QFETCH(bool, text);
        QFETCH(QString, refusal);
        Workshop workshop;
        const QString folder = workshop.unchanged.folder() + QLatin1Char('/');
        // The link is made for every row, though only the change list is aimed at it.
        QVERIFY(QFile::link(workshop.unchanged.path(), folder + QStringLiteral("list.txt")));
        const auto pair = PatchFiles::compare(workshop.unchanged.path(), workshop.changedPath);
        QVERIFY(pair.ok());
        const PatchError saved =
            text ? PatchFiles::writeOutput(folder + target, "changes", pair.value().paths).error()
                 : PatchFiles::writePatch(folder + target, PatchFiles::Format::Bps, pair.value())
                       .error();
        QCOMPARE(saved.kind, Kind::OutputRefused);
        // The error names the path that was asked for, so for the link it is the link's own name
        // and not the file behind it.
        QCOMPARE(saved.path, folder + target);
        QVERIFY2(saved.reason.contains(refusal), qPrintable(saved.reason));
        COMPARE_FILE(workshop.unchanged.current(), workshop.unchanged.original());
        COMPARE_FILE(contents(workshop.changedPath), workshop.changed);
        COMPARE_FILE(contents(workshop.gamePath), workshop.unchanged.original());
    }

    void aGameChangedSinceTheCheckIsNotPatched() {
        Workshop workshop;
        const auto check = checkPatch(workshop.patch(PatchFiles::Format::Bps), workshop.gamePath);
        QVERIFY(check.ok());
        // Seven bytes at 0x1452F9, clear of both places the patch changes and with the length
        // kept. Looking only at the length or at the patched places would miss this edit.
        const QByteArray edited =
            withBytes(workshop.unchanged.original(), FilePos(0x1452F9), "Svensk ");
        writeFile(workshop.gamePath, edited);
        const Outcome<> applied = applyChecked(workshop.gamePath, check.value().check);
        QVERIFY(!applied.ok());
        QCOMPARE(applied.error().kind, Kind::ChangedSinceCheck);
        QCOMPARE(applied.error().path, workshop.gamePath);
        // The later edit must survive whole, with no part of the patch written over it.
        COMPARE_FILE(contents(workshop.gamePath), edited);
    }
};

QTEST_APPLESS_MAIN(TestPatchFiles)
#include "tst_patch_files.moc"
