/*
 * Carries a command's change of a game file from plan to report. runEdits wraps field edits as a
 * planner for changeGameFile, which gives changeGame callbacks that make the new bytes and name
 * the step, then turns the outcome into messages, a JSON summary or a failure. The callbacks and
 * the reporting share the locals edit, changes, told and refused, so the planner has to run before
 * the namer or the summary reads them.
 */
#include "cli/edit_run.h"

#include "cli/file_io.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "fields/step_changes.h"
#include "history/change_game.h"
#include "history/kept_original.h"
#include "history/store_layout.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("EditRun", text);
}

// What the tool tells of the original kept, or of none kept.
CliResult<> tellKept(const ChangeDone& done, const QString& gamePath,
                     const ChangeOptions& options) {
    if (done.keptNow) {
        printOut(KeptOriginals::keptSentence(gamePath, done.keeping) + u'\n');
        printOut(tr("The original of %1 is kept in %2; 'korvane-cli restore' puts it back.\n")
                     .arg(shownPath(gamePath), shownPath(StoreLayout::folder())));
    }
    if (!done.notKept) {
        return {};
    }
    if (done.notKept->damaged) {
        // Going on without a copy would not help: a damaged store stops every change.
        return writeFailure(*done.notKept, gamePath);
    }
    // changeGameFile picks the keep policy from this same option, so the warning here and the
    // refusal below match what changeGame was told to do.
    if (options.noBackup()) {
        printWarning(tr("%1; going on without one (--no-backup)").arg(done.notKept->reason));
        return {};
    }
    return CliFailure{kFileError, tr("%1: %2; nothing was written (--no-backup goes on without "
                                     "a copy)")
                                      .arg(shownPath(gamePath), done.notKept->reason)};
}

}  // namespace

// Has to be constructed before line.parse, or the parser does not know these options. Only a
// reference to line is kept, so line must outlive this object.
ChangeOptions::ChangeOptions(CommandLine& line)
    : line_(line),
      dryRun_(QStringLiteral("dry-run"), tr("Print what would change and write nothing.")),
      noBackup_(QStringLiteral("no-backup"),
                tr("Go on when no copy of the game file's original can be kept.")) {
    line.parser().addOption(dryRun_);
    line.parser().addOption(noBackup_);
    line.addQuietOption();
    line.addJsonSummaryOption();
}

QString ChangeOptions::cause() const {
    return line_.typed();
}

CliResult<> runEdits(const QString& gamePath, const GameEdits& edits, const ChangeOptions& options,
                     const QString& done) {
    return changeGameFile(
        gamePath, options,
        [&edits](const QByteArray& now) -> CliResult<ToolEdit> {
            // The edits go into edit.changed while now stays as read, because changeGameFile
            // compares the two to list the changes. told stays unset, which makes that list print.
            ToolEdit edit{now};
            const EditNotes notes = applyEdits(edit.changed, edits);
            for (const QString& warning : notes.warnings) {
                printWarning(warning);
            }
            for (const QString& message : notes.messages) {
                printOut(message + QLatin1Char('\n'));
            }
            return edit;
        },
        done);
}

CliFailure writeFailure(const FileError& error, const QString& gamePath) {
    // Once the file has been replaced, saying that nothing was written would be untrue, so only
    // the error itself is told.
    if (error.replaced) {
        return fileError(error);
    }
    return allOf(
        {fileError(error),
         CliFailure{kFileError, tr("nothing was written to %1").arg(shownPath(gamePath))}});
}

CliResult<> changeGameFile(const QString& gamePath, const ChangeOptions& options,
                           const ToolPlanner& plan, const QString& done) {
    if (auto checked = checkGameFile(gamePath); !checked.ok()) {
        return checked.error();
    }
    const QString file = shownPath(gamePath);
    // Carries the planner's own failure past changeGame, since the plan callback can return only a
    // ChangePlan.
    std::optional<CliFailure> refused;
    ToolEdit edit;
    // Listed once: printed, recorded in the step and summed up by --json alike.
    QList<Change> changes;
    qsizetype told = 0;
    ChangeWay way;
    way.plan = [&](const QByteArray& now, bool) {
        CliResult<ToolEdit> planned = plan(now);
        if (!planned.ok()) {
            refused = planned.error();
            return ChangePlan{now, false, true};
        }
        edit = std::move(planned.value());
        changes = listChanges(now, edit.changed);
        if (!edit.told) {
            printOut(changeListText(changes));
        }
        // One source for the whole edit is spread over the changed fields, replacing an entry a
        // key already has. Changes without a key are left out.
        if (!edit.source.isEmpty()) {
            for (const Change& change : changes) {
                if (!change.key.isEmpty()) {
                    edit.sourceByKey.insert(change.key, edit.source);
                }
            }
        }
        // The planner's own count wins over the list's length: with told at 0 and three listed
        // changes, the bytes go back as read and the command reports no changes.
        told = edit.told.value_or(changes.size());
        return ChangePlan{told == 0 ? now : edit.changed};
    };
    way.keep = options.noBackup() ? KeepPolicy::GoOn : KeepPolicy::Required;
    way.cause = StepCause::change(options.cause());
    way.namer = [&](const QByteArray& before, const QByteArray& after) {
        return stepChangesOf(changes, before, after, edit.sourceByKey);
    };
    way.dryRun = options.dryRun();
    const FileResult<ChangeDone> changed = changeGame(gamePath, way);
    if (!changed.ok()) {
        return failureOf(
            PatchError{PatchError::Kind::Unreadable, changed.error().path, changed.error().reason});
    }
    if (refused) {
        return *refused;
    }
    const ChangeDone& result = changed.value();
    const auto summary = [&](bool written) {
        if (!options.json()) {
            return;
        }
        QJsonArray items;
        for (const Change& change : changes) {
            QJsonObject item = changeJson(change, result.from, edit.changed);
            if (edit.sourceByKey.contains(change.key)) {
                item.insert(QStringLiteral("mod"), edit.sourceByKey.value(change.key));
            }
            items.append(item);
        }
        printWriteSummary(gamePath, items, written, options.dryRun(), result.keptNow, edit.more);
    };
    // Tested before the dry run, so a dry run that would change nothing says so.
    if (told == 0) {
        printOut(tr("No changes: %1 already holds all of this.\n").arg(file));
        summary(false);
        return {};
    }
    if (options.dryRun()) {
        printOut(tr("Dry run: nothing was written to %1.\n").arg(file));
        summary(false);
        return {};
    }
    // Comes before the failed write, so that the user still learns of an original kept just now
    // when the write itself failed.
    if (auto kept = tellKept(result, gamePath, options); !kept.ok()) {
        return kept.error();
    }
    if (result.failedWrite) {
        return writeFailure(*result.failedWrite, gamePath);
    }
    // The count is filled in before the file name, so a percent sign in the name is not taken for
    // a place marker.
    const QString written = told == 1 ? tr("1 change written to %1.").arg(file)
                                      : tr("%1 changes written to %2.").arg(told).arg(file);
    printOut((done.isEmpty() ? written : done) + QLatin1Char('\n'));
    summary(true);
    return {};
}
