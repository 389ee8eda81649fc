#pragma once

#include "cli/command_line.h"
#include "history/history_step.h"
#include "mods/game_edits.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// The options of every command that changes a game file: --dry-run, --no-backup to go on when
// no copy of the original can be kept, --quiet, and --json for a summary of what was written.
class ChangeOptions {
public:
    explicit ChangeOptions(CommandLine& line);

    bool dryRun() const { return line_.parser().isSet(dryRun_); }
    bool noBackup() const { return line_.parser().isSet(noBackup_); }
    bool json() const { return line_.jsonSummary(); }
    // What makes the change, as the game file's history names it: the command line as typed.
    QString cause() const;

private:
    CommandLine& line_;
    QCommandLineOption dryRun_;
    QCommandLineOption noBackup_;
};

// What a command makes of the game file as read.
struct ToolEdit {
    QByteArray changed;
    // How many changes the command told its own way; none: the change list is printed here.
    std::optional<qsizetype> told = {};
    // Each field's mod or patch (the step and --json name it); source names one for every field.
    QHash<QString, QString> sourceByKey = {};
    QString source = {};
    QJsonObject more = {};  // what more the --json summary gives
};
using ToolPlanner = std::function<CliResult<ToolEdit>(const QByteArray& now)>;

// The one way the tool changes a game file (changeGame): the file is told by its length before a
// byte is read, then opened under the lock every Korvane takes and read once; plan makes what it
// becomes and tells it, the change list is printed (unless plan told its own) and, unless this
// is a dry run, the file's original is kept if none is kept yet and the file replaced at once. A
// file left as it was is not written. done is said after a write; an empty done says how many
// changes were written. With --json, the write summary (json_output.h) is printed too.
CliResult<> changeGameFile(const QString& gamePath, const ChangeOptions& options,
                           const ToolPlanner& plan, const QString& done = QString());

// The same for edits of fields, applied to the file as read.
CliResult<> runEdits(const QString& gamePath, const GameEdits& edits, const ChangeOptions& options,
                     const QString& done = QString());

// A write through changeGame told as the tool tells it: the file's error, and whether anything
// was written.
CliFailure writeFailure(const FileError& error, const QString& gamePath);
