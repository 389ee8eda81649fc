#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/terminal_text.h"
#include "fields/injury_slots.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameplayCommands", text);
}

}  // namespace

CliResult<> runInjuries(const QStringList& arguments) {
    CommandLine line(QStringLiteral("injuries"),
                     tr("Removes or restores the injuries the game gives twenty players from "
                        "the start, one slot or all, as the injuries screen does. 'korvane-cli "
                        "fields' lists the slots."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("ACTION"), tr("remove or restore."));
    line.addArgument(QStringLiteral("SLOT"),
                     tr("A slot: its number, 1 to 20, or its key as mods and 'korvane-cli show "
                        "GAME injuries' name it (injuries.Command6, or Command6 alone); or all."));
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 3, 3)) {
        return *done;
    }
    const QString action = line.positional().at(1);
    const QString which = line.positional().at(2);
    const bool remove = action == QStringLiteral("remove");
    if (!remove && action != QStringLiteral("restore")) {
        return line.usageError(
            tr("'%1' is not an action; use remove or restore").arg(terminalSafe(action)));
    }
    GameEdits edits;
    QString done = remove ? kAllInjuriesRemovedMessage : kAllInjuriesRestoredMessage;
    if (which == QStringLiteral("all")) {
        for (const InjurySlot& slot : injurySlots()) {
            edits.injuries.append({&slot, remove ? '\0' : slot.restoreByte});
        }
    } else if (const InjurySlot* slot = findInjurySlot(which)) {
        edits.injuries.append({slot, remove ? '\0' : slot->restoreByte});
        // The screen's message, after the slot's number and key, so that either can be matched.
        done = injurySlotReference(*slot) + QStringLiteral(": ") +
               (remove ? injuryRemovedMessage(*slot) : injuryRestoredMessage(*slot));
    } else {
        return line.usageError(
            tr("'%1' is not a slot; use 1 to %2 or all, or a slot's key as "
               "'korvane-cli show GAME injuries' lists them")
                .arg(terminalSafe(which), QString::number(injurySlots().size())));
    }
    return runEdits(line.positional().at(0), edits, options, done);
}

CliResult<> runWages(const QStringList& arguments) {
    CommandLine line(QStringLiteral("wages"),
                     tr("Sets the players' wage limit as the wage limit screen does, copying the "
                        "value from the game file's own reference places. A file that already "
                        "has the limit is left as it is."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("LIMIT"), tr("25k, 50k (the game's own) or 100k."));
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString limit = line.positional().at(1);
    const std::optional<WageEdit> wage = wageEditFromName(limit);
    // An edit can come back without a choice, so both are checked; the success message below is
    // read through that choice.
    if (!wage || !wage->choice) {
        return line.usageError(
            tr("'%1' is not a limit; use 25k, 50k or 100k").arg(terminalSafe(limit)));
    }
    GameEdits edits;
    edits.wage = wage;
    return runEdits(line.positional().at(0), edits, options,
                    QString::fromLatin1(wage->choice->successPrompt));
}
