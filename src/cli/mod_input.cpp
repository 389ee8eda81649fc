/*
 * Turns paths from the command line into checked, named mods, and supplies the options that
 * describe a mod being written. Each path goes through readInputFile and then Mods::readMod, and
 * the problems of all paths are gathered before the call fails. standardInputTwice looks at the
 * paths alone, so it can run before anything is read.
 */
#include "cli/mod_input.h"

#include "cli/file_io.h"
#include "cli/terminal_text.h"
#include "mods/mod_file.h"
#include "patchfiles/file_input.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kStandardInput = QStringLiteral("-");

QString tr(const char* text) {
    return QCoreApplication::translate("ModInput", text);
}

// A mod without a name read from mods/old.json is called old.json; "-" is no file name, so words
// are used for it.
QString sourceName(const Mods::Mod& mod, const QString& path) {
    if (!mod.info.name.isEmpty()) {
        return mod.info.name;
    }
    return path == kStandardInput ? tr("standard input") : QFileInfo(path).fileName();
}

}  // namespace

CliResult<QList<Mods::SourcedMod>> readModFiles(const QStringList& paths) {
    QList<Mods::SourcedMod> mods;
    QList<CliFailure> failures;
    for (const QString& path : paths) {
        const CliResult<QByteArray> json = readInputFile(path, PatchFiles::kLargestInput);
        if (!json.ok()) {
            failures.append(json.error());
            continue;
        }
        const Result<Mods::Mod, Mods::ModError> mod = Mods::readMod(json.value());
        if (!mod.ok()) {
            const QString file = shownPath(path);
            // One mod can have several problems: two problems in one file give two failures, each
            // starting with that file's path.
            for (const QString& problem : mod.error().lines()) {
                failures.append(
                    inputError(QStringLiteral("%1: %2").arg(file, terminalSafe(problem))));
            }
            continue;
        }
        mods.append({sourceName(mod.value(), path), mod.value()});
    }
    if (!failures.isEmpty()) {
        return allOf(failures);
    }
    return mods;
}

std::optional<CliFailure> standardInputTwice(const CommandLine& line, const QStringList& paths) {
    if (paths.count(kStandardInput) > 1) {
        return line.usageError(tr("standard input (-) can be read only once"));
    }
    return std::nullopt;
}

// Adds the options to the parser, so it must be constructed before the line is parsed, and the
// line must outlive it.
ModInfoOptions::ModInfoOptions(CommandLine& line)
    : line_(line),
      name_(QStringLiteral("name"), tr("The mod's name, which messages call it by."),
            QStringLiteral("NAME")),
      author_(QStringLiteral("author"), tr("Who made the mod."), QStringLiteral("AUTHOR")),
      description_(QStringLiteral("description"), tr("What the mod does, in a sentence or two."),
                   QStringLiteral("TEXT")) {
    line.parser().addOption(name_);
    line.parser().addOption(author_);
    line.parser().addOption(description_);
}

Mods::ModInfo ModInfoOptions::info() const {
    // An option that was not given yields an empty string, which sourceName treats as no name.
    const QCommandLineParser& parser = line_.parser();
    return {parser.value(name_), parser.value(author_), parser.value(description_)};
}
