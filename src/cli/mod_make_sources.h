#pragma once

#include "cli/cli_failure.h"
#include "cli/command_line.h"

#include <QCommandLineOption>
#include <QByteArray>
#include <QString>
#include <QStringList>

// The two copies a mod is made of, how messages name them, and the files nothing may be
// written over.
struct ModPair {
    QByteArray unchanged;
    QByteArray changed;
    QString named;  // "tc2e.exe with old.ips applied"
    QStringList inputs;
    bool patched = false;  // changed is what a patch, perhaps made by another editor, gives
};

// mod make from one game file and what it is compared with: --from-patch PATCH (the game file
// as an old BPS or IPS patch makes it) and --since-original (the game file against its kept
// original).
class ModMakeSources {
public:
    explicit ModMakeSources(CommandLine& line);
    // Whether the mod is made from one game file and one of the sources above.
    bool isSet() const;
    // The two copies to make the mod of, given the parsed command line (GAME alone), once
    // output is known to be none of the files read.
    CliResult<ModPair> pair(const QString& output) const;

private:
    CommandLine& line_;
    QCommandLineOption fromPatch_;
    QCommandLineOption sinceOriginal_;
};
