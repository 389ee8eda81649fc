#pragma once

#include "cli/cli_failure.h"

#include <QString>
#include <QStringList>

#include <optional>

// What to tell of a file given where another kind of file belongs, so the message says what to
// do rather than only what is wrong with it.

// When path, refused as a game file, is a mod or a patch: what it is and the command that takes
// it.
std::optional<CliFailure> notAGameFile(const QString& path);

// When the game file and the mods of a command that takes GAME MOD... came the other way round:
// that they are in the wrong order, and the order the command takes.
std::optional<CliFailure> gameAndModsSwapped(const QString& command, const QString& gamePath,
                                             const QStringList& modPaths);

// When the patch and the game file of a command that takes PATCH GAME came the other way round:
// that they are in the wrong order, and the order the command takes, as usage gives it
// ("patch apply PATCH GAME").
std::optional<CliFailure> patchAndGameSwapped(const QString& usage, const QString& patchPath,
                                              const QString& gamePath);
