/*
 * Finds the command that the first words name, runs it, and turns its result into the exit status.
 * Names can have two words, so the table is searched before the first word is tried as a family
 * such as "patch". Commands return their failures instead of printing them; main alone reports
 * them, so a failure is told once and its status becomes the program's.
 */
#include "cli/cli_failure.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "gamefile/system_path.h"

#include <QCoreApplication>

#include <optional>

namespace {

QString help() {
    QString text = QStringLiteral(
        "Usage: korvane-cli [--help] [--help-all] [--version] COMMAND [ARGUMENTS...]\n"
        "Reads and changes the program file of Touchline Chief 97/98 (16 MB edition) with the\n"
        "editor's own field tables and rules.\n\nCommands:\n");
    for (const Command& command : commands()) {
        // A width of -18 pads the name on the right, so "history" gets 11 spaces and the summaries
        // line up. A name of 18 characters or more would run into its summary.
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -18)
                    .arg(QString::fromLatin1(command.summary));
    }
    text += QStringLiteral(
        "\nRun 'korvane-cli COMMAND --help' for a command's arguments and options, or\n"
        "'korvane-cli --help-all' for every command's.\n"
        "Exit status: 0 on success, 1 for a usage or input error, 2 for a file that cannot be\n"
        "read or written.\n");
    return text;
}

// The commands of one family ("patch make", "patch apply" for "patch"), their names without it.
QList<const Command*> familyOf(const QString& family) {
    QList<const Command*> members;
    for (const Command& command : commands()) {
        // The space is part of the match, so "pat" does not find "patch make". It also keeps an
        // empty first word from matching every command.
        if (QString::fromLatin1(command.name).startsWith(family + QLatin1Char(' '))) {
            members.append(&command);
        }
    }
    return members;
}

QString familyHelp(const QString& family) {
    QString text =
        QStringLiteral("Usage: korvane-cli %1 COMMAND [ARGUMENTS...]\n\nCommands:\n").arg(family);
    for (const Command* command : familyOf(family)) {
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command->name).mid(family.size() + 1), -18)
                    .arg(QString::fromLatin1(command->summary));
    }
    return text + QStringLiteral(
                      "\nRun 'korvane-cli %1 COMMAND --help' for a command's arguments "
                      "and options.\n")
                      .arg(family);
}

// The tool's help, then every command's own.
void helpAll() {
    printOut(help());
    for (const Command& command : commands()) {
        printOut(QStringLiteral("\n"));
        (void)command.run({QString::fromLatin1(command.name), QStringLiteral("--help")});
    }
}

// Compares whole words from the one after the program's name. For "korvane-cli patch make x", the
// name "patch make" is matched against two words and words becomes 2. Too few arguments give a
// shorter list, which is no match. The first match in the table wins, so a one-word "patch" placed
// ahead of "patch make" would hide it. When nothing matches, words is left alone.
const Command* findCommand(const QStringList& arguments, qsizetype& words) {
    for (const Command& command : commands()) {
        const QStringList name = QString::fromLatin1(command.name).split(QLatin1Char(' '));
        if (arguments.mid(1, name.size()) == name) {
            words = name.size();
            return &command;
        }
    }
    return nullptr;
}

// What the arguments ask for, done: the tool's help, or a command run.
CliResult<> dispatch(const QStringList& arguments) {
    // value gives an empty string when there is no such argument, where at would fail; the empty
    // string is told below as no command given.
    const QString first = arguments.value(1);
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        printOut(help());
        return {};
    }
    if (first == QStringLiteral("--help-all")) {
        helpAll();
        return {};
    }
    if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        printOut(QStringLiteral("korvane-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return {};
    }
    qsizetype words = 0;
    if (const Command* command = findCommand(arguments, words)) {
        // The words of the name become one argument in the place of a program name, and the rest
        // follows: "patch", "make", "x" is passed on as "patch make", "x".
        return command->run(QStringList{QString::fromLatin1(command->name)} +
                            arguments.mid(1 + words));
    }
    QStringList family;
    // Reached only when no command matched, so a family here means that its second word is
    // missing, unknown or a request for help.
    for (const Command* command : familyOf(first)) {
        family.append(QString::fromLatin1(command->name).mid(first.size() + 1));
    }
    const QString second = arguments.value(2);
    if (!family.isEmpty() &&
        (second == QStringLiteral("--help") || second == QStringLiteral("-h"))) {
        printOut(familyHelp(first));
        return {};
    }
    QString problem = QStringLiteral("unknown command '%1'")
                          .arg(terminalSafe(arguments.mid(1, 2).join(QLatin1Char(' '))));
    // An empty first word is tested before the family, so the general message is replaced by the
    // one that fits best.
    if (first.isEmpty()) {
        problem = QStringLiteral("no command given");
    } else if (!family.isEmpty()) {
        problem = QStringLiteral("%1 needs one of: %2")
                      .arg(terminalSafe(first), family.join(QStringLiteral(", ")));
    }
    return inputError(problem +
                      QStringLiteral("\nTry 'korvane-cli --help' for the list of commands."));
}

}  // namespace

int main(int argc, char* argv[]) {
    // The constructor takes argc by reference and may remove arguments that Qt itself recognises,
    // so argc and argv are read only after it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    // From argv's own bytes: a file name that is no UTF-8 must reach the system unchanged.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(SystemPath::decode(argv[i]));
    }
    if (const std::optional<CliFailure> failure = failureIn(dispatch(arguments))) {
        reportFailure(*failure);
        return failure->status;
    }
    return kSuccess;
}
