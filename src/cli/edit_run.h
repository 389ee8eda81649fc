#pragma once

#include "cli/command_line.h"
#include "history/game_change.h"
#include "mods/game_edits.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QHash>
#include <QJsonObject>
#include <QString>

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

// The one way the tool changes a game file: open it (after the edition check) under the lock
// every Korvane takes, change it in memory, list what changed as the Patch Creator names it,
// and, unless this is a dry run, keep the file's original if none is kept yet and replace the
// file at once. A file left as it was is not written. done is said after a write; an empty done
// says how many changes were written.
CliResult<> runEdits(const QString& gamePath, const GameEdits& edits, const ChangeOptions& options,
                     const QString& done = QString());

// The last steps of that: the change list of the file as read to changed, and the write. A
// source (a patch's file name) is named in the history as where every change came from.
CliResult<> writeChanges(GameChange& game, const QByteArray& changed, const ChangeOptions& options,
                         const QString& done = QString(), const QString& source = QString());

// The write alone, for a command that has told the changes its own way; changes is how many
// it told. No changes: the file is left as it was, and that is said. With --json, the write
// summary (json_output.h) is printed instead, with what more gives. The step the history
// records names each field's source where sourceByKey gives one (the mod that set it), and so
// does the summary's change item, as its "mod".
CliResult<> writeToldChanges(GameChange& game, const QByteArray& changed, qsizetype changes,
                             const ChangeOptions& options, const QString& done = QString(),
                             const QHash<QString, QString>& sourceByKey = {},
                             const QJsonObject& more = {});

// A write through GameChange told as the tool tells it: the file's error, and whether anything
// was written.
CliFailure writeFailure(const FileError& error, const QString& gamePath);
