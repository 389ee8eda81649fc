#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/step_text.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "fields/step_changes.h"
#include "history/game_change.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("UndoCommands", text);
}

// Where undo and redo go: the step before (or after) the file as it is, or a step chosen.
struct Goal {
    enum class Kind { Undo, Redo, Back } kind;
    int target = -1;  // Back: a step's number, 0 for the original
};

// The options undo and redo share: --force, --dry-run and --quiet.
struct StepOptions {
    explicit StepOptions(CommandLine& line)
        : force(QStringLiteral("force"),
                tr("Write even where the file was changed outside Korvane since; the step's "
                   "values are written there.")),
          dryRun(QStringLiteral("dry-run"), tr("Print what would change and write nothing.")) {
        line.parser().addOption(force);
        line.parser().addOption(dryRun);
        line.addQuietOption();
        line.addJsonSummaryOption();
    }
    QCommandLineOption force;
    QCommandLineOption dryRun;
};

FileResult<GameHistory::Plan> planOf(const GameHistory& history, const QByteArray& now,
                                     const Goal& goal) {
    switch (goal.kind) {
        case Goal::Kind::Undo:
            return history.planUndo(now);
        case Goal::Kind::Redo:
            return history.planRedo(now);
        case Goal::Kind::Back:
            return history.planBack(now, goal.target);
    }
    return history.planUndo(now);
}

QString doneText(const GameHistory::Plan& plan, const QString& game) {
    const StepCause& cause = plan.cause;
    switch (cause.kind) {
        case StepKind::Undo:
            return cause.takesBack.size() == 1
                       ? tr("Step %1 was taken back in %2.").arg(cause.takesBack.first()).arg(game)
                       : tr("%1 steps were taken back in %2.")
                             .arg(cause.takesBack.size())
                             .arg(game);
        case StepKind::Redo:
            return tr("Step %1 was made again in %2.").arg(cause.takesBack.value(0)).arg(game);
        case StepKind::Back:
        case StepKind::Restore:
            return cause.target <= 0 ? tr("%1 is back to its original.").arg(game)
                                     : tr("%1 is back to step %2.").arg(game).arg(cause.target);
        case StepKind::Change:
            break;
    }
    return tr("%1 has been changed.").arg(game);
}

// Plans the step, tells it, and writes it unless a range was changed outside Korvane since
// (without --force) or this is a dry run.
CliResult<> takeStep(CommandLine& line, const StepOptions& options, const QString& gamePath,
                     const Goal& goal) {
    const QString game = shownPath(gamePath);
    if (isMissing(gamePath)) {
        return CliFailure{kFileError, tr("%1: the file is not there (deleted or moved); "
                                         "'korvane-cli restore' puts its original back")
                                          .arg(game)};
    }
    // The lock first, so that the history read is the one the step is recorded after.
    FileResult<GameChange> opened = GameChange::open(gamePath, GameChange::Expect::AnyLength);
    if (!opened.ok()) {
        return fileError(opened.error());
    }
    GameChange& file = opened.value();
    const CliResult<GameHistory> history = readHistory(gamePath, GameHistory::Depth::Full);
    if (!history.ok()) {
        return history.error();
    }
    warnOfStanding(gamePath, history.value(), history.value().standingOf(file.bytes()));
    FileResult<GameHistory::Plan> planned = planOf(history.value(), file.bytes(), goal);
    if (!planned.ok()) {
        // A step at odds with itself is damage; else there is nothing to undo or redo, or no
        // such step: the history was read, it just has no way there.
        return planned.error().damaged ? writeFailure(planned.error(), gamePath)
                                       : inputError(describedFile(planned.error()));
    }
    GameHistory::Plan& plan = planned.value();
    plan.cause.cause = line.typed();
    plan.cause.changes = stepChanges(file.bytes(), plan.bytes);
    printOut(stepChangesText(plan.cause.changes, QString()));
    const bool force = line.parser().isSet(options.force);
    for (const GameHistory::Mismatch& mismatch : plan.mismatches) {
        const QString where = rangeName(mismatch.offset, mismatch.expected.size());
        const QString told =
            tr("%1 no longer holds what Korvane left there: it was changed outside Korvane")
                .arg(where);
        if (force) {
            printWarning(told + tr("; written over (--force)"));
        } else {
            printError(QCoreApplication::applicationName() + QStringLiteral(": ") + told +
                       QLatin1Char('\n'));
        }
    }
    if (!plan.reachesTarget) {
        const QString told =
            tr("%1 would not be exactly as it was after step %2: it was changed outside Korvane "
               "between steps, in places no step holds")
                .arg(game)
                .arg(plan.cause.target);
        if (force) {
            printWarning(told + tr("; going back as far as the steps reach (--force)"));
        } else {
            printError(QCoreApplication::applicationName() + QStringLiteral(": ") + told +
                       QLatin1Char('\n'));
        }
    }
    if ((!plan.mismatches.isEmpty() || !plan.reachesTarget) && !force) {
        return inputError(tr("nothing was written to %1; --force writes the step's values there "
                             "anyway")
                              .arg(game));
    }
    const bool dryRun = line.parser().isSet(options.dryRun);
    const auto summary = [&](bool written) {
        if (line.jsonSummary()) {
            printWriteSummary(gamePath, listChanges(file.bytes(), plan.bytes), written, dryRun,
                              false);
        }
    };
    if (plan.bytes == file.bytes()) {
        printOut(tr("No changes: %1 already holds all of this.\n").arg(game));
        summary(false);
        return {};
    }
    if (dryRun) {
        printOut(tr("Dry run: nothing was written to %1.\n").arg(game));
        summary(false);
        return {};
    }
    if (auto written = file.write(plan.bytes, plan.cause); !written.ok()) {
        return writeFailure(written.error(), gamePath);
    }
    printOut(doneText(plan, game) + QLatin1Char('\n'));
    summary(true);
    return {};
}

}  // namespace

CliResult<> runUndo(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("undo"),
        tr("Takes back the last change Korvane made to a game file (a second undo the one "
           "before), or, with --to, goes back to the file as it was after any step of its "
           "history or to its original. Lists what it changes, and records itself as a step, "
           "which redo or another undo can take back. Where the file was changed outside Korvane "
           "since, each such place is named and nothing is written, unless --force is given."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file."));
    const QCommandLineOption to(
        QStringLiteral("to"),
        tr("Go back to the file as it was after step STEP ('korvane-cli history' lists them), or "
           "to its original."),
        QStringLiteral("STEP|original"));
    line.parser().addOption(to);
    const StepOptions options(line);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    Goal goal{Goal::Kind::Undo};
    if (line.parser().isSet(to)) {
        const QString value = line.parser().value(to);
        bool number = false;
        goal = {Goal::Kind::Back, value == QStringLiteral("original") ? 0 : value.toInt(&number)};
        if (value != QStringLiteral("original") && (!number || goal.target < 1)) {
            return line.usageError(
                tr("'%1' is neither a step's number nor original").arg(terminalSafe(value)));
        }
    }
    return takeStep(line, options, line.positional().at(0), goal);
}

CliResult<> runRedo(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("redo"),
        tr("Makes again the change the last undo took back (a second redo the one before it), "
           "until a new change is made. Lists what it changes and records itself as a step. "
           "Where the file was changed outside Korvane since, each such place is named and "
           "nothing is written, unless --force is given."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file."));
    const StepOptions options(line);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    return takeStep(line, options, line.positional().at(0), Goal{Goal::Kind::Redo});
}
