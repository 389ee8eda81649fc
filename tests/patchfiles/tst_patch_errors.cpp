/*
 * Checks how one PatchError becomes text for two readers: failureOf gives the tool's exit status
 * and message, and patchErrorMessage gives the window's sentence. A single table pairs each error
 * with its status and both texts, compared letter for letter. Two tests run over that table, one
 * with the paths as written and one with a "%1" put into them, so a new row is covered by both. No
 * file is touched; the paths are plain text.
 */
#include "cli/cli_failure.h"
#include "patchcreator/patch_error_message.h"
#include "patchformat/patch_error.h"

#include <QTest>

using Kind = PatchError::Kind;

// One failure of the shared patch layer, told by the tool (its exit status and message) and by
// the Patch Creator (its message box), each in the words it has always used.
class TestPatchErrors : public QObject {
    Q_OBJECT
private slots:
    // Values in a PatchError stand in the order kind, path, reason, size, other file; a row stops
    // after the last one it needs. Status 2 goes with files that could not be read, measured or
    // fully written, or that changed in between; status 1 goes with refusals of what was given.
    void eachFrontEndTellsEveryKind_data() {
        QTest::addColumn<PatchError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toolMessage");
        QTest::addColumn<QString>("windowMessage");
        // Both paths start with "/games/", the part that the percent test replaces. A row with
        // another folder would pass there without testing anything.
        const QString game = QStringLiteral("/games/tc.exe");
        const QString patch = QStringLiteral("/games/mod.bps");
        // The tool puts its own words in place of the system's reason for a missing file, while
        // the window quotes that reason.
        QTest::newRow("unreadable")
            << PatchError{Kind::Unreadable, game, "No such file or directory"} << 2
            << "/games/tc.exe: the file does not exist"
            << "/games/tc.exe could not be read: No such file or directory.";
        QTest::newRow("length unknown")
            << PatchError{Kind::SizeUnknown, game, "this is a folder, not a file"} << 2
            << "/games/tc.exe: the size of the file could not be read: this is a folder, not a file"
            << "/games/tc.exe could not be read: this is a folder, not a file.";
        // Here the size is the limit that was passed, not the length of the file, so both texts
        // say "larger than" or "more than" it.
        QTest::newRow("too large")
            << PatchError{Kind::TooLarge, patch, {}, 33554432} << 1
            << "/games/mod.bps: the file is larger than the 33554432 bytes the tool reads"
            << "/games/mod.bps is larger than any game file or patch (more than 33554432 bytes).";
        // Here the size is the file's own length. The tool shows only the reason; the window
        // leaves the reason out and sets 1419421 against the expected 1407137.
        QTest::newRow("wrong edition")
            << PatchError{Kind::WrongEdition, game, "The 8MB version is not complete yet!", 1419421}
            << 1 << "/games/tc.exe: The 8MB version is not complete yet!"
            << "/games/tc.exe is not a game file of the 16 MB edition: it is 1419421 bytes long, "
               "not 1407137.";
        // One byte above 16777216, the window changes to its "larger than any" sentence for the
        // same kind, and names the limit instead of the length. The tool's message does not depend
        // on the size.
        QTest::newRow("wrong edition, larger than any game file")
            << PatchError{Kind::WrongEdition, game,
                          "Incorrect filesize. You need the patched version of tc 97/98", 16777217}
            << 1 << "/games/tc.exe: Incorrect filesize. You need the patched version of tc 97/98"
            << "/games/tc.exe is larger than any game file or patch (more than 16777216 bytes).";
        QTest::newRow("IPS on another edition")
            << PatchError{Kind::UncheckedEdition, game,
                          "Incorrect filesize. You need the patched version of tc "
                          "97/98",
                          4}
            << 1 << "/games/tc.exe: Incorrect filesize. You need the patched version of tc 97/98"
            << "/games/tc.exe is not a game file of the 16 MB edition, and this IPS patch cannot "
               "tell which file it was made for.";
        QTest::newRow("not a patch")
            << PatchError{Kind::NotAPatch, patch, {}} << 1
            << "/games/mod.bps: This is neither a BPS patch (\"BPS1\") nor an IPS patch "
               "(\"PATCH\")."
            << "/games/mod.bps is neither a BPS nor an IPS patch.";
        QTest::newRow("damaged patch")
            << PatchError{Kind::DamagedPatch, patch, "The patch file is damaged."} << 1
            << "/games/mod.bps: The patch file is damaged."
            << "The patch file is damaged.";
        // The tool adds a second line of advice, so the path appears four times in its message and
        // each place must be filled. The window shows the reason alone.
        QTest::newRow("another file")
            << PatchError{Kind::WrongFile, game, "This is not the file."} << 1
            << "/games/tc.exe: This is not the file.\n: if "
               "/games/tc.exe was changed since its original was "
               "kept, 'korvane-cli original /games/tc.exe' shows what "
               "changed and 'korvane-cli restore /games/tc.exe' puts "
               "the original back"
            << "This is not the file.";
        QTest::newRow("already applied") << PatchError{Kind::AlreadyApplied, game, "It has them."}
                                         << 1 << "/games/tc.exe: It has them."
                                         << "It has them.";
        QTest::newRow("a result of another length")
            << PatchError{Kind::WrongLength, patch, "Too long."} << 1 << "/games/mod.bps: Too long."
            << "Too long.";
        // The size is given as 0 only to reach the fifth value, the other file. The tool names
        // both files, the window neither.
        QTest::newRow("identical files")
            << PatchError{Kind::Identical, game, {}, 0, "/games/copy.exe"} << 1
            << "/games/tc.exe and /games/copy.exe are the same: there is nothing to patch."
            << "The two files are the same, so a patch would change nothing.";
        // The error carries a path, yet neither text shows it.
        QTest::newRow("cannot be made")
            << PatchError{Kind::CannotMake, patch, "Out of reach."} << 1 << "Out of reach."
            << "Out of reach.";
        QTest::newRow("output refused")
            << PatchError{Kind::OutputRefused, game, "it is a game file"} << 1
            << "/games/tc.exe: it is a game file"
            << "/games/tc.exe was not written: it is a game file.";
        QTest::newRow("write failed")
            << PatchError{Kind::WriteFailed, patch, "No space left on device"} << 2
            << "/games/mod.bps: No space left on device"
            << "/games/mod.bps could not be written: No space left on device. The file is as it "
               "was.";
        // Unlike a failed write, this one has put the new contents in place, so the window must
        // not say that the file is as it was. The status is 2 all the same.
        QTest::newRow("written, not synced")
            << PatchError{Kind::PartlyWritten, patch, "the folder"} << 2
            << "/games/mod.bps: the folder"
            << "/games/mod.bps has been written, but not every step succeeded: the folder.";
        QTest::newRow("patched, not synced")
            << PatchError{Kind::PartlyPatched, game, "the folder"} << 2
            << "/games/tc.exe: the folder"
            << "/games/tc.exe has been patched, but not every step succeeded: the folder.";
        QTest::newRow("changed since the check")
            << PatchError{Kind::ChangedSinceCheck, game, {}} << 2
            << "/games/tc.exe: the file changed since the patch was checked; nothing was written"
            << "/games/tc.exe has changed since the patch was checked. Check the patch again.";
    }
    // QCOMPARE leaves the function at the first mismatch, so a wrong status hides any difference
    // in the texts of that row.
    void eachFrontEndTellsEveryKind() {
        QFETCH(PatchError, error);
        QFETCH(int, status);
        QFETCH(QString, toolMessage);
        QFETCH(QString, windowMessage);
        const CliFailure failure = failureOf(error);
        QCOMPARE(failure.status, status);
        QCOMPARE(failure.message, toolMessage);
        QCOMPARE(patchErrorMessage(error), windowMessage);
    }

    // A "%1" in a file's name is shown as it stands, and every number still takes its place.
    void aPercentInAPathStaysAsItIs_data() { eachFrontEndTellsEveryKind_data(); }
    void aPercentInAPathStaysAsItIs() {
        QFETCH(PatchError, error);
        QFETCH(QString, toolMessage);
        QFETCH(QString, windowMessage);
        // "/games/tc.exe" becomes "/games/%1tc.exe". If a message were filled by one arg() call
        // after another, the "%1" brought in by the path would be taken as the place for the next
        // value, such as the size.
        const QString folder = QStringLiteral("/games/");
        const QString named = QStringLiteral("/games/%1");
        // QFETCH gives a local copy, so the row itself stays unchanged. Where the other file is
        // empty, the replacement does nothing.
        error.path.replace(folder, named);
        error.other.replace(folder, named);
        QCOMPARE(failureOf(error).message, toolMessage.replace(folder, named));
        QCOMPARE(patchErrorMessage(error), windowMessage.replace(folder, named));
    }
};

QTEST_APPLESS_MAIN(TestPatchErrors)
#include "tst_patch_errors.moc"
