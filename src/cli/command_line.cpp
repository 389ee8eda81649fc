/*
 * Turns one command's argument list into either a finished result or leave to go on, on top of
 * QCommandLineParser. A command adds its arguments and options first, because parse() knows only
 * what was added before it. An engaged result from parse() ends the command; nullopt means the
 * positional count is within bounds. parse() also keeps the list for typed() and switches the
 * tool's quiet and JSON modes.
 */
#include "cli/command_line.h"

#include "cli/terminal_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

constexpr int kHelpWidth = 79;

// Qt prints a description as one line; help reads better wrapped at word boundaries.
QString wrapped(const QString& text) {
    QString result;
    int column = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word: at column 70 a word of 8 still fits (79), one of 9
        // breaks the line (80). A word longer than the width stands alone on its line, unsplit.
        if (column > 0 && column + 1 + word.size() > kHelpWidth) {
            result += QLatin1Char('\n');
            column = 0;
        } else if (column > 0) {
            result += QLatin1Char(' ');
            ++column;
        }
        result += word;
        column += int(word.size());
    }
    return result;
}

// An argument as a POSIX shell reads it back: as it is when it holds only characters no shell
// gives a meaning, else in single quotes, a quote inside written '\''.
QString shellQuoted(const QString& argument) {
    // The + asks for at least one character, so an empty argument falls through and comes out as
    // '' instead of vanishing from the line.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:@%+,-]+$"));
    if (plain.match(argument).hasMatch()) {
        return argument;
    }
    // For example, it's becomes 'it'\''s'. The replace works on a copy, since it changes the
    // string in place.
    return QLatin1Char('\'') +
           QString(argument).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

}  // namespace

CommandLine::CommandLine(QString command, const QString& description)
    : command_(std::move(command)) {
    parser_.setApplicationDescription(wrapped(description));
    parser_.addHelpOption();
}

void CommandLine::addArgument(const QString& name, const QString& description,
                              const QString& syntax) {
    parser_.addPositionalArgument(name, description, syntax);
}

void CommandLine::addQuietOption() {
    parser_.addOption(
        QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                           QCoreApplication::translate("CommandLine", "Print only errors.")));
    // Qt logs a warning when asked about an option that was never added, so parse() looks at this
    // flag first.
    quietOption_ = true;
}

void CommandLine::addJsonSummaryOption() {
    parser_.addOption(QCommandLineOption(
        QStringLiteral("json"),
        QCoreApplication::translate("CommandLine", "Print what was written as JSON.")));
    jsonSummaryOption_ = true;
}

bool CommandLine::jsonSummary() const {
    return jsonSummaryOption_ && parser_.isSet(QStringLiteral("json"));
}

std::optional<CliResult<>> CommandLine::parse(const QStringList& arguments, int minimum,
                                              int maximum) {
    arguments_ = arguments;
    if (!parser_.parse(arguments)) {
        return usageError(parser_.errorText());
    }
    // Help comes before the count below, so --help alone succeeds even where arguments are
    // required.
    if (parser_.isSet(QStringLiteral("help"))) {
        printOut(helpText());
        return CliResult<>();
    }
    if (quietOption_ && parser_.isSet(QStringLiteral("quiet"))) {
        setQuiet(true);
    }
    if (jsonSummary()) {
        setJsonOutput(true);
    }
    const qsizetype count = positional().size();
    if (count < minimum) {
        return usageError(QCoreApplication::translate("CommandLine", "missing arguments"));
    }
    if (count > maximum) {
        // With a maximum of 1, the arguments a b c are reported as "b c".
        return usageError(QCoreApplication::translate("CommandLine", "too many arguments: %1")
                              .arg(terminalSafe(positional().mid(maximum).join(QLatin1Char(' ')))));
    }
    return std::nullopt;
}

QString CommandLine::typed() const {
    QStringList words{QCoreApplication::applicationName(), command_};
    // The first element is the command's own name, which command_ has already put in.
    for (const QString& argument : arguments_.mid(1)) {
        words.append(shellQuoted(argument));
    }
    return words.join(QLatin1Char(' '));
}

QString CommandLine::helpText() const {
    // Qt's usage line names the program as it was started; a command's names the command. Only
    // that line: the program's name may stand elsewhere in the help, in examples.
    QString help = parser_.helpText();
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    if (help.startsWith(started)) {
        help.replace(0, started.size(),
                     QStringLiteral("Usage: ") + QCoreApplication::applicationName() +
                         QLatin1Char(' ') + command_);
    }
    return help;
}

CliFailure CommandLine::usageError(const QString& message) const {
    const QString program = QCoreApplication::applicationName();
    // The three-argument arg() fills all places in one pass, so a %1 inside the message is not
    // replaced again.
    return inputError(QStringLiteral("%1: %2\nTry '%3 %1 --help' for more information.")
                          .arg(command_, message, program));
}
