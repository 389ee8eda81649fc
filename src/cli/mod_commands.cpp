/*
 * Moves values between a game file and the command line: out as a mod, in from one or more mods,
 * or in from SCREEN.BOX=TEXT assignments. Each command declares its arguments and options on a
 * CommandLine, returns at once when parse hands back a result, and checks its input before it asks
 * for a change. Import has its mods read first and makes its plan inside the callback it gives
 * changeGameFile, from the bytes passed to it. Set gathers edits and problems side by side and
 * reaches runEdits when there are no problems.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/file_io.h"
#include "cli/misplaced_file.h"
#include "cli/mod_input.h"
#include "cli/plan_json.h"
#include "cli/terminal_text.h"
#include "gamefile/output_file.h"
#include "mods/mod_file.h"
#include "mods/mod_maker.h"
#include "mods/mod_plan.h"

#include <QCoreApplication>

#include <limits>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModCommands", text);
}

// Each changed field's mod (the last to write it), as the game file's history names it.
QHash<QString, QString> modOfEachField(const Mods::Plan& plan,
                                       const QList<Mods::SourcedMod>& mods) {
    // changes and changeSources are read by the same index. insert() replaces an earlier value, so
    // when changes 0 and 3 both carry the key english.Text5, from mods 0 and 1, the source of mod
    // 1 stays.
    QHash<QString, QString> sources;
    for (qsizetype i = 0; i < plan.changes.size(); ++i) {
        const qsizetype mod = plan.changeSources.value(i, -1);
        // A change without a source gives -1 and is passed over, as is one with an empty key,
        // since the result is keyed by field and has nowhere to put it.
        if (!plan.changes.at(i).key.isEmpty() && mod >= 0 && mod < mods.size()) {
            sources.insert(plan.changes.at(i).key, mods.at(mod).source);
        }
    }
    return sources;
}

}  // namespace

CliResult<> runExport(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("export"),
        tr("Writes every editable text, the twenty injury states and the wage limit "
           "of a game file as a mod: one entry a line, each named by its field "
           "(as 'korvane-cli fields' lists them) with the field's label beside its "
           "value, in the screens' order. The manual page (MOD FILES) describes the file."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("Write the mod to FILE instead of standard output (\"-\")."),
                                    QStringLiteral("FILE"));
    line.parser().addOption(output);
    // Has to be built before parse(), since the parser knows the options added by then and no
    // others; its info() is read afterwards.
    const ModInfoOptions info(line);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    const QString out =
        line.parser().isSet(output) ? line.parser().value(output) : QStringLiteral("-");
    // Asked before the game file is read, so that an output that cannot be used is refused without
    // first loading the whole program file.
    if (auto refusal = outputRefusal(out, {gamePath})) {
        return inputError(describedFile(*refusal));
    }
    const CliResult<QByteArray> game = readGameFile(gamePath);
    if (!game.ok()) {
        return game.error();
    }
    const QByteArray mod = Mods::writeMod(Mods::modOfGame(game.value(), info.info()));
    if (auto written = writeOutput(out, mod, {gamePath}); !written.ok()) {
        return written.error();
    }
    return {};
}

CliResult<> runImport(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("import"),
        tr("Applies mods to a game file, in the order given, as one change: the file is "
           "replaced once, with its original kept. Every mod is read and checked first; a "
           "problem is told with the mod's file name and its place, and then nothing is "
           "written. Only what differs is written: an entry whose value the file holds "
           "already is left alone. An entry whose field holds neither the value the mod "
           "expects nor the one it brings is a conflict, and two mods that set the same field "
           "to different values clash; either way nothing is written unless --force is given, "
           "with which every entry is written and the later mod wins, or --skip-conflicts, "
           "with which everything else is written and what was left is listed. Lists each "
           "change with the mod it comes from."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("MOD"),
                     tr("A mod, as export or 'mod make' write it (version 1 mods too); - reads "
                        "one from standard input."),
                     QStringLiteral("MOD..."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   tr("Write even when a mod conflicts with the file or two "
                                      "mods clash; the later mod wins."));
    line.parser().addOption(force);
    const QCommandLineOption skipConflicts(
        QStringLiteral("skip-conflicts"),
        tr("Write every entry but those in conflict with the file and both entries of each "
           "clash, and list what was left as it is."));
    line.parser().addOption(skipConflicts);
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 2, std::numeric_limits<int>::max())) {
        return *done;
    }
    // Refused here because the callback below tests skipping first: with both given, --force would
    // be dropped without a word.
    if (line.parser().isSet(force) && line.parser().isSet(skipConflicts)) {
        return line.usageError(tr("--force and --skip-conflicts cannot be given together"));
    }
    const QString gamePath = line.positional().at(0);
    const QString game = shownPath(gamePath);
    const QStringList modPaths = line.positional().mid(1);
    if (auto twice = standardInputTwice(line, modPaths)) {
        return *twice;
    }
    // Asked before the mods are read: with the order reversed, readModFiles would take the game
    // file for a mod, and the complaint would be about its contents instead of the order.
    if (auto swapped = gameAndModsSwapped(line.command(), gamePath, modPaths)) {
        return *swapped;
    }
    // The mods first: read from a pipe, one may take its time, and the game file is locked
    // from the moment it is opened.
    const CliResult<QList<Mods::SourcedMod>> mods = readModFiles(modPaths);
    if (!mods.ok()) {
        return allOf({mods.error(), inputError(tr("nothing was written to %1").arg(game))});
    }
    const bool skipping = line.parser().isSet(skipConflicts);
    const bool forced = line.parser().isSet(force);
    return changeGameFile(gamePath, options, [&](const QByteArray& now) -> CliResult<ToolEdit> {
        Mods::Plan plan;
        QStringList left;
        QJsonObject obstacles;
        // planPastConflicts returns three parts, each with its own use: kept is the plan that is
        // written, told holds the conflicts and clashes for the lists, left goes into the JSON
        // account. Taking told for the plan would bring the conflicts back and trip the refusal
        // below.
        if (skipping) {
            const Mods::PlanPastConflicts planned = Mods::planPastConflicts(now, mods.value());
            plan = planned.kept;
            left = Mods::conflictLines(planned.told, mods.value());
            obstacles = obstaclesJson(planned.told, mods.value(), planned.left);
        } else {
            // forced decides whether conflicts and clashes leave the plan refused. Nothing is
            // skipped on this path, so the list of what was left is empty.
            plan = Mods::planMods(now, mods.value(), forced);
            obstacles = obstaclesJson(plan, mods.value(), {});
        }
        // The obstacles are printed as an error and a failure is returned in place of a ToolEdit,
        // so no changed bytes are handed back to be written.
        if (plan.refused()) {
            printError(terminalLines(Mods::planLines(plan, mods.value())));
            return inputError(tr("nothing was written to %1; --skip-conflicts writes all but "
                                 "what is in the way, --force writes anyway, the later mod "
                                 "winning")
                                  .arg(game));
        }
        // Warnings and messages as every command that changes a game file tells them; the
        // rest of the plan as the change list.
        for (const QString& warning : plan.warnings) {
            printWarning(warning);
        }
        for (const QString& message : plan.messages) {
            printOut(message + QLatin1Char('\n'));
        }
        // A copy, emptied of the warnings and messages just printed, so that planLines does not
        // tell them a second time.
        Mods::Plan listed = plan;
        listed.warnings.clear();
        listed.messages.clear();
        printOut(terminalLines(Mods::planLines(listed, mods.value())));
        if (!left.isEmpty()) {
            printOut(terminalLines(QStringList{tr("Left as it is:")} + left));
        }
        return ToolEdit{plan.changed, plan.changes.size(), modOfEachField(plan, mods.value()),
                        QString(), obstacles};
    });
}

CliResult<> runSet(const QStringList& arguments) {
    CommandLine line(QStringLiteral("set"),
                     tr("Sets texts of a game file, each as its screen would save it. Every "
                        "assignment is checked before anything is written."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("ASSIGNMENT"),
                     tr("SCREEN.BOX=TEXT: a box of a screen, as 'korvane-cli fields' names "
                        "them, and its new text, e.g. english.Text5='Premier Division'."),
                     QStringLiteral("SCREEN.BOX=TEXT..."));
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 2, std::numeric_limits<int>::max())) {
        return *done;
    }
    GameEdits edits;
    QStringList problems;
    for (const QString& assignment : line.positional().mid(1)) {
        // The first equals sign splits, so a text may hold more of them: english.Text5=A=B has
        // equals 13 and dot 7, which gives the screen english, the box Text5 and the text A=B.
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        // Without an equals sign, left(-1) gives the whole string, so a dot may still be found in
        // it; the test of equals below keeps such a key from being looked up.
        const QString key = assignment.left(equals);
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        const CatalogueField* field =
            equals < 0 || dot < 0 ? nullptr : findKnownTextField(key.left(dot), key.mid(dot + 1));
        // The order of the branches matters: a missing equals sign also leaves field null, and has
        // to be told as a wrong form rather than as an unknown box. A key without a dot lands in
        // the second branch.
        if (equals < 0) {
            problems.append(tr("%1: not SCREEN.BOX=TEXT").arg(terminalSafe(assignment)));
        } else if (!field) {
            problems.append(
                tr("%1: unknown box; 'korvane-cli fields' lists them").arg(terminalSafe(key)));
        } else if (const QString text = assignment.mid(equals + 1);
                   !textEditProblem(*field, text).isEmpty()) {
            problems.append(QStringLiteral("%1: %2").arg(key, textEditProblem(*field, text)));
        } else {
            edits.texts.append({field, text});
        }
    }
    // Compares the assignments with one another, so it waits for the full list; it sees just those
    // that passed on their own.
    problems += conflictingTexts(edits.texts);
    if (!problems.isEmpty()) {
        // Each problem becomes a failure of its own, so three bad assignments are all told in one
        // run, followed by the line that nothing was written.
        QList<CliFailure> failures;
        for (const QString& problem : problems) {
            failures.append(inputError(problem));
        }
        failures.append(
            inputError(tr("nothing was written to %1").arg(shownPath(line.positional().at(0)))));
        return allOf(failures);
    }
    return runEdits(line.positional().at(0), edits, options);
}
