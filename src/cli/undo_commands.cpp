/*
 * Runs the undo and redo commands. Each parses its arguments into a Goal and hands it to takeStep,
 * which turns it into a planner and gives that to takeWayBack together with callbacks that print
 * the changes and decide about places changed from outside. What comes back is then read in a
 * fixed order, from no way to go through to written, and the first case that fits settles the
 * message and the result. Options must be registered on the command line before it is parsed, and
 * the goal is read from it only afterwards.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/step_text.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "fields/step_changes.h"
#include "history/way_back.h"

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
    // Registers the options on line as it is built, so it has to be constructed before
    // line.parse() is called. The members are kept so that takeStep can ask the parser about the
    // same options.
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

WayBack::Planner plannerOf(const Goal& goal) {
    switch (goal.kind) {
        case Goal::Kind::Undo:
            return [](const GameHistory& history, const QByteArray& now) {
                return history.planUndo(now);
            };
        case Goal::Kind::Redo:
            return [](const GameHistory& history, const QByteArray& now) {
                return history.planRedo(now);
            };
        case Goal::Kind::Back:
            // The target is copied into the lambda, so the planner does not depend on the Goal it
            // was made from staying alive.
            return [target = goal.target](const GameHistory& history, const QByteArray& now) {
                return history.planBack(now, target);
            };
    }
    // Reached only by a kind outside the enum; the planner is then empty and must not be called.
    return {};
}

// Each place the plan would write over, told as a warning when forced, else as an error.
void tellWritesOver(const GameHistory::Plan& plan, const QString& game, bool force) {
    // Both cases share the sentence. Forced, it gains the ending that says what is done about it;
    // otherwise it goes out as an error line behind the program's name, without that ending.
    const auto tell = [force](const QString& told, const QString& forced) {
        if (force) {
            printWarning(told + forced);
        } else {
            printError(QCoreApplication::applicationName() + QStringLiteral(": ") + told +
                       QLatin1Char('\n'));
        }
    };
    // The range named is as long as the bytes that were expected there, not as long as what the
    // plan writes.
    for (const GameHistory::Mismatch& mismatch : plan.mismatches) {
        tell(tr("%1 no longer holds what Korvane left there: it was changed outside Korvane")
                 .arg(rangeName(mismatch.offset, mismatch.expected.size())),
             tr("; written over (--force)"));
    }
    // Separate from the mismatches: each range of the steps may hold what it should and the file
    // still differ from the target elsewhere, in bytes that no step recorded.
    if (!plan.reachesTarget) {
        tell(tr("%1 would not be exactly as it was after step %2: it was changed outside Korvane "
                "between steps, in places no step holds")
                 .arg(game, QString::number(plan.cause.target)),
             tr("; going back as far as the steps reach (--force)"));
    }
}

// Each sentence filled in one call: a file name that holds "%1" is shown as it is.
QString doneText(const GameHistory::Plan& plan, const QString& game) {
    const StepCause& cause = plan.cause;
    switch (cause.kind) {
        case StepKind::Undo:
            // A single step is named by its number, several only by how many they are: taking back
            // step 7 says "Step 7", taking back three says "3 steps".
            return cause.takesBack.size() == 1
                       ? tr("Step %1 was taken back in %2.")
                             .arg(QString::number(cause.takesBack.first()), game)
                       : tr("%1 steps were taken back in %2.")
                             .arg(QString::number(cause.takesBack.size()), game);
        case StepKind::Redo:
            // value(0) gives 0 for an empty list, where first() would need an element.
            return tr("Step %1 was made again in %2.")
                .arg(QString::number(cause.takesBack.value(0)), game);
        case StepKind::Back:
        case StepKind::Restore:
            // Target 0 is the original; so is anything below it, such as the -1 a Goal starts
            // with.
            return cause.target <= 0
                       ? tr("%1 is back to its original.").arg(game)
                       : tr("%1 is back to step %2.").arg(game, QString::number(cause.target));
        case StepKind::Change:
            break;
    }
    return tr("%1 has been changed.").arg(game);
}

// Plans the step, tells it, and writes it unless a range was changed outside Korvane since
// (without --force) or this is a dry run.
CliResult<> takeStep(CommandLine& line, const StepOptions& options, const QString& gamePath,
                     const Goal& goal) {
    // game is for messages only. The file itself is reached through gamePath, since the shown form
    // may have characters replaced.
    const QString game = shownPath(gamePath);
    // Asked before any planning, so that a missing file gets a message that names the command
    // which helps.
    if (isMissing(gamePath)) {
        return CliFailure{kFileError, tr("%1: the file is not there (deleted or moved); "
                                         "'korvane-cli restore' puts its original back")
                                          .arg(game)};
    }
    const bool force = line.parser().isSet(options.force);
    WayBack way;
    way.plan = plannerOf(goal);
    way.cause = line.typed();
    way.namer = [](const QByteArray& from, const QByteArray& to) { return stepChanges(from, to); };
    // This callback and the next hold references to gamePath and game, which is enough because way
    // does not outlive this function.
    way.planned = [&gamePath](const GameHistory& history, const QByteArray& now,
                              const GameHistory::Plan& plan) {
        // The warning about how the file stands to its history comes before the list, so the
        // changes are read with it in mind.
        warnOfStanding(gamePath, history, history.standingOf(now));
        printOut(stepChangesText(plan.cause.changes, QString()));
    };
    // Tells each place in either case; the answer is simply whether --force was given.
    way.writeOver = [&game, force](const GameHistory::Plan& plan) {
        tellWritesOver(plan, game, force);
        return force;
    };
    way.asks = false;
    way.dryRun = line.parser().isSet(options.dryRun);
    const FileResult<WayBackDone> taken = takeWayBack(gamePath, way);
    if (!taken.ok()) {
        return fileError(taken.error());
    }
    const WayBackDone& done = taken.value();
    const GameHistory::Plan& plan = done.plan;
    // From here the order of the tests matters. No way and declined come first because they are
    // errors even if the bytes would compare equal.
    if (done.noWay) {
        return inputError(describedFile(*done.noWay));
    }
    if (done.declined) {
        return inputError(tr("nothing was written to %1; --force writes the step's values there "
                             "anyway")
                              .arg(game));
    }
    // Prints only when the JSON summary was asked for. The changes are worked out anew from the
    // bytes before and after, and way.dryRun goes along so that a reader can tell why written is
    // false.
    const auto summary = [&](bool written) {
        if (line.jsonSummary()) {
            printWriteSummary(
                gamePath,
                changesJson(listChanges(done.from, plan.bytes), done.from, plan.bytes),
                written, way.dryRun, false);
        }
    };
    // Tested before the failed write and the dry run: where the plan equals the file there is
    // nothing to write, and that is a success with written false.
    if (plan.bytes == done.from) {
        printOut(tr("No changes: %1 already holds all of this.\n").arg(game));
        summary(false);
        return {};
    }
    if (done.failedWrite) {
        return writeFailure(*done.failedWrite, gamePath);
    }
    // No failure and yet not written: what remains is the dry run, which also ends in success.
    if (!done.written) {
        printOut(tr("Dry run: nothing was written to %1.\n").arg(game));
        summary(false);
        return {};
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
    // A result here ends the command before any file is touched.
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    Goal goal{Goal::Kind::Undo};
    if (line.parser().isSet(to)) {
        const QString value = line.parser().value(to);
        bool number = false;
        // The original travels as target 0. For "original" toInt is not called and number stays
        // false, which is why the check below tests the word again.
        goal = {Goal::Kind::Back, value == QStringLiteral("original") ? 0 : value.toInt(&number)};
        // "4" passes as step 4. "abc" fails because number is false, and "0" and "-2" fail as
        // below 1, so the original can be asked for only by its word.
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
    // Redo takes no step to go to, so the Goal keeps its default target, which planRedo is not
    // given.
    return takeStep(line, options, line.positional().at(0), Goal{Goal::Kind::Redo});
}
