#pragma once

#include "cli/cli_failure.h"
#include "cli/command_line.h"
#include "mods/mod.h"
#include "mods/mod_plan.h"

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

#include <optional>

// Mods as the command line gives them: the files to read, and who made a mod the tool writes.

// Every mod at paths ("-" is standard input), read whole and checked before any is used. A mod
// is named by its name, or by its file's name when it has none. The failure holds every
// problem, each with its mod's file name, and the status 2 when a file could not be read, else 1.
CliResult<QList<Mods::SourcedMod>> readModFiles(const QStringList& paths);

// A usage error when standard input is named more than once among paths.
std::optional<CliFailure> standardInputTwice(const CommandLine& line, const QStringList& paths);

// --name, --author and --description of a mod the tool writes.
class ModInfoOptions {
public:
    explicit ModInfoOptions(CommandLine& line);
    Mods::ModInfo info() const;

private:
    CommandLine& line_;
    QCommandLineOption name_;
    QCommandLineOption author_;
    QCommandLineOption description_;
};
