/*
 * Runs two commands on a game file's kept original: one shows where the copy is and what differs
 * from it, or drops it, and the other writes it back over the game file. Both start from the
 * file's history. When that cannot be read, they hand the read error to vouchedOriginalOf, which
 * gives a copy with its bytes or an error that ends the command. Nothing is shared between runs:
 * each builds its own command line, and a failed step returns at once, before the steps after it.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "fields/step_changes.h"
#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "history/game_history.h"
#include "history/kept_copy.h"
#include "history/restore_original.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("OriginalCommands", text);
}

// Puts back the kept original of a damaged history, which records no step.
CliResult<> restoreVouched(const QString& gamePath, const VouchedOriginal::Vouched& vouched,
                           bool jsonSummary) {
    // putBack answers on two levels: the result tells whether it worked, and the optional inside
    // holds the bytes the file had before, or nothing when no file was there. The change list
    // needs those bytes, as the file on disk now holds the original.
    const FileResult<std::optional<QByteArray>> before =
        VouchedOriginal::putBack(vouched, gamePath);
    if (!before.ok()) {
        return fileError(before.error());
    }
    const QString unrecorded =
        tr("As its history is damaged, no step was recorded: undo cannot take this back.\n");
    if (!before.value()) {
        printOut(
            tr("The original of %1 has been put back at that path.\n").arg(shownPath(gamePath)) +
            unrecorded);
        return {};
    }
    const QList<Change> changes = listChanges(*before.value(), vouched.bytes);
    printOut(changeListText(changes));
    // With an empty list the notice about undo is left out, and the same test goes into the JSON
    // summary as its flag for a change.
    if (changes.isEmpty()) {
        printOut(tr("No changes: %1 already holds its original.\n").arg(shownPath(gamePath)));
    } else {
        printOut(tr("The original of %1 has been restored.\n").arg(shownPath(gamePath)) +
                 unrecorded);
    }
    if (jsonSummary) {
        printWriteSummary(gamePath, changesJson(changes, *before.value(), vouched.bytes),
                          !changes.isEmpty(), false, false);
    }
    return {};
}

}  // namespace

CliResult<> runOriginal(const QStringList& arguments) {
    CommandLine line(QStringLiteral("original"),
                     tr("Shows where the original of a game file is kept (the file as it was "
                        "when Korvane first opened it), when it was kept, and what has changed "
                        "since, named by the screens' fields."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file."));
    const QCommandLineOption forget(
        QStringLiteral("forget"),
        tr("Drop the kept original instead, and the file's history with it, so that the next "
           "change keeps the file as it is then."));
    line.parser().addOption(forget);
    const QCommandLineOption padding(QStringLiteral("padding"),
                                     tr("List the fields that differ only in their padding (the "
                                        "same text, other bytes after it) too."));
    line.parser().addOption(padding);
    const JsonOption json(line);
    // Options must be added before this call, as the parser knows only those it was given. A set
    // result ends the command with that outcome; past it there is exactly one positional argument,
    // so at(0) is valid.
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    if (line.parser().isSet(forget)) {
        // A damaged store can be dropped too: that is one way out of it.
        if (const FileResult<GameHistory> history =
                GameHistory::read(gamePath, GameHistory::Depth::Quick);
            history.ok() && !history.value().original()) {
            return noOriginal(gamePath);
        }
        // The history's steps are told against the original: without it they mean nothing.
        if (auto forgotten = GameHistory::forget(gamePath); !forgotten.ok()) {
            return fileError(forgotten.error());
        }
        printOut(tr("The kept original of %1 was dropped, and its history with it; the next "
                    "change keeps the file as it is then.\n")
                     .arg(shownPath(gamePath)));
        return {};
    }
    CliResult<KeptOriginal> original = keptOriginalOf(gamePath);
    // The copy of a damaged history, read and vouched for already.
    std::optional<QByteArray> vouchedBytes;
    if (!original.ok()) {
        // keptOriginalOf can fail though the history is readable, and then its own error is the
        // answer. Reading the history again tells that case from a damaged one, and gives the
        // error vouchedOriginalOf needs.
        const FileResult<GameHistory> history =
            GameHistory::read(gamePath, GameHistory::Depth::Quick);
        if (history.ok()) {
            return original.error();
        }
        CliResult<VouchedOriginal::Vouched> vouched = vouchedOriginalOf(gamePath, history.error());
        if (!vouched.ok()) {
            return vouched.error();
        }
        // The vouched copy takes the place of the failed result, so the code below reads
        // original.value() without knowing which way it came. That is why original is not const.
        original = vouched.value().original;
        vouchedBytes = vouched.value().bytes;
    }
    // With the game file gone nothing is compared: both byte arrays and both change lists stay
    // empty. The JSON then has fileMissing true and empty lists, so an empty "changes" means an
    // unchanged file only when fileMissing is false.
    const bool missing = isMissing(gamePath);
    ChangeList changes;
    // The two files, for the values of the JSON's change items.
    QByteArray keptBytes;
    QByteArray nowBytes;
    if (!missing) {
        // The copy first: a damaged copy is the news, whatever the game file is.
        const FileResult<QByteArray> kept =
            vouchedBytes ? *vouchedBytes : KeptCopy::read(original.value());
        if (!kept.ok()) {
            return fileError(kept.error());
        }
        const FileResult<LockedFile> now =
            LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
        if (!now.ok()) {
            return fileError(now.error());
        }
        keptBytes = kept.value();
        nowBytes = now.value().bytes();
        // Without --padding, fields that differ only in their padding go to paddingOnly instead of
        // changes, so the output can count them without listing them.
        changes = listChanges(keptBytes, nowBytes,
                              line.parser().isSet(padding) ? Padding::Include : Padding::Leave);
    }
    if (json.isSet()) {
        printJson(QJsonObject{
            {QStringLiteral("file"), original.value().gamePath},
            {QStringLiteral("keptOriginal"), original.value().copyPath},
            {QStringLiteral("keptAt"), original.value().keptAt.toUTC().toString(Qt::ISODate)},
            {QStringLiteral("fileMissing"), missing},
            {QStringLiteral("changes"), changesJson(changes.changes, keptBytes, nowBytes)},
            {QStringLiteral("paddingOnly"),
             changesJson(changes.paddingOnly, keptBytes, nowBytes)}});
        return {};
    }
    // Where the copy is comes first: it is the news when the game file is gone.
    printOut(tr("Game file: %1\nOriginal kept in: %2\nKept on: %3\n")
                 .arg(shownPath(original.value().gamePath), shownPath(original.value().copyPath),
                      original.value().keptAt.toString(Qt::ISODate)));
    if (missing) {
        printOut(
            tr("The game file is not there (deleted or moved); 'korvane-cli restore' puts "
               "the original back at that path.\n"));
        return {};
    }
    const QString summary = paddingSummary(changes.paddingOnly.size(), PaddingNote::NamingOption);
    // Both lists must be empty before the file counts as unchanged. With no changes but three
    // padding-only fields, the heading still says the file changed, with a count for 0, and the
    // summary line accounts for the three. The whole sum after the colon belongs to the second
    // case, as + binds tighter than ?:.
    printOut(changes.changes.isEmpty() && changes.paddingOnly.isEmpty()
                 ? tr("The file is as it was kept.\n")
                 : tr("Changed since then (%1):\n").arg(changeCount(changes.changes.size())) +
                       changeListText(changes.changes) +
                       (summary.isEmpty() ? QString() : summary + u'\n'));
    return {};
}

CliResult<> runRestore(const QStringList& arguments) {
    CommandLine line(QStringLiteral("restore"),
                     tr("Puts the kept original of a game file back (see 'korvane-cli "
                        "original'), replacing the file whole, or making it again at its path "
                        "when it is gone, and lists what it changed back. Records a step of the "
                        "file's history, which undo can take back."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file."));
    line.addQuietOption();
    line.addJsonSummaryOption();
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    // A history that cannot be read has no steps to add to, so this path goes through
    // restoreVouched and returns before the standing warning and the recorded step below.
    if (!history.ok()) {
        const CliResult<VouchedOriginal::Vouched> vouched =
            vouchedOriginalOf(gamePath, history.error());
        if (!vouched.ok()) {
            return vouched.error();
        }
        return restoreVouched(gamePath, vouched.value(), line.jsonSummary());
    }
    if (!history.value().original()) {
        return noOriginal(gamePath);
    }
    const KeptOriginal& original = *history.value().original();
    // The copy is read before anything is written, so one that cannot be read ends the command
    // with the game file untouched. Its bytes also serve the comparison after the write.
    const FileResult<QByteArray> kept = KeptCopy::read(original);
    if (!kept.ok()) {
        return fileError(kept.error());
    }
    const CliResult<std::optional<QByteArray>> now = readGameNow(gamePath);
    if (!now.ok()) {
        return now.error();
    }
    // This has to come before the restore, which replaces the state the warning is about.
    warnOfStanding(gamePath, history.value(), history.value().standingOf(now.value()));
    // The callback turns the bytes before and after into the step's changes. A null array stands
    // for a file that was not there; an empty array that is not null still goes to stepChanges.
    const FileResult<std::optional<QByteArray>> before = restoreKeptOriginal(
        gamePath, line.typed(), [](const QByteArray& from, const QByteArray& to) {
            // A file that was gone has no fields to name: the step says what became of it.
            return from.isNull() ? QList<StepChange>{{QString(),
                                                      tr("The file was not there: made again from "
                                                         "its original"),
                                                      QString()}}
                                 : stepChanges(from, to);
        });
    if (!before.ok()) {
        return fileError(before.error());
    }
    if (!before.value()) {
        printOut(
            tr("The original of %1 has been put back at that path.\n").arg(shownPath(gamePath)));
        return {};
    }
    const ChangeList changes = listChanges(*before.value(), kept.value(), Padding::Leave);
    const QString summary = paddingSummary(changes.paddingOnly.size(), PaddingNote::Plain);
    // The bytes decide, not the list: a file that differs only in padding has an empty change list
    // but was still rewritten, and must not be told as already holding its original.
    const bool written = *before.value() != kept.value();
    printOut(changeListText(changes.changes) + (summary.isEmpty() ? QString() : summary + u'\n'));
    printOut(written ? tr("The original of %1 has been restored.\n").arg(shownPath(gamePath))
                     : tr("No changes: %1 already holds its original.\n").arg(shownPath(gamePath)));
    if (line.jsonSummary()) {
        printWriteSummary(gamePath, changesJson(changes.changes, *before.value(), kept.value()),
                          written, false, false,
                          {{QStringLiteral("paddingOnly"),
                            changesJson(changes.paddingOnly, *before.value(), kept.value())}});
    }
    return {};
}
