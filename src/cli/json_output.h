#pragma once

#include "cli/command_line.h"
#include "fields/change_list.h"

#include <QJsonArray>
#include <QJsonObject>

// --json: what a command shows, as one JSON document on standard output, for scripts. The
// shapes are in the manual page.
class JsonOption {
public:
    explicit JsonOption(CommandLine& line);
    bool isSet() const { return line_.parser().isSet(option_); }

private:
    CommandLine& line_;
    QCommandLineOption option_;
};

void printJson(const QJsonObject& object);
void printJson(const QJsonArray& array);

// A change list as [{"position", "change"}].
QJsonArray changesJson(const QList<Change>& changes);

// What a command that changes a game file did, for --json: {"file", "changes", "written",
// "dryRun", "keptOriginal" (where the file's original is kept, null when none is), "keptNow"
// (whether this run kept it)}.
void printWriteSummary(const QString& gamePath, const QList<Change>& changes, bool written,
                       bool dryRun, bool keptNow);
