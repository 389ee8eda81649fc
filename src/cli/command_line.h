#pragma once

#include "cli/cli_failure.h"

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

// The parser of one command ("import", "patch apply"): its usage line, its description, its
// arguments and options, and --help, in the usual GNU form.
class CommandLine {
public:
    CommandLine(QString command, const QString& description);

    QCommandLineParser& parser() { return parser_; }
    // The command's name, as the user types it: "patch apply".
    const QString& command() const { return command_; }
    void addArgument(const QString& name, const QString& description,
                     const QString& syntax = QString());
    // --quiet, for a command that changes a file: once parsed, only errors are printed.
    void addQuietOption();
    // --json, for a command that changes a file: once parsed, standard output holds only the
    // JSON document the command prints of what it wrote.
    void addJsonSummaryOption();
    bool jsonSummary() const;

    // Parses the command's arguments (its name first). Returns the command's result when it is
    // done already: success after --help, else the usage error. Else checks that there are
    // between minimum and maximum positional arguments.
    std::optional<CliResult<>> parse(const QStringList& arguments, int minimum, int maximum);
    QStringList positional() const { return parser_.positionalArguments(); }
    // The command line as the user typed it, for a game file's history to say what made a
    // change: "korvane-cli set tc2e.exe 'english.Text5=Premier Division'". An argument that the
    // shell would split or expand is quoted, so the line can be typed again.
    QString typed() const;

    // The command's --help.
    QString helpText() const;

    // A usage error, with the hint to ask for help.
    CliFailure usageError(const QString& message) const;

private:
    QString command_;
    QCommandLineParser parser_;
    QStringList arguments_;
    bool quietOption_ = false;
    bool jsonSummaryOption_ = false;
};
