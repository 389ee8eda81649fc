#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/edit_run.h"
#include "cli/file_io.h"
#include "cli/mod_file.h"
#include "gamefile/output_file.h"

#include <QCoreApplication>
#include <QDir>

#include <limits>

namespace {

// A mod of every field is some 20 KB; anything far larger is not a mod.
constexpr qint64 kLargestMod = 4 * 1024 * 1024;

QString tr(const char* text) {
    return QCoreApplication::translate("ModCommands", text);
}

}  // namespace

int runExport(const QStringList& arguments) {
    CommandLine line(QStringLiteral("export"),
                     tr("Writes every editable text, the twenty injury states and the wage limit "
                        "of a game file as a mod: JSON keyed by screen and box name, with each "
                        "box's label beside its text, in the screens' order."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("Write the mod to FILE instead of standard output (\"-\")."),
                                    QStringLiteral("FILE"));
    line.parser().addOption(output);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    const QString out =
        line.parser().isSet(output) ? line.parser().value(output) : QStringLiteral("-");
    if (auto refusal = outputRefusal(out, {gamePath})) {
        return reportFailure(inputError(refusal->describe()));
    }
    const CliResult<QByteArray> game = readGameFile(gamePath);
    if (!game.ok()) {
        return reportFailure(game.error());
    }
    if (auto written = writeOutput(out, modFromGame(game.value()), {gamePath}); !written.ok()) {
        return reportFailure(written.error());
    }
    return kSuccess;
}

int runImport(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("import"),
        tr("Applies a mod to a game file with the screens' rules: every text given is written as "
           "its field's blank of spaces and then the text, at every position of the field; "
           "injuries and the wage limit are set as their screens set them. The whole mod is "
           "checked first: an unknown key, a text too long for its field or with a character "
           "outside the game's code page, or a bad value is reported with its key, and then "
           "nothing is written. Lists each change, old and new."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("MOD"), tr("The mod, as written by export; - reads it from "
                                               "standard input."));
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 2, 2)) {
        return *done;
    }
    const QString modPath = line.positional().at(1);
    const CliResult<QByteArray> json = readInputFile(modPath, kLargestMod);
    if (!json.ok()) {
        return reportFailure(json.error());
    }
    const Result<GameEdits, QStringList> edits = editsFromMod(json.value());
    if (!edits.ok()) {
        const QString file = QDir::toNativeSeparators(modPath);
        for (const QString& problem : edits.error()) {
            reportFailure(inputError(QStringLiteral("%1: %2").arg(file, problem)));
        }
        return reportFailure(
            inputError(tr("%1: nothing was written to %2")
                           .arg(file, QDir::toNativeSeparators(line.positional().at(0)))));
    }
    return runEdits(line.positional().at(0), edits.value(), options);
}

int runSet(const QStringList& arguments) {
    CommandLine line(QStringLiteral("set"),
                     tr("Sets texts of a game file, each as its screen would save it. Every "
                        "assignment is checked before anything is written."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("ASSIGNMENT"),
                     tr("SCREEN.BOX=TEXT: a box of a screen, as 'korvane-cli fields' names "
                        "them, and its new text, e.g. english.Text5='Premier Division'."),
                     QStringLiteral("SCREEN.BOX=TEXT..."));
    const ChangeOptions options(line);
    if (auto done = line.parse(arguments, 2, std::numeric_limits<int>::max())) {
        return *done;
    }
    GameEdits edits;
    QStringList problems;
    for (const QString& assignment : line.positional().mid(1)) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        const QString key = assignment.left(equals);
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        const CatalogueField* field =
            equals < 0 || dot < 0 ? nullptr : findKnownTextField(key.left(dot), key.mid(dot + 1));
        if (equals < 0) {
            problems.append(tr("%1: not SCREEN.BOX=TEXT").arg(assignment));
        } else if (!field) {
            problems.append(tr("%1: unknown box; 'korvane-cli fields' lists them").arg(key));
        } else if (const QString text = assignment.mid(equals + 1);
                   !textEditProblem(*field, text).isEmpty()) {
            problems.append(QStringLiteral("%1: %2").arg(key, textEditProblem(*field, text)));
        } else {
            edits.texts.append({field, text});
        }
    }
    problems += conflictingTexts(edits.texts);
    if (!problems.isEmpty()) {
        for (const QString& problem : problems) {
            reportFailure(inputError(problem));
        }
        return reportFailure(
            inputError(tr("nothing was written to %1")
                           .arg(QDir::toNativeSeparators(line.positional().at(0)))));
    }
    return runEdits(line.positional().at(0), edits, options);
}
