#pragma once

#include <QStringList>

#include <span>

// One command of the tool. Its arguments start with its own name ("import", "patch apply").
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

// Every command, in the order the tool's help lists them.
std::span<const Command> commands();

int runFields(const QStringList& arguments);
int runShow(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runImport(const QStringList& arguments);
int runSet(const QStringList& arguments);
int runModMake(const QStringList& arguments);
int runModInfo(const QStringList& arguments);
int runModCheck(const QStringList& arguments);
int runInjuries(const QStringList& arguments);
int runWages(const QStringList& arguments);
int runSavegamesList(const QStringList& arguments);
int runSavegamesRename(const QStringList& arguments);
int runPatchMake(const QStringList& arguments);
int runPatchApply(const QStringList& arguments);
int runPatchInfo(const QStringList& arguments);
int runPatchChanges(const QStringList& arguments);
int runOriginal(const QStringList& arguments);
int runRestore(const QStringList& arguments);
