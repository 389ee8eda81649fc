#include "cli/misplaced_file.h"

#include "cli/terminal_text.h"
#include "gamefile/edition.h"
#include "mods/mod_file.h"
#include "patchfiles/file_input.h"
#include "patchfiles/patch_formats.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("MisplacedFile", text);
}

enum class Kind { None, GameFile, Mod, Patch };

struct Found {
    Kind kind = Kind::None;
    QString patchFormat;
};

// Told by the file's length, then its first bytes, a mod by its format even where an entry is
// wrong; a file that cannot be read is none of them.
// A pipe or a device is never opened.
Found kindOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > PatchFiles::kLargestInput) {
        return {};
    }
    if (info.size() == kEdition16Length) {
        return {Kind::GameFile, {}};
    }
    const Outcome<QByteArray> bytes =
        PatchFiles::readInput(path, {PatchFiles::kLargestInput, false});
    if (!bytes.ok()) {
        return {};
    }
    if (const PatchFiles::PatchFormat* format = PatchFiles::formatOf(bytes.value())) {
        return {Kind::Patch, QString::fromLatin1(format->name)};
    }
    if (Mods::namesModFormat(bytes.value())) {
        return {Kind::Mod, {}};
    }
    return {};
}

}  // namespace

std::optional<CliFailure> notAGameFile(const QString& path) {
    const Found found = kindOf(path);
    switch (found.kind) {
        case Kind::Mod:
            return inputError(tr("%1 is a Korvane mod, not a game file: 'korvane-cli import "
                                 "GAME MOD' applies it to a game file")
                                  .arg(shownPath(path)));
        case Kind::Patch:
            return inputError(tr("%1 is a %2 patch, not a game file: 'korvane-cli patch apply "
                                 "PATCH GAME' applies it to a game file")
                                  .arg(shownPath(path), found.patchFormat));
        case Kind::None:
        case Kind::GameFile:
            break;
    }
    return std::nullopt;
}

std::optional<CliFailure> gameAndModsSwapped(const QString& command, const QString& gamePath,
                                             const QStringList& modPaths) {
    // With the arguments in the usual order the game file's length settles this, before a single
    // mod is read.
    if (kindOf(gamePath).kind != Kind::Mod) {
        return std::nullopt;
    }
    // One game file among the mods is enough. When the first argument and all the rest are mods,
    // the answer is nothing.
    for (const QString& modPath : modPaths) {
        if (kindOf(modPath).kind == Kind::GameFile) {
            return inputError(tr("the arguments are in the wrong order: %1 is a mod and %2 the "
                                 "game file; the game file comes first: 'korvane-cli %3 GAME "
                                 "MOD...'")
                                  .arg(shownPath(gamePath), shownPath(modPath), command));
        }
    }
    return std::nullopt;
}

std::optional<CliFailure> patchAndGameSwapped(const QString& usage, const QString& patchPath,
                                              const QString& gamePath) {
    if (kindOf(patchPath).kind != Kind::GameFile) {
        return std::nullopt;
    }
    const Found patch = kindOf(gamePath);
    if (patch.kind != Kind::Patch) {
        return std::nullopt;
    }
    return inputError(
        tr("the arguments are in the wrong order: %1 is the game file and %2 a %3 "
           "patch; the patch comes first: 'korvane-cli %4'")
            .arg(shownPath(patchPath), shownPath(gamePath), patch.patchFormat, usage));
}
