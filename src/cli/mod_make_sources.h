#pragma once

#include "cli/cli_failure.h"
#include "cli/command_line.h"
#include "mods/mod.h"

#include <QCommandLineOption>
#include <QString>

// mod make from one game file and what it is compared with: --from-patch PATCH (the game file
// as an old BPS or IPS patch makes it) and --since-original (the game file against its kept
// original).
class ModMakeSources {
public:
    explicit ModMakeSources(CommandLine& line);
    // Whether the mod is made from one game file and one of the sources above.
    bool isSet() const;
    // Makes the mod, given the parsed command line (GAME alone), and writes it to output.
    CliResult<> makeMod(const QString& output, const Mods::ModInfo& info) const;

private:
    CommandLine& line_;
    QCommandLineOption fromPatch_;
    QCommandLineOption sinceOriginal_;
};
