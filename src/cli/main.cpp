#include "cli_failure.h"
#include "commands.h"

#include <QCoreApplication>

namespace {

QString help() {
    QString text = QStringLiteral(
        "Usage: korvane-cli [--help] [--version] COMMAND [ARGUMENTS...]\n"
        "Reads and changes the program file of Touchline Chief 97/98 (16 MB edition) with the\n"
        "editor's own field tables and rules.\n\nCommands:\n");
    for (const Command& command : commands()) {
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -18)
                    .arg(QString::fromLatin1(command.summary));
    }
    text += QStringLiteral(
        "\nRun 'korvane-cli COMMAND --help' for a command's arguments and options.\n"
        "Exit status: 0 on success, 1 for a usage or input error, 2 for a file that cannot be\n"
        "read or written.\n");
    return text;
}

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

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

    const QStringList arguments = app.arguments();
    const QString first = arguments.value(1);
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        printOut(help());
        return kSuccess;
    }
    if (first == QStringLiteral("--version") || first == QStringLiteral("-v")) {
        printOut(QStringLiteral("korvane-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return kSuccess;
    }
    qsizetype words = 0;
    if (const Command* command = findCommand(arguments, words)) {
        return command->run(QStringList{QString::fromLatin1(command->name)} +
                            arguments.mid(1 + words));
    }
    QStringList family;
    for (const Command& command : commands()) {
        const QString name = QString::fromLatin1(command.name);
        if (name.startsWith(first + QLatin1Char(' '))) {
            family.append(name.mid(first.size() + 1));
        }
    }
    QString problem =
        QStringLiteral("unknown command '%1'").arg(arguments.mid(1, 2).join(QLatin1Char(' ')));
    if (first.isEmpty()) {
        problem = QStringLiteral("no command given");
    } else if (!family.isEmpty()) {
        problem =
            QStringLiteral("%1 needs one of: %2").arg(first, family.join(QStringLiteral(", ")));
    }
    return reportFailure(inputError(
        problem + QStringLiteral("\nTry 'korvane-cli --help' for the list of commands.")));
}
