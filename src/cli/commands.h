/*
 * Declares the entry that describes a command and the functions that carry commands out. All of
 * them share one signature, so a caller can pick an entry from commands() and call it through its
 * pointer without knowing which command it is.
 */
#pragma once

#include "cli/cli_failure.h"

#include <QStringList>

#include <span>

// One command of the tool. Its arguments start with its own name ("import", "patch apply").
struct Command {
    const char* name;
    const char* summary;
    // The first element of arguments is the name, so a command given no further arguments still
    // gets a list of one. Both a failure and a plain success come back as the result.
    CliResult<> (*run)(const QStringList& arguments);
};

// Every command, in the order the tool's help lists them.
std::span<const Command> commands();

CliResult<> runFields(const QStringList& arguments);
CliResult<> runShow(const QStringList& arguments);
CliResult<> runExport(const QStringList& arguments);
CliResult<> runImport(const QStringList& arguments);
CliResult<> runSet(const QStringList& arguments);
CliResult<> runModMake(const QStringList& arguments);
CliResult<> runModInfo(const QStringList& arguments);
CliResult<> runModCheck(const QStringList& arguments);
CliResult<> runInjuries(const QStringList& arguments);
CliResult<> runWages(const QStringList& arguments);
CliResult<> runSavegamesList(const QStringList& arguments);
CliResult<> runSavegamesRename(const QStringList& arguments);
CliResult<> runPatchMake(const QStringList& arguments);
CliResult<> runPatchApply(const QStringList& arguments);
CliResult<> runPatchInfo(const QStringList& arguments);
CliResult<> runPatchChanges(const QStringList& arguments);
CliResult<> runOriginal(const QStringList& arguments);
CliResult<> runRestore(const QStringList& arguments);
CliResult<> runHistory(const QStringList& arguments);
CliResult<> runUndo(const QStringList& arguments);
CliResult<> runRedo(const QStringList& arguments);
