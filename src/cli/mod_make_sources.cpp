#include "cli/mod_make_sources.h"

#include "cli/file_io.h"
#include "cli/history_access.h"
#include "cli/misplaced_file.h"
#include "cli/terminal_text.h"
#include "gamefile/output_file.h"
#include "history/kept_copy.h"
#include "mods/mod_file.h"
#include "mods/mod_maker.h"
#include "patchfiles/patch_pipeline.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModMakeSources", text);
}

// The tool reads a patch from a pipe or standard input too, as patch apply does.
constexpr PatchFiles::InputRules kPatchReading{PatchFiles::kLargestInput, true};

// The game file, and the game file as the patch makes it, read and checked as patch apply reads
// and checks them, with its messages.
CliResult<ModPair> patchedPair(const QString& patchPath, const QString& gamePath) {
    // The patch first: read from a pipe, it may take its time, and the game file is locked from
    // the moment it is opened.
    const CliResult<QByteArray> patch = toolResult(PatchFiles::readPatch(patchPath, kPatchReading));
    if (!patch.ok()) {
        return patch.error();
    }
    const CliResult<QByteArray> game = readGameFile(gamePath);
    if (!game.ok()) {
        return game.error();
    }
    const CliResult<QByteArray> patched =
        toolResult(PatchFiles::patchedGame(patch.value(), patchPath, game.value(), gamePath));
    if (!patched.ok()) {
        return patched.error();
    }
    if (patched.value() == game.value()) {
        return inputError(tr("%1 changes nothing in %2: there is nothing to put in a mod.")
                              .arg(shownPath(patchPath), shownPath(gamePath)));
    }
    return ModPair{game.value(),
                   patched.value(),
                   tr("%1 with %2 applied").arg(shownPath(gamePath), shownPath(patchPath)),
                   {patchPath, gamePath},
                   true};
}

// The game file's kept original, checked as 'original' checks it, and the game file now.
CliResult<ModPair> sinceOriginalPair(const QString& gamePath) {
    const CliResult<KeptOriginal> original = keptOriginalOf(gamePath);
    if (!original.ok()) {
        return original.error();
    }
    // The copy first: a damaged copy is the news, whatever the game file is.
    const FileResult<QByteArray> kept = KeptCopy::read(original.value());
    if (!kept.ok()) {
        return fileError(kept.error());
    }
    const CliResult<QByteArray> game = readGameFile(gamePath);
    if (!game.ok()) {
        return game.error();
    }
    if (kept.value() == game.value()) {
        return inputError(tr("%1 is as its original was kept: there is nothing to put in a mod.")
                              .arg(shownPath(gamePath)));
    }
    return ModPair{kept.value(),
                   game.value(),
                   tr("%1 since its original was kept").arg(shownPath(gamePath)),
                   {gamePath, original.value().copyPath}};
}

}  // namespace

ModMakeSources::ModMakeSources(CommandLine& line)
    : line_(line),
      fromPatch_(QStringLiteral("from-patch"),
                 tr("Make the mod of what a BPS or IPS patch changes in GAME (the only file "
                    "given): the patch is applied in memory, after the checks of 'patch apply', "
                    "and nothing is written to GAME."),
                 QStringLiteral("PATCH")),
      sinceOriginal_(QStringLiteral("since-original"),
                     tr("Make the mod of everything that changed in GAME (the only file given) "
                        "since Korvane kept its original.")) {
    line.parser().addOption(fromPatch_);
    line.parser().addOption(sinceOriginal_);
}

bool ModMakeSources::isSet() const {
    return line_.parser().isSet(fromPatch_) || line_.parser().isSet(sinceOriginal_);
}

CliResult<ModPair> ModMakeSources::pair(const QString& output) const {
    const QCommandLineParser& parser = line_.parser();
    if (parser.isSet(fromPatch_) && parser.isSet(sinceOriginal_)) {
        return line_.usageError(tr("--from-patch and --since-original cannot be given together"));
    }
    if (line_.positional().size() != 1) {
        return line_.usageError(tr("%1 takes one game file")
                                    .arg(parser.isSet(fromPatch_)
                                             ? QStringLiteral("--from-patch")
                                             : QStringLiteral("--since-original")));
    }
    const QString gamePath = line_.positional().at(0);
    const QString patchPath = parser.value(fromPatch_);
    const QStringList inputs =
        parser.isSet(fromPatch_) ? QStringList{patchPath, gamePath} : QStringList{gamePath};
    if (parser.isSet(fromPatch_)) {
        if (auto swapped = patchAndGameSwapped(QStringLiteral("mod make --from-patch PATCH GAME"),
                                               patchPath, gamePath)) {
            return *swapped;
        }
    }
    if (auto refusal = outputRefusal(output, inputs)) {
        return failureOf({PatchError::Kind::OutputRefused, refusal->path, refusal->reason});
    }
    return parser.isSet(fromPatch_) ? patchedPair(patchPath, gamePath)
                                    : sinceOriginalPair(gamePath);
}
